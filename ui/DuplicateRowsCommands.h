#pragma once

#include "ui/Dialogs.h"
#include "ui/StatusPanels.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// "Remove duplicate rows": of the rows below the header (under a filter, of the rows shown)
// each row equal to an earlier one goes, as one undo step; the status bar tells how many.
class TDuplicateRowsCommands {
public:
    TDuplicateRowsCommands(view::TStringGrid& grid, IDialogs& dialogs, TStatusPanels& statusBar)
        : m_grid(grid), m_dialogs(dialogs), m_statusBar(statusBar)
    {
    }

    void RemoveDuplicateRows();

private:
    view::TStringGrid& m_grid;
    IDialogs& m_dialogs;
    TStatusPanels& m_statusBar;
};

} // namespace quillon::ui
