/*
 * Keeps one set of bars and paints it in one of two layouts. ShowBins and ShowValues replace the
 * bars, set m_upright and ask for a repaint; paintEvent then finds the largest count and hands it
 * to the matching painter as the scale. Both painters divide by the number of bars and by that
 * maximum, so they rely on paintEvent having turned away empty and all-zero data.
 */
#include "ui/HistogramView.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>

namespace quillon::ui {

THistogramView::THistogramView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Histogram"));
    setMinimumHeight(120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void THistogramView::ShowBins(std::vector<TBar> bars, const QString& low, const QString& high)
{
    m_bars = std::move(bars);
    m_upright = true;
    m_low = low;
    m_high = high;
    update();
}

void THistogramView::ShowValues(std::vector<TBar> bars)
{
    m_bars = std::move(bars);
    // m_low and m_high keep their old texts, which PaintLying does not read.
    m_upright = false;
    update();
}

void THistogramView::Clear()
{
    m_bars.clear();
    update();
}

void THistogramView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(4, 4, -4, -4);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    // drawRect with a one pixel pen reaches one pixel past the rectangle's width and height, so
    // without the shrink the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_bars.empty() || area.width() < 10 || area.height() < 10)
        return;
    std::uint64_t most = 0;
    for (const TBar& bar : m_bars)
        most = std::max(most, bar.Count);
    if (most == 0)
        return;
    if (m_upright)
        PaintUpright(painter, area, most);
    else
        PaintLying(painter, area, most);
}

void THistogramView::PaintUpright(QPainter& painter, const QRect& area, std::uint64_t most) const
{
    const int textHeight = painter.fontMetrics().height();
    const QRect bars = area.adjusted(0, 0, 0, -textHeight - 2);
    const int count = static_cast<int>(m_bars.size());
    const QColor fill = palette().highlight().color();
    for (int i = 0; i < count; ++i) {
        // Both edges are computed from the full width, so rounding does not add up: 10 pixels for
        // 3 bars give edges 0, 3, 6 and 10.
        const int left = bars.left() + bars.width() * i / count;
        const int right = bars.left() + bars.width() * (i + 1) / count;
        const auto height = static_cast<int>(static_cast<double>(bars.height()) * static_cast<double>(m_bars[i].Count)
                                             / static_cast<double>(most));
        // A bin that holds anything shows at least a line.
        const int shown = m_bars[i].Count > 0 ? std::max(height, 1) : 0;
        // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1. One pixel on
        // the right stays free as a gap where the width allows.
        painter.fillRect(QRect(left, bars.bottom() - shown + 1, std::max(right - left - 1, 1), shown), fill);
    }
    painter.setPen(palette().text().color());
    painter.drawLine(bars.bottomLeft(), bars.bottomRight());
    const QRect labels(area.left(), bars.bottom() + 2, area.width(), textHeight);
    painter.drawText(labels, Qt::AlignLeft | Qt::AlignVCenter, m_low);
    painter.drawText(labels, Qt::AlignRight | Qt::AlignVCenter, m_high);
}

void THistogramView::PaintLying(QPainter& painter, const QRect& area, std::uint64_t most) const
{
    const int count = static_cast<int>(m_bars.size());
    const int rowHeight = std::max(area.height() / count, 1);
    // At an area width of 212 the labels get 84 pixels and the bars start 88 in, leaving them 124.
    const int labelWidth = area.width() * 2 / 5;
    const QRect bars = area.adjusted(labelWidth + 4, 0, 0, 0);
    const QColor fill = palette().highlight().color();
    const QFontMetrics metrics = painter.fontMetrics();
    for (int i = 0; i < count; ++i) {
        const int top = area.top() + rowHeight * i;
        const auto width = static_cast<int>(static_cast<double>(bars.width()) * static_cast<double>(m_bars[i].Count)
                                            / static_cast<double>(most));
        // Unlike in PaintUpright, a count of 0 still gets a one pixel bar here.
        painter.fillRect(QRect(bars.left(), top + 1, std::max(width, 1), std::max(rowHeight - 2, 1)), fill);
        painter.setPen(palette().text().color());
        painter.drawText(QRect(area.left(), top, labelWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(m_bars[i].Label, Qt::ElideRight, labelWidth));
    }
}

} // namespace quillon::ui
