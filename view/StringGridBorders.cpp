// Column borders dragged and double-clicked among the cells too, also when no header is shown.
#include <algorithm>

#include <QMouseEvent>

#include "view/StringGrid.h"

namespace quillon::view {

namespace {
constexpr int BorderGrip = 3; // pixels either side of a column border that start a resize
} // namespace

int TStringGrid::ColumnBorderAt(int x) const
{
    const int col = columnAt(x);
    if (col < 0)
        return -1;
    const int left = columnViewportPosition(col);
    if (x >= left + columnWidth(col) - BorderGrip)
        return col;
    if (x <= left + BorderGrip && col > 0)
        return col - 1;
    return -1;
}

bool TStringGrid::viewportEvent(QEvent* event)
{
    // Column borders inside the table can be dragged too, also when no header is shown.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int col = mouse->button() == Qt::LeftButton ? ColumnBorderAt(mouse->position().toPoint().x()) : -1;
        if (col >= 0) {
            m_resizingColumn = col;
            m_resizeOrigin = mouse->position().toPoint().x() - columnWidth(col);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        // On a border it fits the column rather than editing the cell beside it.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int col = mouse->button() == Qt::LeftButton ? ColumnBorderAt(mouse->position().toPoint().x()) : -1;
        if (col >= 0) {
            FitColumn(col);
            return true;
        }
        break;
    }
    case QEvent::ToolTip:
        ShowCellTip(*static_cast<QHelpEvent*>(event));
        return true;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int x = mouse->position().toPoint().x();
        if (m_resizingColumn >= 0) {
            setColumnWidth(m_resizingColumn, std::max(1, x - m_resizeOrigin));
            return true;
        }
        if (mouse->buttons() == Qt::NoButton) {
            if (ColumnBorderAt(x) >= 0)
                viewport()->setCursor(Qt::SplitHCursor);
            else
                viewport()->unsetCursor();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_resizingColumn >= 0) {
            m_resizingColumn = -1;
            return true;
        }
        break;
    case QEvent::Resize:
        FillColumns();
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

} // namespace quillon::view
