#include "grid/changes/ReplaceTableChange.h"

#include "grid/model/GridTable.h"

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

} // namespace quillon::grid
