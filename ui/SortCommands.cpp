#include "ui/SortCommands.h"

#include <algorithm>
#include <numeric>

#include "grid/changes/ChangeStepScope.h"
#include "grid/GridMessages.h"
#include "grid/RowSort.h"
#include "ui/Messages.h"

namespace quillon::ui {

void TSortCommands::Sort(bool ascending)
{
    grid::TGridTable& table = m_grid.Table();
    const int first = table.FixedRows();
    if (table.RowCount() - first < 2)
        return;
    const int col = m_grid.CurrentCol();
    if (col >= table.ColCount())
        throw grid::EGridError(grid::GridMessages::CellIndexOutOfRange(col, first));
    // A stable sort of row positions, applied once: rows with equal keys keep their order.
    std::vector<int> order;
    {
        const auto progress = m_dialogs.StartProgress(Messages::SortingProgress);
        order = grid::SortedRowOrder(table.Rows(), first, col, ascending, *progress);
    }
    if (std::is_sorted(order.begin(), order.end()))
        return; // already in order: nothing to undo
    const grid::TChangeStepScope step(table, Messages::SortStep);
    table.PermuteRows(first, std::move(order));
}

} // namespace quillon::ui
