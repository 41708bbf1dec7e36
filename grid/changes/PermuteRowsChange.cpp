/*
 * Applies one stored order in both directions, gathering rows to redo and scattering them to undo.
 * An inverse order is built just for the record of an undo, because a record is replayed forwards.
 */
#include "grid/changes/PermuteRowsChange.h"

#include "csv/HugePages.h"
#include "grid/changes/ChangeCode.h"
#include "grid/model/GridTable.h"
#include "grid/model/RecordBytes.h"

namespace quillon::grid {

std::vector<int> TPermuteRowsChange::Inverse() const
{
    const std::vector<int>& order = *m_order;
    std::vector<int> inverse;
    csv::HugePages::Reserve(inverse, order.size());
    inverse.resize(order.size());
    // order[i] is the row that place i receives, so the order 2, 0, 1 has the inverse 1, 2, 0.
    for (std::size_t i = 0; i < order.size(); ++i)
        inverse[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    return inverse;
}

void TPermuteRowsChange::Redo(TGridTable& table)
{
    table.ReorderRows(m_first, *m_order, TReorder::Gather);
}

void TPermuteRowsChange::Undo(TGridTable& table)
{
    // Each row goes back to the place it came from: no inverse order is made for it.
    table.ReorderRows(m_first, *m_order, TReorder::Scatter);
}

bool TPermuteRowsChange::Encode(TRecordWriter& out, bool undo) const
{
    out.Put(TChangeCode::PermuteRows);
    out.Put<std::int32_t>(m_first);
    out.Put<std::uint64_t>(m_order->size());
    if (undo) {
        // The inverse dies with this block, so its bytes go into the record itself.
        const std::vector<int> inverse = Inverse();
        out.Reserve(inverse.size() * sizeof(int));
        out.PutBytes(inverse.data(), inverse.size() * sizeof(int));
    } else {
        out.PutSharedTail(m_order, m_order->data(), m_order->size() * sizeof(int));
    }
    return true;
}

} // namespace quillon::grid
