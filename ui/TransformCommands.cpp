/*
 * Runs the menu's commands in a common order: check that there is a cell, ask the user for what is
 * needed, work out the change, let the grid allow or refuse its size, and only then open a change
 * step and write. A return at an earlier stage therefore leaves no undo step behind. Fill down has
 * no planning stage under a progress dialog; it goes from the shown parts of the selection
 * straight to the size check.
 */
#include "ui/TransformCommands.h"

#include <vector>

#include "grid/transform/ColumnJoin.h"
#include "grid/transform/ColumnSplit.h"
#include "grid/transform/SelectionFill.h"
#include "grid/changes/ChangeStepScope.h"
#include "ui/Messages.h"

namespace quillon::ui {

namespace {

QString StepOf(grid::TTextTransform transform)
{
    switch (transform) {
    case grid::TTextTransform::Upper:
        return Messages::UpperCaseStep;
    case grid::TTextTransform::Lower:
        return Messages::LowerCaseStep;
    case grid::TTextTransform::Title:
        return Messages::TitleCaseStep;
    case grid::TTextTransform::Trim:
        return Messages::TrimSpacesStep;
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new transform is missing above.
    return {};
}

} // namespace

// Fixed rows do not count as cells: a table of 1 row with 1 fixed row gives 1 > 1, so false. The
// valid current index matters to SplitColumn(), which works on the current column.
bool TTransformCommands::HasCells() const
{
    const grid::TGridTable& table = m_grid.Table();
    return table.ColCount() > 0 && table.RowCount() > table.FixedRows() && m_grid.currentIndex().isValid();
}

void TTransformCommands::FillDown()
{
    if (!HasCells())
        return;
    grid::TGridTable& table = m_grid.Table();
    const std::vector<grid::TCellRange> parts = grid::ShownParts(m_grid.Selection(), m_grid.Filter());
    if (!m_grid.AllowStep(grid::FillDownSize(table, parts)))
        return;
    const grid::TChangeStepScope step(table, Messages::FillDownStep);
    grid::FillPartsDown(table, parts);
}

void TTransformCommands::Transform(grid::TTextTransform transform)
{
    if (!HasCells())
        return;
    grid::TGridTable& table = m_grid.Table();
    grid::TReplacements changed;
    {
        // The block ends the progress before AllowStep(), which may have a question to ask; the
        // split and join plans are enclosed for the same reason.
        const auto progress = m_dialogs.StartProgress(Messages::TransformingProgress);
        changed = grid::TransformedCells(table, m_grid.Selection(), transform, *progress, m_grid.Filter());
    }
    // Emptiness is tested first, so a transform that changes nothing neither asks about its size
    // nor opens a step.
    if (changed.Cells.empty() || !m_grid.AllowStep(grid::CellListWriteSize(table, changed.Cells)))
        return;
    const grid::TChangeStepScope step(table, StepOf(transform));
    grid::Replace(table, std::move(changed));
}

void TTransformCommands::SplitColumn()
{
    if (!HasCells())
        return;
    const std::optional<TSplitRequest> request = m_dialogs.AskSplit(m_split);
    // An empty delimiter counts as a cancel. m_split is set only after this test, so the next
    // dialog still starts at the last usable request.
    if (!request || request->Delimiter.isEmpty())
        return;
    m_split = *request;
    grid::TGridTable& table = m_grid.Table();
    grid::TColumnSplit split;
    {
        const auto progress = m_dialogs.StartProgress(Messages::SplittingProgress);
        split = grid::PlanSplit(table, m_grid.CurrentCol(), {request->Delimiter.toStdString(), request->RegularExpression},
                                *progress, m_grid.Filter());
    }
    if (split.NewColumns == 0) {
        m_dialogs.ShowMessage(Messages::NothingToSplit, Messages::SplitColumnTitle);
        return;
    }
    if (!m_grid.AllowStep(grid::SplitSize(table, split)))
        return;
    const grid::TChangeStepScope step(table, Messages::SplitColumnStep);
    grid::MakeSplit(table, std::move(split));
}

void TTransformCommands::JoinColumns()
{
    if (!HasCells())
        return;
    const grid::TCellRange selection = m_grid.Selection();
    if (selection.Left == selection.Right) {
        m_dialogs.ShowMessage(Messages::JoinNeedsColumns, Messages::JoinColumnsTitle);
        return;
    }
    const std::optional<QString> separator =
        m_dialogs.AskText(Messages::JoinColumnsTitle, Messages::JoinSeparatorLabel, m_separator);
    // Only a missing answer stops the command; an empty separator is a valid one and is remembered
    // too.
    if (!separator)
        return;
    m_separator = *separator;
    grid::TGridTable& table = m_grid.Table();
    grid::TColumnJoin join;
    {
        const auto progress = m_dialogs.StartProgress(Messages::JoiningProgress);
        join = grid::PlanJoin(table, selection.Left, selection.Right, separator->toStdString(), *progress,
                              m_grid.Filter());
    }
    // Either half is enough to go on: removing columns is a change even when no cell text has to
    // be written.
    if ((join.Writes.Cells.empty() && join.Removed.Count == 0) || !m_grid.AllowStep(grid::JoinSize(table, join)))
        return;
    const grid::TChangeStepScope step(table, Messages::JoinColumnsStep);
    grid::MakeJoin(table, std::move(join));
}

} // namespace quillon::ui
