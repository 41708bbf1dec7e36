#pragma once

#include <vector>

namespace quillon::grid {

// The rows that a command on a selection reads or changes: under a row filter the rows on
// show (header rows always), else every row. Rows are counted from the table's row 0.
class IShownRows {
public:
    virtual ~IShownRows() = default;

    [[nodiscard]] virtual bool IsFiltered() const = 0;
    [[nodiscard]] virtual bool IsRowShown(int tableRow) const = 0;
    // The shown rows of first .. last, in order.
    [[nodiscard]] virtual std::vector<int> ShownRowsIn(int first, int last) const = 0;
};

// Every row shown, for callers without a filter; they keep the rows they ask about inside
// the table.
[[nodiscard]] const IShownRows& AllRowsShown();

} // namespace quillon::grid
