#pragma once

#include "view/StringGrid.h"

namespace quillon::ui {

// Sorting the rows below the header by the current column's text, as one undo step.
class TSortCommands {
public:
    explicit TSortCommands(view::TStringGrid& grid) : m_grid(grid) {}

    void SortAscending() { Sort(true); }
    void SortDescending() { Sort(false); }

private:
    void Sort(bool ascending);

    view::TStringGrid& m_grid;
};

} // namespace quillon::ui
