/*
 * Joins neighbouring columns in two phases: PlanJoin reads the table and collects the writes, and
 * MakeJoin applies them. JoinSize measures the same plan against the table as it still is, so it
 * belongs before MakeJoin, which moves the writes out of the plan.
 */
#include "grid/transform/ColumnJoin.h"

#include <algorithm>
#include <string_view>

#include "grid/base/GridMessages.h"
#include "grid/model/RowWalk.h"

namespace quillon::grid {

TColumnJoin PlanJoin(const TGridTable& table, int first, int last, const std::string& separator,
                     io::IProgress& progress, const IShownRows& shown)
{
    if (first < 0 || last >= table.ColCount() || first > last)
        throw EGridError(GridMessages::GridIndexOutOfRange);
    if (first == last)
        throw EGridError(GridMessages::JoinNeedsColumns);
    const bool emptyOthers = shown.IsFiltered();
    TColumnJoin join;
    // Joining columns 2 to 4 removes 2 columns from column 3 on; column 2 stays to take the text.
    if (!emptyOthers)
        join.Removed = {first + 1, last - first};
    const int top = table.FixedRows();
    const auto total = static_cast<std::uint64_t>(std::max(table.RowCount() - top, 0));
    std::string joined;
    WalkRows(table.Rows(), static_cast<std::size_t>(top), [&](std::size_t row, const csv::TCSVRow& cells) {
        progress.AdvanceAtRow(row - static_cast<std::size_t>(top), total);
        if (!shown.IsRowShown(static_cast<int>(row)))
            return true;
        joined.clear();
        bool anyText = false;
        for (int col = first; col <= last; ++col) {
            const std::string_view cell = cells.TextView(col);
            anyText = anyText || !cell.empty();
            // Empty cells keep their separators: "a", "" and "b" joined with "-" give "a--b".
            if (col > first)
                joined += separator;
            joined += cell;
        }
        // Without this, a row of empty cells would be filled with bare separators.
        if (!anyText)
            return true;
        const auto put = [&](int col, std::string_view text) {
            join.Writes.Cells.push_back({col, static_cast<int>(row)});
            join.Writes.Texts.AppendNewCell(text);
        };
        if (cells.TextView(first) != joined)
            put(first, joined);
        // Under a filter no column goes, so the joined cells right of the first are emptied one by
        // one; those already empty need no write.
        for (int col = first + 1; emptyOthers && col <= last; ++col) {
            if (!cells.TextView(col).empty())
                put(col, {});
        }
        // Counts the rows that hold text, not the cells written.
        ++join.Writes.Count;
        return true;
    });
    progress.Advance(total, total);
    join.Writes.Texts.ShrinkToFit();
    return join;
}

TStepSize JoinSize(const TGridTable& table, const TColumnJoin& join)
{
    TStepSize size = CellListWriteSize(table, join.Writes.Cells);
    if (join.Removed.Count > 0)
        size.HeldBytes += LinesRemovalSize(table, TAxis::Columns, {join.Removed}).HeldBytes;
    return size;
}

void MakeJoin(TGridTable& table, TColumnJoin&& join)
{
    if (!join.Writes.Cells.empty())
        table.SetCellList(std::move(join.Writes.Cells), std::move(join.Writes.Texts));
    if (join.Removed.Count > 0)
        table.DeleteLines(TAxis::Columns, join.Removed.First, join.Removed.Count);
}

} // namespace quillon::grid
