#include "ui/SummaryLabel.h"

#include <QPainter>

namespace quillon::ui {

namespace {

const QString ItemGap = QStringLiteral("  ");

} // namespace

TSummaryLabel::TSummaryLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Narrower than its text where the bar has no more room; the text then loses items.
    setMinimumWidth(60);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString TSummaryLabel::FittingText(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QStringList items = text.split(ItemGap);
    QString shown = items.first();
    if (metrics.horizontalAdvance(shown) > width)
        return metrics.elidedText(shown, Qt::ElideRight, width);
    for (qsizetype i = 1; i < items.size(); ++i) {
        const QString longer = shown + ItemGap + items[i];
        if (metrics.horizontalAdvance(longer) > width)
            break;
        shown = longer;
    }
    return shown;
}

QRect TSummaryLabel::TextRect() const
{
    // As QLabel keeps its text off the frame: half an "x" either side.
    const int inset = margin() + (indent() > 0 ? indent() : fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2);
    return contentsRect().adjusted(inset, 0, -inset, 0);
}

QString TSummaryLabel::ShownText() const
{
    return FittingText(text(), fontMetrics(), TextRect().width());
}

void TSummaryLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(TextRect(), Qt::AlignLeft | Qt::AlignVCenter, ShownText());
}

} // namespace quillon::ui
