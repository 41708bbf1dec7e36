#pragma once

#include <memory>
#include <vector>

#include "csv/CSVRow.h"
#include "grid/ondisk/RowStore.h"
#include "grid/model/Axis.h"
#include "grid/model/TableChange.h"

namespace quillon::grid {

// Puts a span of lines into the table or takes it out. While the lines are out of the
// table the change holds them: rows moved whole, columns as one block of cells, row by row.
// A removed header row takes the header setting along (FixedRows drops) and shows as the
// header again when it comes back; otherwise the change leaves the setting as the user has it.
class TLinesChange final : public TTableChange {
public:
    // `count` empty lines before `index`.
    [[nodiscard]] static std::unique_ptr<TLinesChange> Insertion(TAxis axis, int index, int count);
    // The rows `rows` before row `index`.
    [[nodiscard]] static std::unique_ptr<TLinesChange> InsertionOf(int index, std::vector<csv::TCSVRow> rows);
    // `count` columns before column `index`, their cells given row by row in `cells`.
    [[nodiscard]] static std::unique_ptr<TLinesChange> InsertionOf(int index, int count, TColumnSpan cells);
    // Lines first .. first + count - 1.
    [[nodiscard]] static std::unique_ptr<TLinesChange> Removal(TAxis axis, int first, int count);

    void Redo(TGridTable& table) override;
    void Undo(TGridTable& table) override;
    [[nodiscard]] bool Encode(TRecordWriter& out, bool undo) const override;
    [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + m_heldBytes; }
    [[nodiscard]] bool ChangesColumns() const override { return m_axis == TAxis::Columns; }

private:
    TLinesChange(TAxis axis, int index, int count, bool insertion);
    [[nodiscard]] bool EncodePutIn(TRecordWriter& out) const;
    void PutIn(TGridTable& table);
    void TakeOut(TGridTable& table);

    TAxis m_axis;
    int m_index;
    int m_count;
    bool m_insertion;
    bool m_headerTaken = false; // a removal's header row, out of the table with the span
    TRowSpan m_rows;
    TColumnSpan m_cells; // columns: the span's cells of every row held; empty: empty cells
    std::size_t m_heldBytes = 0;
};

} // namespace quillon::grid
