#include "grid/changes/StepSize.h"

#include <algorithm>
#include <cstdint>

#include "grid/files/MemoryEstimate.h"
#include "grid/model/RowWalk.h"

namespace quillon::grid {

namespace {

// A text taken out of a cell keeps its bytes and the end offset that packs it.
constexpr std::size_t CellEndBytes = sizeof(std::uint32_t);

// Calls `visit(row)` for the rows first .. last of the table, read ahead for a table left in
// its file.
template <typename Visit>
void ForRows(const TRowStore& rows, int first, int last, Visit visit)
{
    if (first > last || first >= static_cast<int>(rows.size()))
        return;
    WalkRows(rows, static_cast<std::size_t>(first), [&](std::size_t row, const csv::TCSVRow& cells) {
        if (row > static_cast<std::size_t>(last))
            return false;
        visit(cells);
        return true;
    });
}

std::size_t RowsBytes(const TRowStore& rows, const TLineSpan& span)
{
    if (rows.OnFile())
        return static_cast<std::size_t>(span.Count) * sizeof(std::uint32_t);
    std::size_t bytes = static_cast<std::size_t>(span.Count) * sizeof(csv::TCSVRow);
    ForRows(rows, span.First, span.First + span.Count - 1, [&](const csv::TCSVRow& row) { bytes += row.HeapBytes(); });
    return bytes;
}

std::size_t ColumnsBytes(const TRowStore& rows, const TLineSpan& span)
{
    const csv::TRowList& held = rows.Held();
    std::size_t bytes = held.size() * static_cast<std::size_t>(span.Count) * CellEndBytes;
    for (const csv::TCSVRow& row : held)
        bytes += row.SpanBytes(span.First, span.Count);
    if (rows.OnFile())
        bytes += static_cast<std::size_t>(span.Count) * sizeof(int);
    return bytes;
}

} // namespace

TStepSize LinesRemovalSize(const TGridTable& table, TAxis axis, const std::vector<TLineSpan>& spans)
{
    TStepSize size{0, table.RowCount()};
    for (const TLineSpan& span : spans) {
        if (axis == TAxis::Rows) {
            size.HeldBytes += RowsBytes(table.Rows(), span);
            size.RowCountAfter -= span.Count;
        } else {
            size.HeldBytes += ColumnsBytes(table.Rows(), span);
        }
    }
    return size;
}

TStepSize CellsWriteSize(const TGridTable& table, const std::vector<TCellRange>& ranges, int rowCountAfter,
                         std::optional<std::size_t> pastedBytes)
{
    TStepSize size{0, rowCountAfter};
    for (const TCellRange& range : ranges) {
        // A table left in its file keeps what its rows showed in overlays: no row is read to
        // count it.
        if (table.Rows().OnFile()) {
            size.HeldBytes += table.OverlayWriteSize(range, pastedBytes.value_or(0), !pastedBytes).Held;
            continue;
        }
        const int width = range.Right - range.Left + 1;
        size.HeldBytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(range.Bottom - range.Top + 1)
            * CellEndBytes;
        ForRows(table.Rows(), range.Top, std::min(range.Bottom, table.RowCount() - 1),
                [&](const csv::TCSVRow& row) { size.HeldBytes += row.SpanBytes(range.Left, width); });
    }
    return size;
}

TStepSize CellListWriteSize(const TGridTable& table, const std::vector<TCellPosition>& cells,
                            std::size_t newTextBytes)
{
    if (table.Rows().OnFile())
        return {table.OverlayListSize(cells, newTextBytes).Held, table.RowCount()};
    // The list itself goes into the change as it is, room to spare and all.
    TStepSize size{cells.size() * CellEndBytes + cells.capacity() * sizeof(TCellPosition), table.RowCount()};
    for (const TCellPosition& cell : cells)
        size.HeldBytes += table.Rows()[static_cast<std::size_t>(cell.Row)].SpanBytes(cell.Col, 1);
    return size;
}

void CheckMemoryForClears(const TGridTable& table, const std::vector<TCellRange>& ranges)
{
    if (!table.Rows().OnFile())
        return;
    std::uint64_t needed = 0;
    for (const TCellRange& range : ranges)
        needed += table.OverlayWriteSize(range, 0, true).Peak;
    CheckMemoryForChange(needed);
}

TStepSize TableReplacementSize(const TGridTable& table, int rowCountAfter)
{
    return {table.Rows().MemoryBytes(), rowCountAfter};
}

} // namespace quillon::grid
