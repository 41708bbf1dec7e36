#pragma once

#include <memory>
#include <vector>

#include "csv/CSVRow.h"
#include "grid/Axis.h"
#include "grid/TableChange.h"

namespace quillon::grid {

// Puts a span of lines into the table or takes it out. While the lines are out of the
// table the change holds them: rows moved whole, columns as one block of cells, row by row.
// Header rows that leave with the span lower FixedRows, and come back with it.
class TLinesChange final : public TTableChange {
public:
    // `count` empty lines before `index`; rows are `colCount` cells wide.
    [[nodiscard]] static std::unique_ptr<TLinesChange> Insertion(TAxis axis, int index, int count, int colCount,
                                                                 int fixedRows);
    // Lines first .. first + count - 1, of a table with `fixedRows` header rows.
    [[nodiscard]] static std::unique_ptr<TLinesChange> Removal(TAxis axis, int first, int count, int fixedRows);

    void Redo(TGridTable& table) override;
    void Undo(TGridTable& table) override;
    [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + m_heldBytes; }
    [[nodiscard]] bool ChangesColumns() const override { return m_axis == TAxis::Columns; }

private:
    TLinesChange(TAxis axis, int index, int count, bool insertion, int fixedIn, int fixedOut);
    void PutIn(TGridTable& table);
    void TakeOut(TGridTable& table);

    TAxis m_axis;
    int m_index;
    int m_count;
    bool m_insertion;
    int m_fixedIn;  // FixedRows while the lines are in the table
    int m_fixedOut; // and while they are out
    std::vector<csv::TCSVRow> m_rows;
    csv::TCSVRow m_cells; // columns: the span's cells of every row; empty: empty cells
    std::size_t m_heldBytes = 0;
};

} // namespace quillon::grid
