/*
 * Carries out the replace dialog's buttons on the grid. Each request is turned into a fresh
 * replacer, which searches or rewrites cells under the grid's current filter. Replace changes the
 * current cell and then continues as FindNext, while ReplaceAll first collects all new texts, asks
 * whether the step is allowed and only then writes. Cells the replacer gave up on are counted
 * along the way and reported with the result.
 */
#include "ui/ReplaceCommands.h"

#include "grid/search/CellReplacer.h"
#include "grid/changes/ChangeStepScope.h"
#include "ui/FindCommands.h"
#include "ui/Messages.h"

namespace quillon::ui {

namespace {

// The views carry explicit lengths in UTF-8 bytes, not characters: "é" counts as 2. Both arrays
// are named so that they outlive the constructor call.
grid::TCellReplacer ReplacerOf(const TReplaceRequest& request)
{
    const QByteArray text = request.Text.toUtf8();
    const QByteArray replacement = request.Replacement.toUtf8();
    return grid::TCellReplacer(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                               std::string_view(replacement.constData(), static_cast<std::size_t>(replacement.size())),
                               request.MatchCase, request.WholeCell, request.RegularExpression);
}

} // namespace

void TReplaceCommands::Act(TReplaceAction action, const TReplaceRequest& request)
{
    switch (action) {
    case TReplaceAction::FindNext:
        FindNext(request);
        break;
    case TReplaceAction::Replace:
        Replace(request);
        break;
    case TReplaceAction::ReplaceAll:
        ReplaceAll(request);
        break;
    }
}

void TReplaceCommands::FindNext(const TReplaceRequest& request)
{
    // An empty search text is ignored without a message, here and in the two methods below.
    if (request.Text.isEmpty())
        return;
    const grid::TCellReplacer replacer = ReplacerOf(request);
    const grid::TGridTable& table = m_grid.Table();
    const grid::TCellRange selection = m_grid.Selection();
    std::optional<grid::TCellPosition> hit;
    {
        const auto progress = m_dialogs.StartProgress(Messages::FindingProgress);
        // With the selection's corner at column 2, row 5, the search starts at column 3, row 5, so
        // pressing again moves on from the cell just found.
        hit = replacer.FindNext(table, selection.Left + 1, selection.Top, *progress, m_grid.Filter());
    }
    // The replacer adds up its count over both searches, so the first one's share is kept to be
    // taken out later.
    std::uint64_t givenUp = replacer.CellsGivenUp();
    if (!hit) {
        // The progress of the first search is already gone, as its scope has closed, so it does
        // not stand behind this message.
        m_dialogs.ShowMessage(Messages::SearchWrapped, Messages::ReplaceCaption);
        const auto progress = m_dialogs.StartProgress(Messages::FindingProgress);
        hit = replacer.FindNext(table, 0, 0, *progress, m_grid.Filter());
        // From the top to a hit is what the first search left; without one, the second went
        // over every cell and its count alone is the table's.
        if (!hit)
            givenUp = replacer.CellsGivenUp() - givenUp;
        else
            givenUp = replacer.CellsGivenUp();
    }
    // Reached with no hit only after the whole range from the top was tried.
    if (!hit) {
        m_dialogs.ShowMessage(Messages::TextNotFound(request.Text, givenUp), Messages::ReplaceCaption);
        return;
    }
    ShowFoundCell(m_grid, m_state, *hit);
    if (givenUp > 0)
        m_statusBar.ShowNote(Messages::CellsGivenUpNote(givenUp));
}

void TReplaceCommands::Replace(const TReplaceRequest& request)
{
    if (request.Text.isEmpty())
        return;
    grid::TGridTable& table = m_grid.Table();
    const int col = m_grid.CurrentCol();
    const int row = m_grid.CurrentRow();
    int count = 0;
    // There may be no current cell, or an empty table; then nothing is replaced and the search
    // below still runs.
    if (col >= 0 && row >= 0 && col < table.ColCount() && row < table.RowCount()) {
        // No value means the cell does not match, and then no undo step is opened.
        if (const auto replaced = ReplacerOf(request).Replaced(table.Cells(col, row), count)) {
            const grid::TChangeStepScope step(table, Messages::ReplaceStep);
            table.SetCells(col, row, *replaced);
        }
    }
    // Runs whether or not something was replaced, so the first press on a cell that does not match
    // simply moves to the next match.
    FindNext(request);
}

void TReplaceCommands::ReplaceAll(const TReplaceRequest& request)
{
    if (request.Text.isEmpty())
        return;
    grid::TGridTable& table = m_grid.Table();
    // Without cells the bounds below would come out as -1.
    if (table.ColCount() == 0 || table.RowCount() == 0)
        return;
    // Both ends are included: 5 columns and 10 rows give 0, 0 to 4, 9.
    const grid::TCellRange range = request.InSelection ? m_grid.Selection()
                                                       : grid::TCellRange{0, 0, table.ColCount() - 1, table.RowCount() - 1};
    const grid::TCellReplacer replacer = ReplacerOf(request);
    grid::TReplacements found;
    {
        const auto progress = m_dialogs.StartProgress(Messages::ReplacingProgress);
        // Only collects; the table is not changed until the size of the step has been accepted, so
        // a refusal leaves it untouched.
        found = grid::FindReplacements(table, replacer, range, *progress, m_grid.Filter());
    }
    // The old texts of the cells found are what the step will hold.
    if (!m_grid.AllowStep(grid::CellListWriteSize(table, found.Cells, found.Texts.TextBytes())))
        return;
    int replacements = 0;
    {
        // The scope makes all the writes one undo step and closes before the message, so the step
        // is complete while the box is open.
        const grid::TChangeStepScope step(table, Messages::ReplaceAllStep);
        replacements = grid::Replace(table, std::move(found));
    }
    m_dialogs.ShowMessage(Messages::ReplacementsMade(replacements, replacer.CellsGivenUp()), Messages::ReplaceCaption);
}

} // namespace quillon::ui
