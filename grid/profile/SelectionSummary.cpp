/*
 * Each cell that is not empty goes to its column's vote and to up to two readings as it comes.
 * Numbers merges one reading per column into a fresh result, so it changes nothing and more cells
 * may follow.
 */
#include "grid/profile/SelectionSummary.h"

namespace quillon::grid {

TSelectionSummary::TSelectionSummary(int columns) : m_columns(static_cast<std::size_t>(std::max(columns, 0))) {}

void TSelectionSummary::Add(int column, std::string_view cell)
{
    ++m_cells;
    if (cell.empty())
        return;
    // `column` must lie below the width given to the constructor.
    TColumn& figures = m_columns[static_cast<std::size_t>(column)];
    figures.Vote.Add(cell);
    const auto point = NumberIn(cell, '.', m_scratch);
    if (point)
        figures.Point.Add(*point);
    // Without either mark both readings agree: read once.
    if (cell.find_first_of(".,") == std::string_view::npos) {
        // Comma takes the number too, or it would be missing should the vote pick the comma.
        if (point)
            figures.Comma.Add(*point);
    } else if (const auto comma = NumberIn(cell, ',', m_scratch)) {
        figures.Comma.Add(*comma);
    }
}

TNumberStats TSelectionSummary::Numbers() const
{
    TNumberStats numbers;
    for (const TColumn& column : m_columns)
        numbers.Merge(column.Vote.Mark() == ',' ? column.Comma : column.Point);
    return numbers;
}

} // namespace quillon::grid
