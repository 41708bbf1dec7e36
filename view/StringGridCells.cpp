// The current cell, the header row's cell when a row command put it there, and the selection:
// kept over all shown rows, in table rows for the grid's callers.
#include <algorithm>

#include "grid/base/GridMessages.h"
#include "view/StringGrid.h"

namespace quillon::view {

using grid::EGridError;
using grid::GridMessages::GridIndexOutOfRange;
using grid::TCellRange;

// In the header row m_headerCurrentCol holds the column, because MoveCurrentIntoHeader has emptied
// m_cells. With no current cell at all the answer is 0, so a caller can't tell that from column 0.
int TStringGrid::CurrentCol() const
{
    if (m_headerCurrentCol)
        return *m_headerCurrentCol;
    const QModelIndex current = m_cells.currentIndex();
    return current.isValid() ? current.column() : 0;
}

// Answers in table rows, while m_cells counts shown rows. With no current cell it gives the table
// row of the first shown row.
int TStringGrid::CurrentRow() const
{
    if (m_headerCurrentCol)
        return 0;
    const QModelIndex current = m_cells.currentIndex();
    return m_filter.TableRowOf(current.isValid() ? current.row() : 0);
}

// Keeps the row, so a current cell in the header stays in the header. A bad column throws before
// anything changes.
void TStringGrid::SetCurrentCol(int col)
{
    if (col < 0 || col >= m_table.ColCount())
        throw EGridError(GridIndexOutOfRange);
    if (m_headerCurrentCol)
        MoveCurrentIntoHeader(col);
    else
        MoveCurrentTo(col, CurrentRow());
}

// Takes a table row below the fixed ones; the header row is refused here and is reached through
// GoTo instead.
void TStringGrid::SetCurrentRow(int row)
{
    if (row < m_table.FixedRows() || row >= m_table.RowCount())
        throw EGridError(GridIndexOutOfRange);
    MoveCurrentTo(CurrentCol(), row);
}

// Selects just this cell and makes it the anchor, so a later Shift+move extends from here.
void TStringGrid::MoveCurrentTo(int col, int row)
{
    const QModelIndex target = m_filter.index(m_filter.ModelRowOf(row), col);
    m_anchor = target;
    m_cells.setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    ScrollToShown(col, target.row());
}

void TStringGrid::MoveCurrentIntoHeader(int col)
{
    // Leaves m_cells without a current index, which is what makes SelectCurrentRow,
    // MoveCurrentDown and the like do nothing while the header is current.
    m_cells.clear();
    m_headerCurrentCol = col;
    m_header->SetMarkedSection(col);
    // No row is passed, so only the columns scroll and the rows stay where they are.
    ScrollToShown(col, std::nullopt);
    viewport()->update();
}

void TStringGrid::LeaveHeader()
{
    m_headerCurrentCol.reset();
    m_header->SetMarkedSection(-1);
}

// Moves the current cell only if its row ends up in the header or comes out of it. With one fixed
// row, a current row 0 that ends up as row 1 leaves the header through MoveCurrentTo. A row that
// stays below the header needs nothing here.
void TStringGrid::FollowRowsMovedAtHeader(int first, int count, int to)
{
    const int row = grid::LineAfterMove(m_rowBeforeShape, first, count, to);
    // The inner max keeps the upper bound at 0 when there are no columns, as clamp needs bounds in
    // order.
    const int col = std::clamp(m_colBeforeShape, 0, std::max(m_table.ColCount() - 1, 0));
    if (row < m_table.FixedRows())
        MoveCurrentIntoHeader(col);
    else if (m_rowBeforeShape < m_table.FixedRows())
        MoveCurrentTo(col, row);
}

TCellRange TStringGrid::Selection() const
{
    if (m_headerCurrentCol)
        return {*m_headerCurrentCol, 0, *m_headerCurrentCol, 0};
    const QItemSelection selection = m_cells.selection();
    if (selection.isEmpty())
        return {CurrentCol(), CurrentRow(), CurrentCol(), CurrentRow()};
    // Under a row filter the range spans the hidden rows between the shown ones too.
    TCellRange range{selection.first().left(), m_filter.TableRowOf(selection.first().top()), selection.first().right(),
                     m_filter.TableRowOf(selection.first().bottom())};
    // The result is the box around all parts: parts over columns 1 to 2 and 4 to 4 give 1 to 4,
    // column 3 included.
    for (const QItemSelectionRange& part : selection) {
        range.Left = std::min(range.Left, part.left());
        range.Right = std::max(range.Right, part.right());
        range.Top = std::min(range.Top, m_filter.TableRowOf(part.top()));
        range.Bottom = std::max(range.Bottom, m_filter.TableRowOf(part.bottom()));
    }
    return range;
}

// Takes table rows and clips them to the table below the fixed rows. A range with nothing left
// clears the selection. The current cell and the anchor don't move.
void TStringGrid::SetSelection(TCellRange range)
{
    const int fixed = m_table.FixedRows();
    range.Left = std::max(range.Left, 0);
    range.Top = std::max(range.Top, fixed);
    range.Right = std::min(range.Right, m_table.ColCount() - 1);
    range.Bottom = std::min(range.Bottom, m_table.RowCount() - 1);
    if (range.Left > range.Right || range.Top > range.Bottom) {
        m_cells.clearSelection();
        return;
    }
    const int top = m_filter.ModelRowOf(range.Top);
    // Looks up the row after Bottom and steps back one, to end on the last shown row within the
    // range even if Bottom itself is hidden. When the whole range is hidden, top comes out greater
    // than bottom and the selection is cleared.
    const int bottom = m_filter.ModelRowOf(range.Bottom + 1) - 1;
    if (top > bottom) {
        m_cells.clearSelection();
        return;
    }
    const QItemSelection selection(m_filter.index(top, range.Left), m_filter.index(bottom, range.Right));
    m_cells.select(selection, QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::SelectCurrentRow()
{
    if (m_cells.currentIndex().isValid())
        SetSelection({0, CurrentRow(), m_table.ColCount() - 1, CurrentRow()});
}

void TStringGrid::SelectCurrentColumn()
{
    if (m_cells.currentIndex().isValid())
        SetSelection({CurrentCol(), m_table.FixedRows(), CurrentCol(), m_table.RowCount() - 1});
}

void TStringGrid::MoveCurrentDown(int rowStep)
{
    const QModelIndex current = m_cells.currentIndex();
    if (!current.isValid())
        return;
    // Steps in shown rows, so hidden ones are skipped. At either end the clamp keeps the current
    // row.
    const int row = std::clamp(current.row() + rowStep, 0, m_filter.rowCount() - 1);
    MoveCurrentTo(current.column(), m_filter.TableRowOf(row));
}

void TStringGrid::ExtendSelectionToCorner(bool last)
{
    if (!m_cells.currentIndex().isValid())
        return;
    // The selection grows from its corner opposite the current cell.
    const TCellRange selection = Selection();
    // With columns 2 to 4 selected and the current cell in column 2, the anchor is column 4. Going
    // to the first corner then selects 0 to 4, and going to the last selects from 4 onwards.
    const int anchorCol = CurrentCol() == selection.Left ? selection.Right : selection.Left;
    const int anchorRow = CurrentRow() == selection.Top ? selection.Bottom : selection.Top;
    const int col = last ? m_table.ColCount() - 1 : 0;
    const int modelRow = last ? m_filter.rowCount() - 1 : 0;
    const int row = m_filter.TableRowOf(modelRow);
    const QModelIndex target = m_filter.index(modelRow, col);
    m_anchor = m_filter.index(m_filter.ModelRowOf(anchorRow), anchorCol);
    // Moves only the current cell; SetSelection sets the range next, and would not move the
    // current cell itself.
    m_cells.setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    SetSelection({std::min(anchorCol, col), std::min(anchorRow, row), std::max(anchorCol, col), std::max(anchorRow, row)});
    ScrollToShown(col, modelRow);
}

} // namespace quillon::view
