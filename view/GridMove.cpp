/*
 * Works out the cell a movement key leads to from the current cell and the table's extent alone,
 * without touching a view. Rows are plain arithmetic held within the table, while columns go
 * through ShownColumnFrom, which steps over hidden ones.
 */
#include "view/GridMove.h"

#include <algorithm>

namespace quillon::view {

namespace {
bool Hidden(const TGridExtent& extent, int col)
{
    return extent.ColumnHidden && extent.ColumnHidden(col);
}

// The nearest shown column from `col` on in steps of `step`, -1 when none is left.
int ShownColumnFrom(const TGridExtent& extent, int col, int step)
{
    // A start outside the table ends the loop at once, so Left from column 0 asks for column -1
    // and gets -1.
    for (; col >= 0 && col < extent.Cols; col += step)
        if (!Hidden(extent, col))
            return col;
    return -1;
}
} // namespace

TGridCell MovedCell(TGridCell from, EGridMove move, const TGridExtent& extent)
{
    if (extent.Cols <= 0 || extent.Rows <= 0)
        return from;
    const int lastRow = extent.Rows - 1;
    // With every column hidden, both searches give -1 and firstCol and lastCol both become 0.
    const int firstCol = std::max(ShownColumnFrom(extent, 0, 1), 0);
    const int lastCol = std::max(ShownColumnFrom(extent, extent.Cols - 1, -1), firstCol);
    // A position left over from a larger table is brought inside before it moves.
    TGridCell to{std::clamp(from.Col, 0, extent.Cols - 1), std::clamp(from.Row, 0, lastRow)};
    const int page = std::max(extent.PageRows, 1);
    switch (move) {
    case EGridMove::Up:
        to.Row = std::max(to.Row - 1, 0);
        break;
    case EGridMove::Down:
        to.Row = std::min(to.Row + 1, lastRow);
        break;
    case EGridMove::PageUp:
        to.Row = std::max(to.Row - page, 0);
        break;
    case EGridMove::PageDown:
        // Added as long long, since a very large page could overflow int.
        to.Row = static_cast<int>(std::min<long long>(static_cast<long long>(to.Row) + page, lastRow));
        break;
    case EGridMove::Left: {
        const int col = ShownColumnFrom(extent, to.Col - 1, -1);
        to.Col = col >= 0 ? col : to.Col;
        break;
    }
    case EGridMove::Right: {
        const int col = ShownColumnFrom(extent, to.Col + 1, 1);
        to.Col = col >= 0 ? col : to.Col;
        break;
    }
    case EGridMove::Home:
        to.Col = firstCol;
        break;
    case EGridMove::End:
        to.Col = lastCol;
        break;
    case EGridMove::First:
        to = {firstCol, 0};
        break;
    case EGridMove::Last:
        to = {lastCol, lastRow};
        break;
    // With columns 0 to 2, column 1 hidden and five rows, Next goes from column 0 of row 4 to
    // column 2, then to column 0 of row 0.
    case EGridMove::Next: {
        const int col = ShownColumnFrom(extent, to.Col + 1, 1);
        if (col >= 0)
            to.Col = col;
        else
            to = {firstCol, to.Row == lastRow ? 0 : to.Row + 1};
        break;
    }
    case EGridMove::Previous: {
        const int col = ShownColumnFrom(extent, to.Col - 1, -1);
        if (col >= 0)
            to.Col = col;
        else
            to = {lastCol, to.Row == 0 ? lastRow : to.Row - 1};
        break;
    }
    }
    return to;
}

} // namespace quillon::view
