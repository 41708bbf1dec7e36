#pragma once

#include "ui/Dialogs.h"
#include "ui/MainState.h"
#include "ui/StatusPanels.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// The replace dialog's buttons. Find next and Replace search as Find does, from the cell after
// the selection's top left corner row by row, and once past the end go on from the top, saying
// so; Replace first replaces in the current cell when it matches. Replace all replaces every
// match in the selection or in the whole table, as the dialog says, as one step, and tells
// how many. A regular expression that is not valid fails with its problem named; the cells it
// gives up on (see TRegexMatcher) are counted in the outcome: the message of Replace all or
// of a search that found nothing, else the status bar.
class TReplaceCommands {
public:
    TReplaceCommands(view::TStringGrid& grid, TMainState& state, IDialogs& dialogs, TStatusPanels& statusBar)
        : m_grid(grid), m_state(state), m_dialogs(dialogs), m_statusBar(statusBar)
    {
    }

    void Act(TReplaceAction action, const TReplaceRequest& request);
    void FindNext(const TReplaceRequest& request);
    void Replace(const TReplaceRequest& request);
    void ReplaceAll(const TReplaceRequest& request);

private:
    view::TStringGrid& m_grid;
    TMainState& m_state;
    IDialogs& m_dialogs;
    TStatusPanels& m_statusBar;
};

} // namespace quillon::ui
