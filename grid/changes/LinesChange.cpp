/*
 * Puts rows or columns into the table or takes them out, with insertion and removal as mirror
 * images: the Redo of one does the work of the other's Undo. PutIn moves the held lines into the
 * table and TakeOut moves lines back into the change. A removal starts with nothing held, so it
 * must be redone before it can be undone. Encoding a put-in reads the held lines, so it has to
 * happen before PutIn gives them away.
 */
#include "grid/changes/LinesChange.h"

#include <algorithm>

#include "grid/changes/ChangeCode.h"
#include "grid/model/GridTable.h"
#include "grid/model/RecordBytes.h"

namespace quillon::grid {

TLinesChange::TLinesChange(TAxis axis, int index, int count, bool insertion)
    : m_axis(axis), m_index(index), m_count(count), m_insertion(insertion)
{
}

std::unique_ptr<TLinesChange> TLinesChange::Insertion(TAxis axis, int index, int count)
{
    std::unique_ptr<TLinesChange> change(new TLinesChange(axis, index, count, true));
    // New columns need no such setup: m_cells stays empty, which EncodePutIn records as
    // EmptyLines.
    if (axis == TAxis::Rows) {
        // New rows hold no cells: the cells a row lacks read as empty.
        change->m_rows.Rows.resize(static_cast<std::size_t>(count));
        change->m_heldBytes = change->m_rows.HeapBytes();
    }
    return change;
}

std::unique_ptr<TLinesChange> TLinesChange::InsertionOf(int index, std::vector<csv::TCSVRow> rows)
{
    // Counted first, because the move below takes the rows out of `rows`.
    const int count = static_cast<int>(rows.size());
    std::unique_ptr<TLinesChange> change(new TLinesChange(TAxis::Rows, index, count, true));
    change->m_rows.Rows = std::move(rows);
    change->m_heldBytes = change->m_rows.HeapBytes();
    return change;
}

std::unique_ptr<TLinesChange> TLinesChange::InsertionOf(int index, int count, TColumnSpan cells)
{
    std::unique_ptr<TLinesChange> change(new TLinesChange(TAxis::Columns, index, count, true));
    change->m_cells = std::move(cells);
    change->m_heldBytes = change->m_cells.HeapBytes();
    return change;
}

std::unique_ptr<TLinesChange> TLinesChange::Removal(TAxis axis, int first, int count)
{
    return std::unique_ptr<TLinesChange>(new TLinesChange(axis, first, count, false));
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

bool TLinesChange::Encode(TRecordWriter& out, bool undo) const
{
    // Lines go in when an insertion is made (true, false) or a removal is undone (false, true);
    // the other two pairs take lines out.
    if (m_insertion != undo)
        return EncodePutIn(out);
    out.Put(TChangeCode::RemoveLines);
    out.Put(m_axis);
    out.Put<std::int32_t>(m_index);
    out.Put<std::int32_t>(m_count);
    return true;
}

bool TLinesChange::EncodePutIn(TRecordWriter& out) const
{
    // Places name rows of the table's file, and file columns its columns: neither is known
    // to a table read again from a file saved since.
    if (!m_rows.Places.empty()
        || std::any_of(m_cells.FileColumns.begin(), m_cells.FileColumns.end(), [](int col) { return col >= 0; }))
        return false;
    const bool rows = m_axis == TAxis::Rows;
    // Three rows of width 0 become EmptyLines with a count of 3, but a single row with a cell
    // makes the whole block RowsOf.
    const bool empty = rows ? std::all_of(m_rows.Rows.begin(), m_rows.Rows.end(), [](const csv::TCSVRow& row) { return row.Width() == 0; })
                            : m_cells.Cells.Width() == 0;
    if (empty) {
        out.Put(TChangeCode::EmptyLines);
        out.Put(m_axis);
        out.Put<std::int32_t>(m_index);
        out.Put<std::int32_t>(m_count);
    } else if (rows) {
        out.Put(TChangeCode::RowsOf);
        out.Put<std::int32_t>(m_index);
        out.Put<std::uint64_t>(m_rows.Rows.size());
        for (const csv::TCSVRow& row : m_rows.Rows)
            out.PutRow(row);
    } else {
        out.Put(TChangeCode::ColumnsOf);
        out.Put<std::int32_t>(m_index);
        out.Put<std::int32_t>(m_count);
        out.PutRow(m_cells.Cells);
    }
    return true;
}

void TLinesChange::PutIn(TGridTable& table)
{
    if (m_axis == TAxis::Rows) {
        table.PutRows(m_index, std::move(m_rows), m_headerTaken);
        // A moved-from value has no promised contents, so it is reset to empty, in step with the
        // zero m_heldBytes below.
        m_rows = {};
    } else {
        table.PutColumns(m_index, m_count, std::move(m_cells));
        m_cells = {};
    }
    m_heldBytes = 0;
}

// For a removal in a table with one fixed row, index 0 sets m_headerTaken and index 1 does not.
// The flag is kept in the change because PutIn hands it to PutRows when the rows return.
void TLinesChange::TakeOut(TGridTable& table)
{
    if (m_axis == TAxis::Rows) {
        // A removal takes a header row in its span along; taking back an insertion leaves the
        // header as it is.
        m_headerTaken = !m_insertion && m_index < table.FixedRows();
        m_rows = table.TakeRows(m_index, m_count, m_headerTaken);
        m_heldBytes = m_rows.HeapBytes();
    } else {
        m_cells = table.TakeColumns(m_index, m_count);
        m_heldBytes = m_cells.HeapBytes();
    }
}

} // namespace quillon::grid
