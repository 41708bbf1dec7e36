#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "csv/CSVRow.h"
#include "grid/files/FileRows.h"
#include "grid/model/ReadOnlyTable.h"

namespace quillon::grid {

// A file's rows as a table the writers read, without holding them: a first pass counts the
// rows and finds the widest (the table's columns, as a load evens the rows out); then the
// cells are read where the rows come in the file. A writer that goes through the rows in
// order reads the file once more. One that goes back to an earlier row reads the file again
// from its start; going back for a later column, it keeps the columns to the right of that
// one, as many as fit in CachedBytes (the first pass measured them), so that a writer going a
// column at a time reads the file a few times, not once a column. Rows past the table's
// limits are refused as a load refuses them.
class TStreamedTable final : public IReadOnlyTable {
public:
    explicit TStreamedTable(TFileRows& rows);

    [[nodiscard]] int ColCount() const override { return m_colCount; }
    [[nodiscard]] int RowCount() const override { return m_rowCount; }
    [[nodiscard]] int FixedRows() const override { return 0; }
    [[nodiscard]] std::string_view Cells(int col, int row) const override;

    // The most bytes of kept columns: their texts and where each cell ends.
    static constexpr std::size_t CachedBytes = std::size_t{64} << 20;

private:
    // One kept column: every row's cell, one after another.
    struct TColumn {
        std::string Text;
        std::vector<std::uint64_t> Ends;
    };

    // Makes `row` the current one, reading on to it, or from the start for an earlier one.
    void GoTo(int row, int col) const;
    // Keeps the current row's cells of the columns being kept.
    void KeepCells() const;
    // Makes room for the columns after `col` that fit in CachedBytes, to be kept on the next pass.
    void PlanKeeping(int col) const;
    [[nodiscard]] bool IsKept(int col) const
    {
        return col >= m_keptFirst && col < m_keptFirst + static_cast<int>(m_kept.size());
    }

    TFileRows& m_rows;
    int m_colCount = 0;
    int m_rowCount = 0;
    std::vector<std::uint64_t> m_columnBytes;
    mutable int m_at = -1; // the row m_current is
    mutable const csv::TCSVRow* m_current = nullptr;
    // The kept columns m_keptFirst onwards: whole once a pass has read every row.
    mutable int m_keptFirst = 0;
    mutable std::vector<TColumn> m_kept;
    mutable bool m_keptWhole = false;
};

} // namespace quillon::grid
