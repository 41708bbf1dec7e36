#pragma once

#include <vector>

#include <QWidget>

#include "grid/profile/ColumnProfile.h"
#include "ui/HistogramView.h"
#include "ui/ProfileTexts.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace quillon::ui {

// The column profile's side panel: the column's name, how far the pass is (with Cancel), the
// figures, the most frequent values and a histogram: the numbers' bins for a column of
// numbers, else bars of the most frequent values.
class TColumnProfilePanel : public QWidget {
    Q_OBJECT

public:
    explicit TColumnProfilePanel(QWidget* parent = nullptr);

    // A pass over `column` is under way, `percent` done.
    void ShowRunning(const QString& column, int percent);
    void ShowFigures(const QString& column, const grid::TColumnProfileFigures& figures);
    // No figures, and why (cancelled, no column, a read that failed).
    void ShowNothing(const QString& column, const QString& why);

    [[nodiscard]] QString Column() const;
    [[nodiscard]] QString State() const;
    [[nodiscard]] const std::vector<TFigureRow>& Figures() const { return m_figures; }
    // The figure under `caption`; empty when there is none.
    [[nodiscard]] QString Figure(const QString& caption) const;
    [[nodiscard]] const std::vector<TFigureRow>& Top() const { return m_top; }
    [[nodiscard]] THistogramView& Histogram() { return *m_histogram; }
    [[nodiscard]] QPushButton& CancelButton() { return *m_cancel; }

signals:
    void CancelRequested();

private:
    void SetRows(QGridLayout& grid, const std::vector<TFigureRow>& rows);
    void ShowLists(const std::vector<TFigureRow>& figures, const std::vector<TFigureRow>& top);

    QLabel* m_column;
    QLabel* m_state;
    QPushButton* m_cancel;
    QGridLayout* m_figureGrid;
    QLabel* m_topCaption;
    QGridLayout* m_topGrid;
    THistogramView* m_histogram;
    std::vector<TFigureRow> m_figures;
    std::vector<TFigureRow> m_top;
};

} // namespace quillon::ui
