#pragma once

#include <functional>

namespace quillon::view {

// Where a movement key takes the current cell, in shown rows and columns: the grid computes
// it itself, as Qt's table view would, because Qt's view sees only the rows on screen.
enum class EGridMove { Up, Down, Left, Right, PageUp, PageDown, Home, End, First, Last, Next, Previous };

struct TGridCell {
    int Col = 0;
    int Row = 0;
    friend bool operator==(const TGridCell&, const TGridCell&) = default;
};

struct TGridExtent {
    int Cols = 0;
    int Rows = 0;
    int PageRows = 1; // rows a page key moves
    // Columns that are hidden are stepped over; none are without a test.
    std::function<bool(int col)> ColumnHidden;
};

// Up and Down stop at the ends; Next and Previous (Tab, Shift+Tab) run along the rows and
// wrap around from the last cell to the first; Home and End go to the row's first and last
// column, First and Last (with Ctrl) to the table's first and last cell.
[[nodiscard]] TGridCell MovedCell(TGridCell from, EGridMove move, const TGridExtent& extent);

} // namespace quillon::view
