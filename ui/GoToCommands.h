#pragma once

#include "ui/Dialogs.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// Go to (Ctrl+G): asks for a row number, as the row numbers count them, and optionally a
// column, and makes that cell current in the middle of the view, at any row count. A row the
// filter hides, or one that does not exist, is told and nothing moves.
class TGoToCommands {
public:
    TGoToCommands(view::TStringGrid& grid, IDialogs& dialogs) : m_grid(grid), m_dialogs(dialogs) {}

    void GoTo();

private:
    view::TStringGrid& m_grid;
    IDialogs& m_dialogs;
};

} // namespace quillon::ui
