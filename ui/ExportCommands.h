#pragma once

#include "export/HtmlExport.h"
#include "ui/Dialogs.h"
#include "ui/MainState.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// The Export command: a file and a type chosen in the save dialog, the question before an
// existing file is replaced, and the export the type names (never the extension).
class TExportCommands {
public:
    TExportCommands(view::TStringGrid& grid, TMainState& state, IDialogs& dialogs)
        : m_grid(grid), m_state(state), m_dialogs(dialogs)
    {
    }

    void Export();
    // The page's look as the window shows it now.
    [[nodiscard]] exports::THtmlLook HtmlLook() const;

private:
    view::TStringGrid& m_grid;
    TMainState& m_state;
    IDialogs& m_dialogs;
};

} // namespace quillon::ui
