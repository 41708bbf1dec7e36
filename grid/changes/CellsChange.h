#pragma once

#include "csv/CSVRow.h"
#include <vector>

#include "grid/model/CellRange.h"
#include "grid/model/TableChange.h"

namespace quillon::grid {

// Writes texts into a rectangle of cells. The change holds the texts that are not in the
// table (row by row): the new ones before it is made, the old ones after. Making it and
// taking it back are the same exchange.
class TCellsChange final : public TTableChange {
public:
    TCellsChange(TCellRange range, csv::TCSVRow texts) : m_range(range), m_texts(std::move(texts)) {}

    void Redo(TGridTable& table) override;
    void Undo(TGridTable& table) override { Redo(table); }
    [[nodiscard]] bool Encode(TRecordWriter& out, bool undo) const override;
    [[nodiscard]] std::size_t HeldBytes() const override { return sizeof(*this) + m_texts.HeapBytes(); }

private:
    TCellRange m_range;
    csv::TCSVRow m_texts;
};

// Writes texts into scattered cells (a Replace all): texts[i] into cells[i]. Like
// TCellsChange, it holds the texts that are not in the table.
class TCellListChange final : public TTableChange {
public:
    TCellListChange(std::vector<TCellPosition> cells, csv::TCSVRow texts)
        : m_cells(std::move(cells)), m_texts(std::move(texts))
    {
    }

    void Redo(TGridTable& table) override;
    void Undo(TGridTable& table) override { Redo(table); }
    [[nodiscard]] bool Encode(TRecordWriter& out, bool undo) const override;
    // The record of writing `texts` into `cells`.
    static void EncodeList(TRecordWriter& out, const std::vector<TCellPosition>& cells, const csv::TCSVRow& texts);
    [[nodiscard]] std::size_t HeldBytes() const override
    {
        return sizeof(*this) + m_cells.capacity() * sizeof(TCellPosition) + m_texts.HeapBytes();
    }

private:
    std::vector<TCellPosition> m_cells;
    csv::TCSVRow m_texts;
};

} // namespace quillon::grid
