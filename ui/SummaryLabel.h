#pragma once

#include <QLabel>

class QFontMetrics;

namespace quillon::ui {

// A status bar panel for the selection's summary: as wide as its text where the bar has
// room, else the items that fit ("Count: 12  Sum: 45.5"), the last ones left out whole
// rather than cut in the middle; the tip shows the whole text.
class TSummaryLabel : public QLabel {
    Q_OBJECT

public:
    explicit TSummaryLabel(QWidget* parent = nullptr);

    // The items of `text` (separated by two spaces) from the first on that fit `width`; the
    // first one elided when not even it fits.
    [[nodiscard]] static QString FittingText(const QString& text, const QFontMetrics& metrics, int width);
    // What the panel shows at its width now.
    [[nodiscard]] QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QRect TextRect() const;
};

} // namespace quillon::ui
