#pragma once

#include <cstdint>

namespace quillon::grid {

// The first byte of a change's record: which table operation makes it again. Stored in
// recovery journals, so the values never change.
enum class TChangeCode : std::uint8_t {
    CellsInRect = 1,   // range, then the texts row by row
    CellList = 2,      // positions, then their texts
    EmptyLines = 3,    // axis, index, count
    RowsOf = 4,        // index, then the rows
    ColumnsOf = 5,     // index, count, then the cells of every row, row by row
    RemoveLines = 6,   // axis, first, count
    MoveLines = 7,     // axis, first, count, to
    PermuteRows = 8,   // first, then the order
    ReplaceTable = 9,  // column count, format, then the rows
    DuplicateLine = 10, // axis, source, index
    FillRect = 11       // range, then the one text
};

} // namespace quillon::grid
