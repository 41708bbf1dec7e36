/*
 * Redoes a change by passing its range and texts to SwapCells.
 */
#include "grid/CellsChange.h"

#include "grid/GridTable.h"

namespace quillon::grid {

void TCellsChange::Redo(TGridTable& table)
{
    table.SwapCells(m_range, m_texts);
}

} // namespace quillon::grid
