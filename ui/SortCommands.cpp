#include "ui/SortCommands.h"

#include <algorithm>
#include <numeric>

#include "grid/changes/ChangeStepScope.h"
#include "grid/base/GridMessages.h"
#include "grid/sort/RowSort.h"
#include "ui/ColumnNames.h"
#include "ui/Messages.h"

namespace quillon::ui {

bool TSortCommands::HasRowsToSort() const
{
    const grid::TGridTable& table = m_grid.Table();
    return table.RowCount() - table.FixedRows() >= 2;
}

void TSortCommands::SortByCurrentColumn(bool ascending)
{
    const grid::TGridTable& table = m_grid.Table();
    if (!HasRowsToSort())
        return;
    const int col = m_grid.CurrentCol();
    if (col >= table.ColCount())
        throw grid::EGridError(grid::GridMessages::CellIndexOutOfRange(col, table.FixedRows()));
    SortBy({{col, ascending, grid::TSortKind::Text}});
}

void TSortCommands::SortWithKeys()
{
    const grid::TGridTable& table = m_grid.Table();
    if (!HasRowsToSort() || table.ColCount() == 0)
        return;
    // One key that no longer fits drops the whole list: with keys on columns 1 and 4 and a table
    // of 4 columns, 4 < 4 fails.
    const bool lastFit = !m_lastKeys.empty() && std::all_of(m_lastKeys.begin(), m_lastKeys.end(), [&](const grid::TSortKey& key) {
        return key.Col < table.ColCount();
    });
    const grid::TSortKeys initial =
        lastFit ? m_lastKeys : grid::TSortKeys{{std::clamp(m_grid.CurrentCol(), 0, table.ColCount() - 1), true, grid::TSortKind::Text}};
    const std::optional<grid::TSortKeys> keys = m_dialogs.ChooseSortKeys(ColumnNames(table), initial);
    if (!keys || keys->empty())
        return;
    // Kept before the sort runs, so a cancelled sort still offers these keys next time.
    m_lastKeys = *keys;
    SortBy(*keys);
}

void TSortCommands::SortBy(const grid::TSortKeys& keys)
{
    grid::TGridTable& table = m_grid.Table();
    const int first = table.FixedRows();
    // A stable sort of row positions, applied once: rows with equal keys keep their order.
    // The dialog stays up while the table takes the new order: a second or so at a hundred
    // million rows, which would otherwise freeze the window after it closed.
    const auto progress = m_dialogs.StartProgress(Messages::SortingProgress);
    std::vector<int> order = grid::SortedRowOrder(table.Rows(), first, keys, *progress);
    if (std::is_sorted(order.begin(), order.end()))
        return; // already in order: nothing to undo
    const grid::TChangeStepScope step(table, Messages::SortStep);
    table.PermuteRows(first, std::move(order));
}

} // namespace quillon::ui
