#include "grid/CellFinder.h"

#include <algorithm>
#include <cstddef>

#include "grid/RowWalk.h"

namespace quillon::grid {

std::optional<TCellPosition> FindNextCell(const std::vector<csv::TCSVRow>& rows, int colCount,
                                          const TCellMatcher& matcher, int startCol, int startRow)
{
    const std::size_t first = static_cast<std::size_t>(std::max(startRow, 0));
    std::optional<TCellPosition> found;
    WalkRows(rows, first, [&](std::size_t row, const csv::TCSVRow& cells) {
        const int col = matcher.FirstMatchIn(cells, row == first ? startCol : 0, colCount);
        if (col >= 0)
            found = TCellPosition{col, static_cast<int>(row)};
        return col < 0;
    });
    return found;
}

} // namespace quillon::grid
