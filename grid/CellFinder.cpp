#include "grid/CellFinder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quillon::grid {

std::optional<TCellPosition> FindNextCell(const std::vector<csv::TCSVRow>& rows, int colCount,
                                          const TCellMatcher& matcher, int startCol, int startRow,
                                          csv::IProgress& progress)
{
    // The rows' blocks lie scattered over the heap: fetching some rows ahead keeps memory busy
    // instead of waiting on it.
    constexpr std::size_t Ahead = 8;
    const std::size_t first = static_cast<std::size_t>(std::max(startRow, 0));
    const std::uint64_t total = rows.size() > first ? rows.size() - first : 0;
    // Reported block by block: a test per row costs a measurable share of a row's few
    // nanoseconds here.
    for (std::size_t block = first; block < rows.size(); block += csv::IProgress::RowsPerReport) {
        progress.Advance(block - first, total);
        const std::size_t blockEnd = std::min<std::size_t>(rows.size(), block + csv::IProgress::RowsPerReport);
        for (std::size_t row = block; row < blockEnd; ++row) {
            if (row + Ahead < rows.size())
                rows[row + Ahead].Prefetch();
            const int col = matcher.FirstMatchIn(rows[row], row == first ? startCol : 0, colCount);
            if (col >= 0) {
                // Found: the search is done, however many rows it did not need.
                progress.Advance(total, total);
                return TCellPosition{col, static_cast<int>(row)};
            }
        }
    }
    progress.Advance(total, total);
    return std::nullopt;
}

} // namespace quillon::grid
