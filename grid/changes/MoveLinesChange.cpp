/*
 * Makes, takes back and records a move through one table call, with the two ends exchanged for the
 * way back.
 */
#include "grid/changes/MoveLinesChange.h"

#include "grid/changes/ChangeCode.h"
#include "grid/model/GridTable.h"
#include "grid/model/RecordBytes.h"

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

// An undo is recorded as a plain move with the ends swapped: 2 rows moved from 5 to 1 give a move
// from 1 to 5.
bool TMoveLinesChange::Encode(TRecordWriter& out, bool undo) const
{
    out.Put(TChangeCode::MoveLines);
    out.Put(m_axis);
    out.Put<std::int32_t>(undo ? m_to : m_first);
    out.Put<std::int32_t>(m_count);
    out.Put<std::int32_t>(undo ? m_first : m_to);
    return true;
}

} // namespace quillon::grid
