#include "grid/changes/ReplaceTableChange.h"

#include "grid/changes/ChangeCode.h"
#include "grid/model/GridTable.h"
#include "grid/model/RecordBytes.h"

namespace quillon::grid {

TReplaceTableChange::TReplaceTableChange(TTableContent content)
    : m_content(std::move(content)), m_heldBytes(m_content.Rows.MemoryBytes())
{
}

void TReplaceTableChange::Redo(TGridTable& table)
{
    table.SwapContent(m_content);
    m_heldBytes = m_content.Rows.MemoryBytes();
}

// A table left in its file is not written down row by row: its rows are the file's.
bool TReplaceTableChange::Encode(TRecordWriter& out, bool /*undo*/) const
{
    const csv::TRowList* rows = m_content.Rows.InMemory();
    if (rows == nullptr)
        return false;
    out.Put(TChangeCode::ReplaceTable);
    out.Put<std::int32_t>(m_content.ColCount);
    out.PutFormat(m_content.Format);
    out.Put<std::uint64_t>(rows->size());
    for (const csv::TCSVRow& row : *rows)
        out.PutRow(row);
    return true;
}

} // namespace quillon::grid
