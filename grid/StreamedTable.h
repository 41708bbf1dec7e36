#pragma once

#include <string_view>

#include "csv/CSVRow.h"
#include "grid/FileRows.h"
#include "grid/model/ReadOnlyTable.h"

namespace quillon::grid {

// A file's rows as a table the writers read, without holding them: a first pass counts the
// rows and finds the widest (the table's columns, as a load evens the rows out); then the
// cells are read where the rows come in the file. A writer that goes through the rows in
// order reads the file once more; one that goes back (a column at a time) reads it again from
// the start each time. Rows past the table's limits are refused as a load refuses them.
class TStreamedTable final : public IReadOnlyTable {
public:
    explicit TStreamedTable(TFileRows& rows);

    [[nodiscard]] int ColCount() const override { return m_colCount; }
    [[nodiscard]] int RowCount() const override { return m_rowCount; }
    [[nodiscard]] int FixedRows() const override { return 0; }
    [[nodiscard]] std::string_view Cells(int col, int row) const override;

private:
    // Makes `row` the current one, reading on to it, or from the start for an earlier one.
    void GoTo(int row) const;

    TFileRows& m_rows;
    int m_colCount = 0;
    int m_rowCount = 0;
    mutable int m_at = -1; // the row m_current is
    mutable const csv::TCSVRow* m_current = nullptr;
};

} // namespace quillon::grid
