#pragma once

#include <cstddef>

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

} // namespace quillon::grid
