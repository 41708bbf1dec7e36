/*
 * Carries out the insertion or removal of a span of lines as a step that can be undone and redone.
 * Both kinds share PutIn and TakeOut, with Redo and Undo choosing opposite ones. The calls must
 * alternate, starting with Redo, because PutIn hands over the held lines and only TakeOut fetches
 * them again.
 */
#include "grid/LinesChange.h"

#include <algorithm>

#include "grid/GridTable.h"

namespace quillon::grid {

TLinesChange::TLinesChange(TAxis axis, int index, int count, bool insertion, int fixedIn, int fixedOut)
    : m_axis(axis), m_index(index), m_count(count), m_insertion(insertion), m_fixedIn(fixedIn), m_fixedOut(fixedOut)
{
}

std::unique_ptr<TLinesChange> TLinesChange::Insertion(TAxis axis, int index, int count, int colCount, int fixedRows)
{
    std::unique_ptr<TLinesChange> change(new TLinesChange(axis, index, count, true, fixedRows, fixedRows));
    if (axis == TAxis::Rows) {
        csv::TCSVRow empty;
        empty.InsertEmptyCells(0, colCount);
        change->m_rows.assign(static_cast<std::size_t>(count), empty);
        change->m_heldBytes = csv::RowsMemoryBytes(change->m_rows);
    }
    return change;
}

std::unique_ptr<TLinesChange> TLinesChange::Removal(TAxis axis, int first, int count, int fixedRows)
{
    // Header rows inside the span leave with it.
    const int headerRowsTaken = axis == TAxis::Rows ? std::clamp(fixedRows - first, 0, count) : 0;
    // With 2 header rows, removing 3 rows from row 1 takes one header row, so FixedRows is 1 while
    // they are out.
    return std::unique_ptr<TLinesChange>(
        new TLinesChange(axis, first, count, false, fixedRows, fixedRows - headerRowsTaken));
}

void TLinesChange::Redo(TGridTable& table)
{
    if (m_insertion)
        PutIn(table);
    else
        TakeOut(table);
}

void TLinesChange::Undo(TGridTable& table)
{
    if (m_insertion)
        TakeOut(table);
    else
        PutIn(table);
}

void TLinesChange::PutIn(TGridTable& table)
{
    if (m_axis == TAxis::Rows) {
        table.PutRows(m_index, std::move(m_rows), m_fixedIn);
        // A moved-from vector has no specified content, so it is emptied explicitly to match the
        // zero m_heldBytes.
        m_rows = {};
    } else {
        table.PutColumns(m_index, m_count, std::move(m_cells));
        m_cells = {};
    }
    m_heldBytes = 0;
}

void TLinesChange::TakeOut(TGridTable& table)
{
    if (m_axis == TAxis::Rows) {
        m_rows = table.TakeRows(m_index, m_count, m_fixedOut);
        m_heldBytes = csv::RowsMemoryBytes(m_rows);
    } else {
        m_cells = table.TakeColumns(m_index, m_count);
        m_heldBytes = m_cells.HeapBytes();
    }
}

} // namespace quillon::grid
