/*
 * Searches forward for the next matching cell, asking the matcher row by row and keeping the first
 * column it gives.
 */
#include "grid/CellFinder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "grid/RowWalk.h"

namespace quillon::grid {

std::optional<TCellPosition> FindNextCell(const std::vector<csv::TCSVRow>& rows, int colCount,
                                          const TCellMatcher& matcher, int startCol, int startRow,
                                          csv::IProgress& progress)
{
    const std::size_t first = static_cast<std::size_t>(std::max(startRow, 0));
    // Zero when the start lies past the last row; the plain unsigned difference would wrap.
    const std::uint64_t total = rows.size() > first ? rows.size() - first : 0;
    std::optional<TCellPosition> found;
    WalkRows(rows, first, [&](std::size_t row, const csv::TCSVRow& cells) {
        progress.AdvanceAtRow(row - first, total);
        // startCol counts in the first row only; later rows are searched from column 0.
        const int col = matcher.FirstMatchIn(cells, row == first ? startCol : 0, colCount);
        if (col >= 0)
            found = TCellPosition{col, static_cast<int>(row)};
        return col < 0;
    });
    // Found or not, the search is done, however many rows it did not need.
    progress.Advance(total, total);
    return found;
}

} // namespace quillon::grid
