/*
 * Both searches go down the rows, ask the matcher for the first matching column in each and stop
 * at the first hit. FindNextShownCell hands over to FindNextCell when no filter is on; otherwise
 * it walks a list of the shown rows' numbers.
 */
#include "grid/search/CellFinder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "grid/model/RowWalk.h"

namespace quillon::grid {

std::optional<TCellPosition> FindNextCell(const TRowStore& rows, int colCount,
                                          const TCellMatcher& matcher, int startCol, int startRow,
                                          io::IProgress& progress)
{
    const std::size_t first = static_cast<std::size_t>(std::max(startRow, 0));
    // Unsigned subtraction: a start past the last row would wrap round to a huge total.
    const std::uint64_t total = rows.size() > first ? rows.size() - first : 0;
    std::optional<TCellPosition> found;
    WalkRows(rows, first, [&](std::size_t row, const csv::TCSVRow& cells) {
        ReportRow(progress, matcher.ReportsEveryRow(), row - first, total);
        const int col = matcher.FirstMatchIn(cells, row == first ? startCol : 0, colCount);
        if (col >= 0)
            found = TCellPosition{col, static_cast<int>(row)};
        // True, to go on, as long as nothing matched.
        return col < 0;
    });
    // Found or not, the search is done, however many rows it did not need.
    progress.Advance(total, total);
    return found;
}

std::optional<TCellPosition> FindNextShownCell(const TGridTable& table, const TCellMatcher& matcher, int startCol,
                                              int startRow, io::IProgress& progress, const IShownRows& shown)
{
    if (!shown.IsFiltered())
        return FindNextCell(table.Rows(), table.ColCount(), matcher, startCol, startRow, progress);
    const std::vector<int> rows = shown.ShownRowsIn(std::max(startRow, 0), table.RowCount() - 1);
    // Progress counts shown rows: with rows 3, 8 and 20 shown, the total is 3 and row 8 is
    // reported as 1.
    const std::uint64_t total = rows.size();
    std::optional<TCellPosition> found;
    for (std::size_t i = 0; i < rows.size() && !found; ++i) {
        ReportRow(progress, matcher.ReportsEveryRow(), i, total);
        const int row = rows[i];
        // If the start row is hidden, startCol does not apply, and the next shown row is searched
        // from column 0.
        const int col = matcher.FirstMatchIn(table.Rows()[static_cast<std::size_t>(row)], row == startRow ? startCol : 0,
                                             table.ColCount());
        if (col >= 0)
            found = TCellPosition{col, row};
    }
    progress.Advance(total, total);
    return found;
}

} // namespace quillon::grid
