// What an undo step keeps of the view and gives back: the current cell, the selection and the
// column widths.
#include <algorithm>

#include <QHeaderView>

#include "view/StringGrid.h"

namespace quillon::view {

TViewState TStringGrid::CaptureViewState() const
{
    TViewState state;
    // With no current cell in either place, Col and Row stay -1 and RestoreViewState moves
    // nothing.
    if (m_cells.currentIndex().isValid() || m_headerCurrentCol) {
        state.Col = CurrentCol();
        state.Row = CurrentRow();
    }
    state.HasSelection = m_cells.hasSelection();
    state.Selection = Selection();
    state.Widths = AllColWidths();
    return state;
}

std::vector<int> TStringGrid::AllColWidths() const
{
    std::vector<int> widths;
    widths.reserve(static_cast<std::size_t>(horizontalHeader()->count()));
    for (int col = 0; col < horizontalHeader()->count(); ++col)
        widths.push_back(columnWidth(col));
    return widths;
}

void TStringGrid::RestoreViewState(const TViewState& state)
{
    // Empty Widths give 0 turns and leave the columns alone; 5 widths on a table of 3 columns set
    // only the first 3.
    const int cols = std::min(static_cast<int>(state.Widths.size()), m_table.ColCount());
    for (int col = 0; col < cols; ++col)
        setColumnWidth(col, state.Widths[static_cast<std::size_t>(col)]);
    const int fixed = m_table.FixedRows();
    const bool colInside = state.Col >= 0 && state.Col < m_table.ColCount();
    // With 2 fixed rows, row 1 goes to the header and row 2 to the branch below. The return skips
    // the selection code for a header cell.
    if (colInside && state.Row >= 0 && state.Row < fixed) {
        MoveCurrentIntoHeader(state.Col);
        return;
    }
    if (colInside && state.Row >= fixed && state.Row < m_table.RowCount())
        MoveCurrentTo(state.Col, state.Row);
    // Comes after the move, and runs even when the kept cell lies outside the table.
    if (state.HasSelection)
        SetSelection(state.Selection);
    else
        m_cells.clearSelection();
}

} // namespace quillon::view
