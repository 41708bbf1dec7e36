/*
 * Applies a stored row order to the table, and builds the inverse anew for each undo.
 */
#include "grid/changes/PermuteRowsChange.h"

#include "csv/HugePages.h"
#include "grid/model/GridTable.h"

namespace quillon::grid {

void TPermuteRowsChange::Redo(TGridTable& table)
{
    table.ReorderRows(m_first, m_order);
}

void TPermuteRowsChange::Undo(TGridTable& table)
{
    std::vector<int> inverse;
    csv::HugePages::Reserve(inverse, m_order.size());
    inverse.resize(m_order.size());
    // Order {2, 0, 1} gives the inverse {1, 2, 0}.
    for (std::size_t i = 0; i < m_order.size(); ++i)
        inverse[static_cast<std::size_t>(m_order[i])] = static_cast<int>(i);
    table.ReorderRows(m_first, inverse);
}

} // namespace quillon::grid
