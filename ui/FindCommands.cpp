/*
 * Searches the grid for the find dialog's text and shows the hit. FindNext starts just after the
 * selection's top left cell, and ShowFoundCell makes the hit the whole selection, so repeated
 * calls step from hit to hit.
 */
#include "ui/FindCommands.h"

#include "grid/search/CellFinder.h"
#include "grid/search/CellMatcher.h"
#include "ui/Messages.h"

namespace quillon::ui {

void TFindCommands::FindNext(const TFindRequest& request)
{
    if (request.Text.isEmpty())
        return;
    const grid::TGridTable& table = m_grid.Table();
    const grid::TCellRange selection = m_grid.Selection();
    const QByteArray text = request.Text.toUtf8();
    const grid::TCellMatcher matcher(std::string_view(text.constData(), text.size()), request.MatchCase);
    std::optional<grid::TCellPosition> hit;
    {
        const auto progress = m_dialogs.StartProgress(Messages::FindingProgress);
        // A selection starting at column 2, row 5 is searched from column 3 of row 5. The filter
        // model is passed along so that the search keeps to shown rows.
        hit = grid::FindNextShownCell(table, matcher, selection.Left + 1, selection.Top, *progress, m_grid.Filter());
    }
    if (hit)
        ShowFoundCell(m_grid, m_state, *hit);
}

void ShowFoundCell(view::TStringGrid& grid, TMainState& state, const grid::TCellPosition& hit)
{
    state.FoundCellHighlight = true;
    grid.SetCurrentRow(hit.Row);
    grid.SetCurrentCol(hit.Col);
    // Left, top, right and bottom name the same cell, so an earlier larger selection shrinks to
    // the hit.
    grid.SetSelection({hit.Col, hit.Row, hit.Col, hit.Row});
    // The find dialog is a window of its own and may be the active one; the grid can take keys
    // only once its window is active.
    grid.activateWindow();
    grid.FocusGrid();
    grid.Redraw();
}

} // namespace quillon::ui
