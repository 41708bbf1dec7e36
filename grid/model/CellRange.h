#pragma once

namespace quillon::grid {

// A rectangle of cells, (column, row) indices from 0, corners included.
struct TCellRange {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    friend bool operator==(const TCellRange&, const TCellRange&) = default;
};

// One cell, (column, row) indices from 0.
struct TCellPosition {
    int Col = 0;
    int Row = 0;

    friend bool operator==(const TCellPosition&, const TCellPosition&) = default;
};

} // namespace quillon::grid
