#pragma once

#include "ui/Dialogs.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// Sorting the rows below the header by the current column's text, as one undo step. The
// order is worked out under a progress dialog and applied only when complete, so a cancel
// leaves the rows as they were.
class TSortCommands {
public:
    TSortCommands(view::TStringGrid& grid, IDialogs& dialogs) : m_grid(grid), m_dialogs(dialogs) {}

    void SortAscending() { Sort(true); }
    void SortDescending() { Sort(false); }

private:
    void Sort(bool ascending);

    view::TStringGrid& m_grid;
    IDialogs& m_dialogs;
};

} // namespace quillon::ui
