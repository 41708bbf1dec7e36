#pragma once

#include <functional>

#include "ui/Dialogs.h"
#include "ui/FilterBar.h"
#include "ui/StatusPanels.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// Search > Filter: shows the filter bar and filters the grid's rows by what it holds. An
// empty text, Escape or Close shows every row again. `filteredChanged` hears whether a
// filter is on, so that the commands that cannot work on some rows only are switched off.
// Filtering a big table, or by a regular expression, shows a progress dialog with Cancel; a
// cancel, or an expression that is not valid (named in the bar), keeps the rows shown. The
// cells an expression gives up on (see TRegexMatcher) are told in the status bar: the bar's
// count has no room for the sentence. Filtering again after a move, a sort or a new header
// row shows the same progress; a cancel there turns the filter off, and the bar says so.
class TFilterCommands {
public:
    TFilterCommands(view::TStringGrid& grid, TFilterBar& bar, IDialogs& dialogs, TStatusPanels& statusBar,
                    std::function<void(bool)> filteredChanged);

    void Show();
    // Filters by the bar's text and column now.
    void Apply();
    void Close();

private:
    void ShowCount();

    view::TStringGrid& m_grid;
    TFilterBar& m_bar;
    IDialogs& m_dialogs;
    TStatusPanels& m_statusBar;
    std::function<void(bool)> m_filteredChanged;
    // The filter went off because filtering again was cancelled: the count says so until the
    // next filter or close.
    bool m_dropped = false;
};

} // namespace quillon::ui
