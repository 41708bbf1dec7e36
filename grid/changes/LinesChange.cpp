#include "grid/changes/LinesChange.h"

#include "grid/model/GridTable.h"

namespace quillon::grid {

TLinesChange::TLinesChange(TAxis axis, int index, int count, bool insertion)
    : m_axis(axis), m_index(index), m_count(count), m_insertion(insertion)
{
}

std::unique_ptr<TLinesChange> TLinesChange::Insertion(TAxis axis, int index, int count)
{
    std::unique_ptr<TLinesChange> change(new TLinesChange(axis, index, count, true));
    if (axis == TAxis::Rows) {
        // New rows hold no cells: the cells a row lacks read as empty.
        change->m_rows.Rows.resize(static_cast<std::size_t>(count));
        change->m_heldBytes = change->m_rows.HeapBytes();
    }
    return change;
}

std::unique_ptr<TLinesChange> TLinesChange::InsertionOf(int index, std::vector<csv::TCSVRow> rows)
{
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

void TLinesChange::PutIn(TGridTable& table)
{
    if (m_axis == TAxis::Rows) {
        table.PutRows(m_index, std::move(m_rows), m_headerTaken);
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
