#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QWidget>

namespace quillon::ui {

// A small bar chart drawn with QPainter: the bins of a column's numbers standing side by
// side over their range (the least and the greatest written under them), or a column's most
// frequent texts as bars lying one under another, each with its text. Bars scale to the
// largest count.
class THistogramView : public QWidget {
    Q_OBJECT

public:
    struct TBar {
        QString Label;
        std::uint64_t Count = 0;
    };

    explicit THistogramView(QWidget* parent = nullptr);

    // Upright bars from `low` to `high`.
    void ShowBins(std::vector<TBar> bars, const QString& low, const QString& high);
    // Lying bars, labelled.
    void ShowValues(std::vector<TBar> bars);
    void Clear();

    [[nodiscard]] const std::vector<TBar>& Bars() const { return m_bars; }
    [[nodiscard]] bool Upright() const { return m_upright; }

    [[nodiscard]] QSize sizeHint() const override { return {220, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintUpright(class QPainter& painter, const QRect& area, std::uint64_t most) const;
    void PaintLying(class QPainter& painter, const QRect& area, std::uint64_t most) const;

    std::vector<TBar> m_bars;
    bool m_upright = true;
    QString m_low;
    QString m_high;
};

} // namespace quillon::ui
