/*
 * Serves cells at random positions over rows read forward, keeping just the current row and its
 * index, which const reads move.
 */
#include "grid/StreamedTable.h"

#include "csv/TableLimits.h"
#include "grid/GridMessages.h"

namespace quillon::grid {

TStreamedTable::TStreamedTable(TFileRows& rows) : m_rows(rows)
{
    const TRowsMeasure measure = rows.Measure();
    const std::uint64_t limit = csv::TTableLimits::InForce().Rows;
    if (measure.Rows > limit)
        throw EGridError(GridMessages::TooManyRows(rows.FileName(), measure.Rows, limit));
    m_rowCount = static_cast<int>(measure.Rows);
    m_colCount = measure.Widest;
}

void TStreamedTable::GoTo(int row) const
{
    // With m_at at 5, a call for row 2 restarts and reads three rows, while one for row 5 reads
    // nothing.
    if (row < m_at) {
        m_rows.Restart();
        m_at = -1;
    }
    while (m_at < row) {
        m_current = m_rows.Next();
        // Measure counted this row, so running out before it means the file is no longer the same.
        if (m_current == nullptr)
            throw EGridError(GridMessages::FileChangedWhileRead(m_rows.FileName()));
        ++m_at;
    }
}

std::string_view TStreamedTable::Cells(int col, int row) const
{
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount)
        throw EGridError(GridMessages::CellIndexOutOfRange(col, row));
    GoTo(row);
    return m_current->TextView(col);
}

} // namespace quillon::grid
