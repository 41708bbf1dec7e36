#pragma once

#include <QStringList>
#include <QTimer>
#include <QToolBar>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace quillon::ui {

// The bar above the grid that filters rows: a text, the column it is looked for in ("All
// columns" or one), whether the text is a regular expression, and how many rows are shown
// (or what is wrong with the expression). Typing waits a moment before it asks for
// the filter, so that a big table is not filtered at every key.
class TFilterBar : public QToolBar {
    Q_OBJECT

public:
    explicit TFilterBar(QWidget* parent = nullptr);

    [[nodiscard]] QString Text() const;
    void SetText(const QString& text);
    // -1 for all columns.
    [[nodiscard]] int Column() const;
    void SetColumn(int column);
    void SetColumns(const QStringList& names);
    [[nodiscard]] bool RegularExpression() const;
    void SetRegularExpression(bool on);
    void SetCountText(const QString& text);
    [[nodiscard]] QString CountText() const;
    void FocusText();

signals:
    void Changed();
    void CloseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_text;
    QComboBox* m_column;
    QCheckBox* m_regularExpression;
    QLabel* m_count;
    QTimer m_wait;
};

} // namespace quillon::ui
