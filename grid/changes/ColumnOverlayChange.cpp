/*
 * Keeps the texts and patches that are out of the table and exchanges them with it on each Redo or
 * Undo, next to a journal record built beforehand.
 */
#include "grid/changes/ColumnOverlayChange.h"

#include "grid/model/GridTable.h"
#include "grid/model/RecordBytes.h"

namespace quillon::grid {

TColumnOverlayChange::TColumnOverlayChange(TCellRange bounds, std::vector<TCellPosition> heldCells,
                                           csv::TCSVRow heldTexts, std::vector<TColumnPatch> patches,
                                           std::size_t heldBefore, std::string record)
    : m_bounds(bounds), m_heldCells(std::move(heldCells)), m_heldTexts(std::move(heldTexts)),
      m_patches(std::move(patches)), m_heldBefore(heldBefore), m_record(std::move(record))
{
    // HeldBytes counts the record's capacity, so spare room would be charged to this change for as
    // long as it lives.
    m_record.shrink_to_fit();
}

void TColumnOverlayChange::Redo(TGridTable& table)
{
    table.SwapColumnPatches(m_bounds, m_heldCells, m_heldTexts, m_patches, m_heldBefore);
}

bool TColumnOverlayChange::Encode(TRecordWriter& out, bool undo) const
{
    // Refuses before writing a byte, so `out` is left untouched.
    if (undo || m_record.empty())
        return false;
    out.PutBytes(m_record.data(), m_record.size());
    return true;
}

std::size_t TColumnOverlayChange::HeldBytes() const
{
    std::size_t bytes = sizeof(*this) + m_heldCells.capacity() * sizeof(TCellPosition) + m_heldTexts.HeapBytes()
        + m_patches.capacity() * sizeof(TColumnPatch) + m_record.capacity();
    // The sum above covers only the patch objects; what each one has on the heap is added here.
    for (const TColumnPatch& patch : m_patches)
        bytes += patch.Patch.HeapBytes();
    return bytes;
}

} // namespace quillon::grid
