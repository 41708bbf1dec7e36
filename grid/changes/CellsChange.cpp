#include "grid/changes/CellsChange.h"

#include "grid/changes/ChangeCode.h"
#include "grid/model/GridTable.h"
#include "grid/model/RecordBytes.h"

namespace quillon::grid {

void TCellsChange::Redo(TGridTable& table)
{
    table.SwapCells(m_range, m_texts);
}

// An exchange: either way, the texts it holds are the ones it is about to write.
bool TCellsChange::Encode(TRecordWriter& out, bool /*undo*/) const
{
    out.Put(TChangeCode::CellsInRect);
    out.PutRange(m_range);
    out.PutRow(m_texts);
    return true;
}

void TCellListChange::Redo(TGridTable& table)
{
    table.SwapCellList(m_cells, m_texts);
}

bool TCellListChange::Encode(TRecordWriter& out, bool /*undo*/) const
{
    EncodeList(out, m_cells, m_texts);
    return true;
}

void TCellListChange::EncodeList(TRecordWriter& out, const std::vector<TCellPosition>& cells, const csv::TCSVRow& texts)
{
    out.Put(TChangeCode::CellList);
    out.Put<std::uint64_t>(cells.size());
    for (const TCellPosition& cell : cells) {
        out.Put<std::int32_t>(cell.Col);
        out.Put<std::int32_t>(cell.Row);
    }
    out.PutRow(texts);
}

} // namespace quillon::grid
