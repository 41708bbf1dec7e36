/*
 * Exchanges the table's content with the held one, so one operation serves both redo and undo.
 */
#include "grid/ReplaceTableChange.h"

#include "grid/GridTable.h"

namespace quillon::grid {

void TReplaceTableChange::Redo(TGridTable& table)
{
    table.SwapContent(m_content);
}

std::size_t TReplaceTableChange::HeldBytes() const
{
    return sizeof(*this) + csv::RowsMemoryBytes(m_content.Rows);
}

} // namespace quillon::grid
