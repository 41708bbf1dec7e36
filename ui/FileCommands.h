#pragma once

#include <optional>

#include <QStringList>

#include "grid/StringGrid.h"
#include "ui/Dialogs.h"
#include "ui/MainState.h"
#include "ui/StatusPanels.h"

namespace quillon::ui {

// New, Open, Save, Save as, a dropped file and a file named on the command line: which
// file the table belongs to and with which delimiter it is read and written.
// Unsaved changes are never dropped without the user's word.
class TFileCommands {
public:
    TFileCommands(grid::TStringGrid& grid, TMainState& state, IDialogs& dialogs, TStatusPanels& panels);

    void New();
    void Open();
    // True when the table was written.
    bool Save();
    bool SaveAs();
    void DropFiles(const QStringList& fileNames);
    void OpenFromCommandLine(const QString& fileName);

    // Asks about unsaved changes: true to go on (saved or discarded), false to stop.
    [[nodiscard]] bool ConfirmDiscard();

private:
    // Loads a file; nothing changes unless it loads. No delimiter: recognised from the first line.
    void LoadFile(const QString& fileName, std::optional<char> delimiter);
    void OpenChecked(const QString& fileName, const QString& extensionWarning);
    void ShowDelimiterInStatusBar();

    grid::TStringGrid& m_grid;
    TMainState& m_state;
    IDialogs& m_dialogs;
    TStatusPanels& m_panels;
};

} // namespace quillon::ui
