#pragma once

#include <string>
#include <vector>

#include "csv/CSVRow.h"
#include "grid/search/CellMatcher.h"

namespace quillon::grid {

// Which rows below the header a filter shows: those whose cell in column Col (any column
// when Col is negative) holds Text, case ignored as Find ignores it.
struct TRowFilter {
    std::string Text;
    int Col = -1;
    bool operator==(const TRowFilter&) const = default;
};

// Tells rows that pass the filter from those that do not.
class TRowFilterMatcher {
public:
    TRowFilterMatcher(const TRowFilter& filter, int colCount);
    [[nodiscard]] bool Passes(const csv::TCSVRow& row) const;

private:
    TCellMatcher m_matcher;
    int m_first;
    int m_end;
};

// The rows from `first` on that pass, in order.
[[nodiscard]] std::vector<int> RowsPassing(const csv::TRowList& rows, int first, const TRowFilter& filter,
                                           int colCount);

} // namespace quillon::grid
