#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "csv/CSVRow.h"
#include "grid/ondisk/ColumnOverlay.h"
#include "grid/model/CellRange.h"
#include "grid/model/TableChange.h"

namespace quillon::grid {

// Writes texts into cells of a table left in its file without copying its rows into memory:
// the cells of rows read from the file go into their columns' overlays, those of rows held
// in memory into the rows. Like TCellsChange it holds what is not in the table (for the
// overlays, what they showed over the rows they cover: undoing a clear of a whole column is
// one run that reads the file again), and making it and taking it back are the same
// exchange.
class TColumnOverlayChange final : public TTableChange {
public:
    // `heldBefore`: the rows the table held in memory when the change was built; `record`:
    // the operation that makes it, for the journal.
    TColumnOverlayChange(TCellRange bounds, std::vector<TCellPosition> heldCells, csv::TCSVRow heldTexts,
                         std::vector<TColumnPatch> patches, std::size_t heldBefore, std::string record);

    void Redo(TGridTable& table) override;
    void Undo(TGridTable& table) override { Redo(table); }
    // Only the making: what the overlays showed before is told by file rows, which no
    // operation of the table names.
    [[nodiscard]] bool Encode(TRecordWriter& out, bool undo) const override;
    [[nodiscard]] std::size_t HeldBytes() const override;

private:
    TCellRange m_bounds;
    std::vector<TCellPosition> m_heldCells;
    csv::TCSVRow m_heldTexts;
    std::vector<TColumnPatch> m_patches;
    std::size_t m_heldBefore;
    std::string m_record;
};

} // namespace quillon::grid
