/*
 * Edits rows and columns through one set of methods that take the axis as a parameter and find
 * their lines from the grid's selection or current cell. Checks, messages and questions come
 * first; a TChangeStepScope is opened only once the edit is going ahead, and the table is changed
 * while it lives. The single-line moves pass through MoveSelectedLine, the two rotations through
 * Rotate.
 */
#include "ui/LineCommands.h"

#include <algorithm>

#include "grid/changes/StepSize.h"
#include "grid/changes/ChangeStepScope.h"
#include "ui/Messages.h"

namespace quillon::ui {

using grid::TAxis;
using grid::TChangeStepScope;

std::pair<int, int> TLineCommands::SelectedSpan(TAxis axis) const
{
    const grid::TCellRange range = m_grid.Selection();
    return axis == TAxis::Columns ? std::pair{range.Left, range.Right} : std::pair{range.Top, range.Bottom};
}

int TLineCommands::CurrentLine(TAxis axis) const
{
    return axis == TAxis::Columns ? m_grid.CurrentCol() : m_grid.CurrentRow();
}

// Answers -1 after telling the user when the selection spans several lines, so the caller need
// only test for a negative line.
int TLineCommands::SingleSelectedLine(TAxis axis) const
{
    const auto [first, last] = SelectedSpan(axis);
    if (first != last) {
        m_dialogs.ShowMessage(Messages::SelectOnlyOneLine(axis), Messages::ApplicationCaption);
        return -1;
    }
    return first;
}

void TLineCommands::Add(TAxis axis)
{
    grid::TGridTable& table = m_grid.Table();
    // On a grid without lines of this axis the new one is the first.
    const int index = std::min(CurrentLine(axis) + 1, table.LineCount(axis));
    const TChangeStepScope step(table, Messages::AddLineStep(axis));
    table.InsertLines(axis, index, 1);
}

void TLineCommands::Duplicate(TAxis axis)
{
    grid::TGridTable& table = m_grid.Table();
    if (table.LineCount(axis) == 0)
        return;
    const int current = CurrentLine(axis);
    const TChangeStepScope step(table, Messages::DuplicateLineStep(axis));
    table.DuplicateLine(axis, current, current + 1);
}

void TLineCommands::Remove(TAxis axis)
{
    grid::TGridTable& table = m_grid.Table();
    const auto [first, last] = SelectedSpan(axis);
    if (last < first || table.LineCount(axis) == 0)
        return;
    if (m_dialogs.Ask(Messages::RemoveLinesQuestion(axis, first, last), Messages::ConfirmationCaption, false)
        != TAnswer::Yes)
        return;
    // Under a row filter only the shown rows of the selection go, run by run from the last.
    const view::TRowFilterModel& filter = m_grid.Filter();
    const std::vector<grid::TLineSpan> runs = axis == TAxis::Columns || !filter.IsFiltered()
        ? std::vector<grid::TLineSpan>{{first, last - first + 1}}
        : filter.ShownRunsIn(first, last);
    // Asked before the step is opened, so a refusal leaves the table untouched.
    if (!m_grid.AllowStep(grid::LinesRemovalSize(table, axis, runs)))
        return;
    const TChangeStepScope step(table, Messages::RemoveLinesStep(axis));
    // Deleting moves the lines behind it forward, so with runs at 2 and 6 the one at 6 goes first
    // and index 2 stays right.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        table.DeleteLines(axis, run->First, run->Count);
}

void TLineCommands::MoveSelectedLine(TAxis axis, int to)
{
    const int line = SingleSelectedLine(axis);
    grid::TGridTable& table = m_grid.Table();
    if (line < 0 || to < 0 || to >= table.LineCount(axis) || to == line)
        return;
    const TChangeStepScope step(table, Messages::MoveLineStep(axis));
    table.MoveLines(axis, line, 1, to);
}

void TLineCommands::MoveToStart(TAxis axis)
{
    MoveSelectedLine(axis, 0);
}

void TLineCommands::MoveBack(TAxis axis)
{
    MoveSelectedLine(axis, SelectedSpan(axis).first - 1);
}

void TLineCommands::MoveOn(TAxis axis)
{
    MoveSelectedLine(axis, SelectedSpan(axis).first + 1);
}

void TLineCommands::MoveToEnd(TAxis axis)
{
    MoveSelectedLine(axis, m_grid.Table().LineCount(axis) - 1);
}

void TLineCommands::MoveFirstToLast(TAxis axis)
{
    Rotate(axis, true);
}

void TLineCommands::MoveLastToFirst(TAxis axis)
{
    Rotate(axis, false);
}

void TLineCommands::Rotate(TAxis axis, bool firstToLast)
{
    const auto [first, last] = SelectedSpan(axis);
    if (last - first <= 0) {
        m_dialogs.ShowMessage(Messages::SelectRangeToMove(axis), Messages::ApplicationCaption);
        return;
    }
    const TChangeStepScope step(m_grid.Table(), Messages::MoveLineStep(axis));
    if (firstToLast)
        m_grid.Table().MoveLines(axis, first, 1, last);
    else
        m_grid.Table().MoveLines(axis, last, 1, first);
}

void TLineCommands::SwapEnds(TAxis axis)
{
    const auto [first, last] = SelectedSpan(axis);
    if (last - first < 1) {
        m_dialogs.ShowMessage(Messages::SelectRangeToSwap(axis), Messages::ApplicationCaption);
        return;
    }
    grid::TGridTable& table = m_grid.Table();
    const TChangeStepScope step(table, Messages::SwapLinesStep(axis));
    table.MoveLines(axis, last, 1, first);
    // After the first move the old first line sits at first + 1. Lines A B C D become D A B C,
    // then D B C A.
    table.MoveLines(axis, first + 1, 1, last);
}

} // namespace quillon::ui
