#pragma once

#include "grid/model/CellRange.h"
#include "ui/Dialogs.h"
#include "ui/MainState.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// The find dialog's search: from the cell after the selection's top left corner, row
// by row to the end, without wrapping. A hit becomes the current cell and is marked. A search
// cancelled in its progress dialog leaves the current cell where it was.
class TFindCommands {
public:
    TFindCommands(view::TStringGrid& grid, TMainState& state, IDialogs& dialogs)
        : m_grid(grid), m_state(state), m_dialogs(dialogs)
    {
    }

    // Finds the next cell holding the text; says nothing when there is none.
    void FindNext(const TFindRequest& request);

private:
    view::TStringGrid& m_grid;
    TMainState& m_state;
    IDialogs& m_dialogs;
};

// Makes a found cell the current cell and the only selection, marked, with the focus.
void ShowFoundCell(view::TStringGrid& grid, TMainState& state, const grid::TCellPosition& hit);

} // namespace quillon::ui
