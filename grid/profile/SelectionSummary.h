#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grid/sort/NumberText.h"
#include "grid/profile/NumberStats.h"

namespace quillon::grid {

// What a spreadsheet's status bar says of the selected cells: how many, and of those that
// hold numbers (as the Sort dialog reads them: NumberIn) their count, sum, mean, least and
// greatest. Each column reads its numbers with the decimal mark its own cells vote for, as
// the Sort dialog does; the vote needs every cell, so both readings are kept as the cells
// come and the vote picks one at the end.
class TSelectionSummary {
public:
    // A selection `columns` wide.
    explicit TSelectionSummary(int columns);

    // The cell of the selection's `column` (counted from its left edge).
    void Add(int column, std::string_view cell);

    [[nodiscard]] std::uint64_t Cells() const { return m_cells; }
    [[nodiscard]] TNumberStats Numbers() const;

private:
    struct TColumn {
        TDecimalMarkVote Vote;
        TNumberStats Point;
        TNumberStats Comma;
    };

    std::vector<TColumn> m_columns;
    std::uint64_t m_cells = 0;
    std::string m_scratch;
};

} // namespace quillon::grid
