#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "csv/CSVRow.h"
#include "io/Progress.h"
#include "grid/ondisk/RowStore.h"
#include "grid/search/CellMatcher.h"

namespace quillon::grid {

// Which rows below the header a filter shows: those whose cell in column Col (any column
// when Col is negative) holds Text, case ignored as Find ignores it; with Regex, a match of
// Text as a regular expression, case ignored.
struct TRowFilter {
    std::string Text;
    int Col = -1;
    bool Regex = false;
    bool operator==(const TRowFilter&) const = default;
};

// Tells rows that pass the filter from those that do not.
class TRowFilterMatcher {
public:
    TRowFilterMatcher(const TRowFilter& filter, int colCount);
    [[nodiscard]] bool Passes(const csv::TCSVRow& row) const;
    [[nodiscard]] bool ReportsEveryRow() const { return m_matcher.ReportsEveryRow(); }
    // Cells a regular expression gave up on so far (TRegexMatcher::CellsGivenUp).
    [[nodiscard]] std::uint64_t CellsGivenUp() const { return m_matcher.CellsGivenUp(); }

private:
    TCellMatcher m_matcher;
    int m_first;
    int m_end;
};

// The rows that pass a filter, in order, and the cells its regular expression gave up on
// (those rows do not pass unless another of their cells does).
struct TPassingRows {
    std::vector<int> Rows;
    std::uint64_t CellsGivenUp = 0;
    bool operator==(const TPassingRows&) const = default;
};

// The rows from `first` on that pass; the rows looked at are reported to `progress`.
// Fails with EGridError when the filter's regular expression is not valid.
[[nodiscard]] TPassingRows RowsPassing(const TRowStore& rows, int first, const TRowFilter& filter, int colCount,
                                       io::IProgress& progress = io::NoProgress());

} // namespace quillon::grid
