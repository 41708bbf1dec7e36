// The current cell and the selection from the keyboard and the mouse. Qt's view knows only the
// rows in sight, so the grid moves among all shown rows itself, as Qt's table view would in a
// contiguous selection: a move selects the cell it reaches, Shift+move and Shift+click select
// from the anchor to it, a drag selects from where it began and scrolls at the edges.
#include <algorithm>

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "view/StringGrid.h"

namespace quillon::view {

namespace {
constexpr int DragScrollMilliseconds = 50;

// Ctrl matters only for Home and End; the other keys give the same move with or without it. No
// value means the key isn't a move, and keyPressEvent goes on with it.
std::optional<EGridMove> MoveOfKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    switch (key) {
    case Qt::Key_Up:
        return EGridMove::Up;
    case Qt::Key_Down:
        return EGridMove::Down;
    case Qt::Key_Left:
        return EGridMove::Left;
    case Qt::Key_Right:
        return EGridMove::Right;
    case Qt::Key_PageUp:
        return EGridMove::PageUp;
    case Qt::Key_PageDown:
        return EGridMove::PageDown;
    case Qt::Key_Home:
        return ctrl ? EGridMove::First : EGridMove::Home;
    case Qt::Key_End:
        return ctrl ? EGridMove::Last : EGridMove::End;
    case Qt::Key_Tab:
        return EGridMove::Next;
    case Qt::Key_Backtab:
        return EGridMove::Previous;
    default:
        return std::nullopt;
    }
}
} // namespace

// Rows here are shown rows and the page is the number of whole rows in sight. The column test
// captures this grid, so the extent must not outlive it.
TGridExtent TStringGrid::Extent() const
{
    return {m_table.ColCount(), m_filter.rowCount(), WholeRowsInSight(),
            [this](int col) { return isColumnHidden(col); }};
}

// True means the key is used up, also when the grid is empty and nothing can move. False hands it
// back to keyPressEvent.
bool TStringGrid::MoveKeyPressed(QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const std::optional<EGridMove> move = MoveOfKey(event.key(), modifiers);
    if (!move || (event.key() == Qt::Key_Tab && !tabKeyNavigation()))
        return false;
    if (m_filter.rowCount() == 0 || m_table.ColCount() == 0)
        return true;
    const QModelIndex current = m_cells.currentIndex();
    // Without a current cell there is nothing to move from, so whichever move key was pressed goes
    // to the first cell.
    if (!current.isValid()) {
        MoveCurrentAmongShown(MovedCell({0, 0}, EGridMove::First, Extent()), false, true);
        return true;
    }
    const TGridCell from{current.column(), current.row()};
    const TGridCell to = MovedCell(from, *move, Extent());
    // A page key turns the page too, as far as the rows go.
    if (*move == EGridMove::PageUp || *move == EGridMove::PageDown)
        SetTopRow(TopRow() + (to.Row - from.Row));
    // Shift+Tab arrives as Backtab with Shift held; without the last test it would extend the
    // selection instead of stepping back.
    const bool extend = (modifiers & Qt::ShiftModifier) != 0 && (modifiers & Qt::ControlModifier) == 0
        && event.key() != Qt::Key_Backtab;
    MoveCurrentAmongShown(to, extend, true);
    return true;
}

// Takes shown rows, not table rows. Keys, clicks, drags and the editor's Tab all move through
// here.
void TStringGrid::MoveCurrentAmongShown(TGridCell to, bool extend, bool scroll)
{
    const QModelIndex target = m_filter.index(to.Row, to.Col);
    if (!target.isValid())
        return;
    // Extending with no anchor starts from the current cell. If there is none either, the move
    // falls through to a plain one that selects only the target.
    if (extend && !m_anchor.isValid())
        m_anchor = m_cells.currentIndex();
    if (extend && m_anchor.isValid()) {
        m_cells.setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        // The anchor may lie on any side of the target, so the corners are sorted. Anchor row 5,
        // column 2 and target row 3, column 4 give rows 3 to 5 and columns 2 to 4. The anchor
        // itself stays, so the next extension can shrink the range again.
        const QModelIndex corner = m_filter.index(std::min(m_anchor.row(), to.Row), std::min(m_anchor.column(), to.Col));
        const QModelIndex opposite =
            m_filter.index(std::max(m_anchor.row(), to.Row), std::max(m_anchor.column(), to.Col));
        m_cells.select(QItemSelection(corner, opposite), QItemSelectionModel::ClearAndSelect);
    } else {
        m_anchor = target;
        m_cells.setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    }
    // Scrolling refreshes the view's copy of the selection through SetTopRow and FitWindow;
    // without it the copy has to be made here.
    if (scroll)
        ScrollToShown(to.Col, to.Row);
    else
        MirrorCells();
}

