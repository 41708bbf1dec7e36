#pragma once

#include "grid/sort/SortKey.h"
#include "ui/Dialogs.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// Sorting the rows below the header, as one undo step: by the current column's text, or by
// the keys chosen in the Sort dialog. The order is worked out under a progress dialog and
// applied only when complete, so a cancel leaves the rows as they were.
class TSortCommands {
public:
    TSortCommands(view::TStringGrid& grid, IDialogs& dialogs) : m_grid(grid), m_dialogs(dialogs) {}

    void SortAscending() { SortByCurrentColumn(true); }
    void SortDescending() { SortByCurrentColumn(false); }
    // "Sort...": the dialog starts at the keys chosen last when they still fit the table, else
    // at the current column's text, ascending.
    void SortWithKeys();

private:
    void SortByCurrentColumn(bool ascending);
    // Whether the table has rows enough below the header to sort.
    [[nodiscard]] bool HasRowsToSort() const;
    void SortBy(const grid::TSortKeys& keys);

    view::TStringGrid& m_grid;
    IDialogs& m_dialogs;
    grid::TSortKeys m_lastKeys;
};

} // namespace quillon::ui
