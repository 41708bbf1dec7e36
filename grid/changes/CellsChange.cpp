/*
 * Makes both kinds of cell change by swapping the held texts with the table's.
 */
#include "grid/changes/CellsChange.h"

#include "grid/model/GridTable.h"

namespace quillon::grid {

void TCellsChange::Redo(TGridTable& table)
{
    table.SwapCells(m_range, m_texts);
}

void TCellListChange::Redo(TGridTable& table)
{
    table.SwapCellList(m_cells, m_texts);
}

} // namespace quillon::grid
