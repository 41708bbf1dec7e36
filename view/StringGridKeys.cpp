// The keys a spreadsheet has beyond moving: Delete and Backspace clear, Enter moves down,
// Shift+Space and Ctrl+Space select, and the header row's cell takes only the keys that move.
#include <QKeyEvent>

#include "view/StringGrid.h"

namespace quillon::view {

bool TStringGrid::HeaderKeyPressed(int key)
{
    const int col = *m_headerCurrentCol;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int next = std::clamp(col + (key == Qt::Key_Left ? -1 : 1), 0, m_table.ColCount() - 1);
        MoveCurrentIntoHeader(next);
        return true;
    }
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (m_table.RowCount() > m_table.FixedRows())
            MoveCurrentTo(col, m_table.FixedRows());
        return true;
    default:
        // Nothing edits or clears the header row from the keyboard.
        return true;
    }
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (m_headerCurrentCol && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)
        && HeaderKeyPressed(event->key()))
        return;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (modifiers == Qt::NoModifier) {
            Guard([this] { ClearSelectedCells(); });
            return;
        }
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Qt takes Ctrl with a movement key as "move without selecting"; a spreadsheet extends.
        if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
            ExtendSelectionToCorner(event->key() == Qt::Key_End);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
            MoveCurrentDown(modifiers == Qt::ShiftModifier ? -1 : 1);
            return;
        }
        break;
    case Qt::Key_Space:
        // As in a spreadsheet; plain Space still types into the cell.
        if (modifiers == Qt::ShiftModifier) {
            SelectCurrentRow();
            return;
        }
        if (modifiers == Qt::ControlModifier) {
            SelectCurrentColumn();
            return;
        }
        break;
    default:
        break;
    }
    if (MoveKeyPressed(*event))
        return;
    // A key that edits edits the current cell where it is: it comes into sight first.
    const QModelIndex current = m_cells.currentIndex();
    if (current.isValid() && m_window.WindowRowOf(current.row()) < 0)
        ScrollToShown(current.column(), current.row());
    QTableView::keyPressEvent(event);
}

} // namespace quillon::view
