#pragma once

#include <string>
#include <vector>

#include "csv/CSVRow.h"
#include "csv/Progress.h"
#include "grid/model/RowStore.h"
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

private:
    TCellMatcher m_matcher;
    int m_first;
    int m_end;
};

// The rows from `first` on that pass, in order; the rows looked at are reported to `progress`.
// Fails with EGridError when the filter's regular expression is not valid.
[[nodiscard]] std::vector<int> RowsPassing(const TRowStore& rows, int first, const TRowFilter& filter,
                                           int colCount, csv::IProgress& progress = csv::NoProgress());

} // namespace quillon::grid
