#pragma once

#include "ui/Dialogs.h"
#include "ui/MainState.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// Print: the print dialog (which offers printing to a file), then every cell, row by row, in
// the grid's font with a bold header row.
class TPrintCommands {
public:
    TPrintCommands(view::TStringGrid& grid, TMainState& state, IDialogs& dialogs)
        : m_grid(grid), m_state(state), m_dialogs(dialogs)
    {
    }

    void Print();

private:
    view::TStringGrid& m_grid;
    TMainState& m_state;
    IDialogs& m_dialogs;
};

} // namespace quillon::ui