// Covers all shown rows, where Qt's own version would reach only the rows the window holds. The
// current cell and the anchor stay.
void TStringGrid::selectAll()
{
    if (m_filter.rowCount() == 0 || m_table.ColCount() == 0)
        return;
    m_cells.select(QItemSelection(m_filter.index(0, 0), m_filter.index(m_filter.rowCount() - 1, m_table.ColCount() - 1)),
                   QItemSelectionModel::ClearAndSelect);
}

// Turns a viewport position into a column and a shown row. Without clampInside, the empty space
// past the last row or column gives no cell; with it, the nearest cell is taken, as a drag needs.
std::optional<TGridCell> TStringGrid::ShownCellAt(QPoint pos, bool clampInside) const
{
    if (m_window.rowCount() == 0 || m_table.ColCount() == 0)
        return std::nullopt;
    if (clampInside) {
        pos.setX(std::clamp(pos.x(), 0, std::max(viewport()->width() - 1, 0)));
        pos.setY(std::clamp(pos.y(), 0, std::max(viewport()->height() - 1, 0)));
    }
    int row = rowAt(pos.y());
    int col = columnAt(pos.x());
    if (clampInside) {
        if (row < 0)
            row = m_window.rowCount() - 1;
        // Right of the last column, this asks for the header's last pixel in viewport terms. With
        // a length of 300 and an offset of 50 that is x 249, which finds the last column as
        // displayed even if columns were reordered.
        if (col < 0)
            col = horizontalHeader()->logicalIndexAt(horizontalHeader()->length() - horizontalHeader()->offset() - 1);
    }
    if (row < 0 || col < 0)
        return std::nullopt;
    return TGridCell{col, m_window.ShownRowOf(row)};
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    emit Clicked();
    const std::optional<TGridCell> cell = ShownCellAt(event->position().toPoint(), false);
    if (cell) {
        const QModelIndex target = m_filter.index(cell->Row, cell->Col);
        // A right press inside the selection keeps it and moves only the current cell; outside, it
        // selects the cell pressed.
        if (event->button() == Qt::RightButton && m_cells.isSelected(target)) {
            m_cells.setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        } else {
            // Ctrl extends just as Shift does, since the selection is one contiguous block.
            const bool extend = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
            // No scrolling under the mouse: a double click must find the cell it began on.
            MoveCurrentAmongShown(*cell, extend, false);
        }
        m_dragSelecting = event->button() == Qt::LeftButton;
        m_dragPos = event->position().toPoint();
    }
    // Qt's view keeps what a click means for editing and double clicks; what it selects is
    // replaced by the grid's own cells.
    ++m_mirroring;
    // m_mirroring is a counter rather than a flag, so that a MirrorCells call made while Qt
    // handles the event can nest inside this one.
    QTableView::mousePressEvent(event);
    --m_mirroring;
    MirrorCells();
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    // Only a left drag that began on a cell is handled below; Qt's view never sees those moves, so
    // it doesn't select by itself.
    if (!m_dragSelecting || (event->buttons() & Qt::LeftButton) == 0) {
        ++m_mirroring;
        QTableView::mouseMoveEvent(event);
        --m_mirroring;
        return;
    }
    m_dragPos = event->position().toPoint();
    const bool outside = !viewport()->rect().contains(m_dragPos);
    // Started only once per stay outside, because starting a running timer again would put off its
    // next step with each mouse move.
    if (outside && !m_dragScroll.isActive())
        m_dragScroll.start(DragScrollMilliseconds);
    else if (!outside)
        m_dragScroll.stop();
    if (const std::optional<TGridCell> cell = ShownCellAt(m_dragPos, true))
        MoveCurrentAmongShown(*cell, true, false);
}

