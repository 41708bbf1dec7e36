#include "grid/changes/MoveLinesChange.h"

#include "grid/model/GridTable.h"

namespace quillon::grid {

void TMoveLinesChange::Shift(TGridTable& table, int first, int to)
{
    if (m_axis == TAxis::Rows)
        table.ShiftRows(first, m_count, to);
    else
        table.ShiftColumns(first, m_count, to);
}

void TMoveLinesChange::Redo(TGridTable& table)
{
    Shift(table, m_first, m_to);
}

void TMoveLinesChange::Undo(TGridTable& table)
{
    Shift(table, m_to, m_first);
}

} // namespace quillon::grid
