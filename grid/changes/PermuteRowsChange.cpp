#include "grid/changes/PermuteRowsChange.h"

#include "csv/HugePages.h"
#include "grid/changes/ChangeCode.h"
#include "grid/model/GridTable.h"
#include "grid/model/RecordBytes.h"

namespace quillon::grid {

std::vector<int> TPermuteRowsChange::Inverse() const
{
    std::vector<int> inverse;
    csv::HugePages::Reserve(inverse, m_order.size());
    inverse.resize(m_order.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        inverse[static_cast<std::size_t>(m_order[i])] = static_cast<int>(i);
    return inverse;
}

void TPermuteRowsChange::Redo(TGridTable& table)
{
    table.ReorderRows(m_first, m_order);
}

void TPermuteRowsChange::Undo(TGridTable& table)
{
    table.ReorderRows(m_first, Inverse());
}

bool TPermuteRowsChange::Encode(TRecordWriter& out, bool undo) const
{
    out.Reserve(16 + m_order.size() * sizeof(int));
    out.Put(TChangeCode::PermuteRows);
    out.Put<std::int32_t>(m_first);
    out.Put<std::uint64_t>(m_order.size());
    if (undo) {
        const std::vector<int> inverse = Inverse();
        out.PutBytes(inverse.data(), inverse.size() * sizeof(int));
    } else {
        out.PutBytes(m_order.data(), m_order.size() * sizeof(int));
    }
    return true;
}

} // namespace quillon::grid