// Scrolls one row and one horizontal step at a time; SetTopRow stops it at the first and last
// rows.
void TStringGrid::DragScrollStep()
{
    if (!m_dragSelecting) {
        m_dragScroll.stop();
        return;
    }
    if (m_dragPos.y() < 0)
        SetTopRow(TopRow() - 1);
    else if (m_dragPos.y() >= viewport()->height())
        SetTopRow(TopRow() + 1);
    QScrollBar* across = horizontalScrollBar();
    if (m_dragPos.x() < 0)
        across->setValue(across->value() - across->singleStep());
    else if (m_dragPos.x() >= viewport()->width())
        across->setValue(across->value() + across->singleStep());
    // After the scroll another cell lies under the same position, so the selection grows even if
    // the mouse is held still.
    if (const std::optional<TGridCell> cell = ShownCellAt(m_dragPos, true))
        MoveCurrentAmongShown(*cell, true, false);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragSelecting = false;
    m_dragScroll.stop();
    ++m_mirroring;
    QTableView::mouseReleaseEvent(event);
    --m_mirroring;
    MirrorCells();
}

// The section counts rows in the window, so it is turned into a shown row first. The whole row is
// selected, and the current cell goes to the leftmost column in sight.
void TStringGrid::RowNumberPressed(int section)
{
    const int row = m_window.ShownRowOf(section);
    const int col = std::max(columnAt(0), 0);
    if (section < 0 || section >= m_window.rowCount() || m_table.ColCount() == 0)
        return;
    // Only a section number comes in here, so Shift is read from the application. With the anchor
    // in row 4, Shift and a press on row 7 select rows 4 to 7.
    const bool extend = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0 && m_anchor.isValid();
    if (!extend)
        m_anchor = m_filter.index(row, col);
    const int first = extend ? std::min(m_anchor.row(), row) : row;
    const int last = extend ? std::max(m_anchor.row(), row) : row;
    m_cells.setCurrentIndex(m_filter.index(row, col), QItemSelectionModel::NoUpdate);
    m_cells.select(QItemSelection(m_filter.index(first, 0), m_filter.index(last, m_table.ColCount() - 1)),
                   QItemSelectionModel::ClearAndSelect);
}

// Continues a drag over the row numbers from the anchor set by RowNumberPressed. The anchor is
// left alone, so dragging back shrinks the selection.
void TStringGrid::RowNumberEntered(int section)
{
    if ((QGuiApplication::mouseButtons() & Qt::LeftButton) == 0 || !m_anchor.isValid()
        || section < 0 || section >= m_window.rowCount() || m_table.ColCount() == 0)
        return;
    const int row = m_window.ShownRowOf(section);
    m_cells.setCurrentIndex(m_filter.index(row, m_anchor.column()), QItemSelectionModel::NoUpdate);
    m_cells.select(QItemSelection(m_filter.index(std::min(m_anchor.row(), row), 0),
                                  m_filter.index(std::max(m_anchor.row(), row), m_table.ColCount() - 1)),
                   QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab and Shift+Tab in the editor move among all shown rows, then edit there.
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // Without the hint Qt only closes the editor; with it, Qt would also move by itself, among
    // just the rows in the window.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    const QModelIndex current = m_cells.currentIndex();
    if (!current.isValid())
        return;
    const EGridMove move = hint == QAbstractItemDelegate::EditNextItem ? EGridMove::Next : EGridMove::Previous;
    MoveCurrentAmongShown(MovedCell({current.column(), current.row()}, move, Extent()), false, true);
    // Looked up after the move has scrolled, since only a row held by the window has an index the
    // view can edit.
    const QModelIndex next = m_window.WindowIndex(m_cells.currentIndex());
    if (next.isValid())
        edit(next, QAbstractItemView::AllEditTriggers, nullptr);
}

} // namespace quillon::view
