/*
 * Serves cells at any column and row from rows that can only be read forwards. Cells checks the
 * indexes, answers from the kept columns once they are whole, and otherwise has GoTo read on to
 * the row. When GoTo has to start over for a later column, PlanKeeping picks the columns that
 * KeepCells fills on the way down. The const methods change the reading position and the kept
 * columns, so calls on one object must not overlap.
 */
#include "grid/files/StreamedTable.h"

#include "csv/TableLimits.h"
#include "grid/base/GridMessages.h"

namespace quillon::grid {

TStreamedTable::TStreamedTable(TFileRows& rows) : m_rows(rows)
{
    const TRowsMeasure measure = rows.Measure();
    const std::uint64_t limit = csv::TTableLimits::InForce().Rows;
    if (measure.Rows > limit)
        throw EGridError(GridMessages::TooManyRows(rows.FileName(), measure.Rows, limit));
    m_rowCount = static_cast<int>(measure.Rows);
    m_colCount = measure.Widest;
    m_columnBytes = measure.ColumnBytes;
}

void TStreamedTable::PlanKeeping(int col) const
{
    m_kept.clear();
    m_keptFirst = col + 1;
    m_keptWhole = false;
    // Each kept column costs eight bytes a row on top of its text: at 1,000,000 rows that is
    // 8,000,000 bytes, so eight empty columns fit in CachedBytes and a ninth does not.
    const std::uint64_t endsBytes = static_cast<std::uint64_t>(m_rowCount) * sizeof(std::uint64_t);
    std::uint64_t planned = 0;
    for (int next = col + 1; next < m_colCount; ++next) {
        const std::uint64_t bytes = m_columnBytes[static_cast<std::size_t>(next)] + endsBytes;
        // Stops instead of skipping to a narrower column: kept columns must be adjacent, as IsKept
        // and Cells find them by their distance from m_keptFirst.
        if (planned + bytes > CachedBytes)
            break;
        planned += bytes;
        TColumn& column = m_kept.emplace_back();
        column.Text.reserve(static_cast<std::size_t>(m_columnBytes[static_cast<std::size_t>(next)]));
        column.Ends.reserve(static_cast<std::size_t>(m_rowCount));
    }
}

void TStreamedTable::GoTo(int row, int col) const
{
    if (row < m_at) {
        // Back to the start. A writer that comes back for a later column goes a column at a
        // time: the columns after this one are kept on the way. One that starts over at the
        // first column reads row by row again.
        m_rows.Restart();
        m_at = -1;
        if (col > 0)
            PlanKeeping(col);
        else
            m_kept.clear();
    }
    while (m_at < row) {
        m_current = m_rows.Next();
        if (m_current == nullptr)
            throw EGridError(GridMessages::FileChangedWhileRead(m_rows.FileName()));
        ++m_at;
        if (!m_kept.empty() && !m_keptWhole)
            KeepCells();
    }
    // Ends has an entry for every row only after the last one is read; until then Cells must not
    // use the kept columns.
    if (m_at == m_rowCount - 1 && !m_kept.empty())
        m_keptWhole = true;
}

void TStreamedTable::KeepCells() const
{
    for (std::size_t i = 0; i < m_kept.size(); ++i) {
        TColumn& column = m_kept[i];
        column.Text.append(m_current->TextView(m_keptFirst + static_cast<int>(i)));
        column.Ends.push_back(column.Text.size());
    }
}

std::string_view TStreamedTable::Cells(int col, int row) const
{
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount)
        throw EGridError(GridMessages::CellIndexOutOfRange(col, row));
    if (m_keptWhole && IsKept(col)) {
        const TColumn& column = m_kept[static_cast<std::size_t>(col - m_keptFirst)];
        // Cells "ab", "" and "c" are kept as "abc" with ends 2, 2, 3, so row 1 is empty and row 2
        // is the byte at 2.
        const std::uint64_t begin = row == 0 ? 0 : column.Ends[static_cast<std::size_t>(row - 1)];
        return std::string_view(column.Text).substr(begin, column.Ends[static_cast<std::size_t>(row)] - begin);
    }
    GoTo(row, col);
    return m_current->TextView(col);
}

} // namespace quillon::grid
