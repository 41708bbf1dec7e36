/*
 * Searches an on-disk file's rows span by span for the first matching cell. A hit ends the loop
 * after its span, so later spans are not read.
 */
#include "grid/search/FileCellFinder.h"

#include <algorithm>
#include <cstdint>

#include "grid/model/RowWalk.h"

namespace quillon::grid {

namespace {

constexpr std::uint64_t ReadSpan = 65536;

} // namespace

std::optional<TCellPosition> FindNextFileCell(const TFileRowIndex& index, int colCount, const TCellMatcher& matcher,
                                              int startCol, int startRow, csv::IProgress& progress)
{
    const auto first = static_cast<std::uint64_t>(std::max(startRow, 0));
    const std::uint64_t end = index.RowCount();
    // Guards the unsigned subtraction when the start lies past the last row.
    const std::uint64_t total = end > first ? end - first : 0;
    std::optional<TCellPosition> found;
    for (std::uint64_t span = first; span < end && !found; span += ReadSpan) {
        // The last span is cut to what is left: 100,000 rows are read as 65,536 and 34,464.
        index.ReadRows(span, std::min(ReadSpan, end - span), [&](std::uint64_t row, const csv::TCSVRow& cells) {
            if (found)
                return; // the rest of the span is read already; no need to look at it
            ReportRow(progress, matcher.ReportsEveryRow(), row - first, total);
            // startCol holds for the first row only; later rows are searched from column 0.
            const int col = matcher.FirstMatchIn(cells, row == first ? startCol : 0, colCount);
            if (col >= 0)
                found = TCellPosition{col, static_cast<int>(row)};
        });
    }
    progress.Advance(total, total);
    return found;
}

} // namespace quillon::grid
