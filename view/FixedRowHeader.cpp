#include "view/FixedRowHeader.h"

#include <QPainter>

namespace quillon::view {

void TFixedRowHeader::SetMarkedSection(int section)
{
    if (section == m_marked)
        return;
    m_marked = section;
    viewport()->update();
}

void TFixedRowHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (m_marked < 0 || m_marked >= count() || isSectionHidden(m_marked))
        return;
    // As a current cell among the others: the selection's colour, seen through, and a frame.
    const QRect rect(sectionViewportPosition(m_marked), 0, sectionSize(m_marked), viewport()->height());
    QColor highlight = palette().color(QPalette::Highlight);
    QPainter painter(viewport());
    painter.setPen(QPen(highlight, 2));
    highlight.setAlpha(70);
    painter.setBrush(highlight);
    painter.drawRect(rect.adjusted(1, 1, -2, -2));
}

} // namespace quillon::view
