#pragma once

#include <cstddef>
#include <cstdint>

#include "io/Progress.h"
#include "grid/ondisk/RowStore.h"

namespace quillon::grid {

// Calls `visit(index, row)` for the rows from `first` on, in order, until it returns false.
// The rows' blocks lie scattered once rows have been sorted or moved: fetching some rows
// ahead keeps memory busy instead of waiting on it.
template <typename Rows, typename Visit>
void WalkRows(Rows& rows, std::size_t first, Visit visit)
{
    constexpr std::size_t Ahead = 16;
    for (std::size_t row = first; row < rows.size(); ++row) {
        if (row + Ahead < rows.size())
            rows[row + Ahead].Prefetch();
        if (!visit(row, rows[row]))
            return;
    }
}

// The same over a table's rows: over the list itself when they all lie in memory, else a
// page of the file at a time.
template <typename Visit>
void WalkRows(const TRowStore& rows, std::size_t first, Visit visit)
{
    if (const csv::TRowList* list = rows.InMemory()) {
        WalkRows(*list, first, visit);
        return;
    }
    rows.WalkOnFile(first, visit);
}

// Reports a search's progress at a row boundary: after every row when a row may take long (a
// regular expression), else every RowsPerReport-th row.
inline void ReportRow(io::IProgress& progress, bool everyRow, std::uint64_t row, std::uint64_t total)
{
    if (everyRow)
        progress.Advance(row, total);
    else
        progress.AdvanceAtRow(row, total);
}

} // namespace quillon::grid
