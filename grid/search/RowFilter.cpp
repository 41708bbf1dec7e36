/*
 * Lists the rows that pass a filter, by walking the store once with a matcher made for that walk.
 */
#include "grid/search/RowFilter.h"

#include <algorithm>
#include <cstdint>

#include "grid/model/RowWalk.h"

namespace quillon::grid {

// The columns become a half-open range: Col 2 gives 2 to 3, a negative Col 0 to colCount. Col 5 of
// 4 columns gives 5 to 4, which Passes treats as empty, so no row passes.
TRowFilterMatcher::TRowFilterMatcher(const TRowFilter& filter, int colCount)
    : m_matcher(filter.Text, false, filter.Regex), m_first(filter.Col < 0 ? 0 : filter.Col),
      m_end(filter.Col < 0 ? colCount : std::min(filter.Col + 1, colCount))
{
}

bool TRowFilterMatcher::Passes(const csv::TCSVRow& row) const
{
    return m_first < m_end && m_matcher.FirstMatchIn(row, m_first, m_end) >= 0;
}

TPassingRows RowsPassing(const TRowStore& rows, int first, const TRowFilter& filter, int colCount,
                         io::IProgress& progress)
{
    const TRowFilterMatcher matcher(filter, colCount);
    TPassingRows passing;
    const auto start = static_cast<std::size_t>(std::max(first, 0));
    const std::uint64_t total = rows.size() > start ? rows.size() - start : 0;
    WalkRows(rows, start, [&](std::size_t index, const csv::TCSVRow& row) {
        ReportRow(progress, matcher.ReportsEveryRow(), index - start, total);
        // The index is the store's own, not counted from `first`.
        if (matcher.Passes(row))
            passing.Rows.push_back(static_cast<int>(index));
        return true;
    });
    progress.Advance(total, total);
    // Read after the walk, since the count grows as rows are tried.
    passing.CellsGivenUp = matcher.CellsGivenUp();
    return passing;
}

} // namespace quillon::grid
