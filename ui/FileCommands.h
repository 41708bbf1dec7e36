#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QStringList>

#include "grid/GridFile.h"
#include "grid/GridMessages.h"
#include "text/TextEncoding.h"
#include "view/StringGrid.h"
#include "ui/Dialogs.h"
#include "ui/MainState.h"
#include "ui/RecentFiles.h"
#include "ui/StatusPanels.h"

namespace quillon::ui {

// New, Open, Save, Save as, a dropped file, a file named on the command line and a recent
// file: which file the table belongs to and with which delimiter it is read and written.
// Every file opened or saved goes first in the recent files.
// Unsaved changes are never dropped without the user's word: the table is modified exactly
// when its undo history is away from the clean state that a load, a save or New sets.
class TFileCommands {
public:
    TFileCommands(view::TStringGrid& grid, TMainState& state, IDialogs& dialogs, TStatusPanels& panels,
                  TRecentFiles& recentFiles);

    void New();
    void Open();
    // True when the table was written. With an encoding, the table is written in that one
    // (and is in it from then on); without, in its own.
    bool Save(const std::optional<text::TTextEncoding>& encoding = std::nullopt);
    bool SaveAs(const std::optional<text::TTextEncoding>& encoding = std::nullopt);
    // "Save with encoding...": an encoding chosen from the list, then Save in it.
    void SaveWithEncoding();
    void DropFiles(const QStringList& fileNames);
    void OpenFromCommandLine(const QString& fileName);
    // Opens a file of the recent files as Open does; one that is gone leaves the list.
    void OpenRecent(const QString& fileName);
    // Reads the table's file again as text in `encoding`.
    void ReopenWithEncoding(const text::TTextEncoding& encoding);

    // Called once a file is read or a new table made.
    void SetOnNewTable(std::function<void()> onNewTable) { m_onNewTable = std::move(onNewTable); }

    // Asks about unsaved changes: true to go on (saved or discarded), false to stop.
    [[nodiscard]] bool ConfirmDiscard();

private:
    // Loads a file; nothing changes unless it loads. No delimiter: recognised from the first
    // line; no encoding: recognised from the file's start.
    void LoadFile(const QString& fileName, std::optional<char> delimiter,
                  const std::optional<text::TTextEncoding>& encoding = std::nullopt);
    // Writes the table to the file in `encoding` (else in its own). Text the encoding cannot
    // carry is not replaced: the user saves as UTF-8 instead, or nothing is written. The rows
    // left out when written (see grid::TUnreadableRows); none when not written.
    std::optional<std::size_t> WriteTable(const QString& fileName, char delimiter,
                                          const std::optional<text::TTextEncoding>& encoding,
                                          grid::TUnreadableRows unreadable = grid::TUnreadableRows::Fail);
    // Save as, for a table on disk whose cut file may have lost rows already accepted as lost.
    bool SaveAs(const std::optional<text::TTextEncoding>& encoding, grid::TUnreadableRows unreadable);
    // Asks whether to save without the rows another program cut from the table's file.
    [[nodiscard]] bool ConfirmLeavingOut(const grid::EFileCutShort& cut, const QString& caption);
    void ShowEncodingInStatusBar();
    void OpenChecked(const QString& fileName, const QString& extensionWarning);
    void ShowDelimiterInStatusBar();
    // The file the table belongs to, its name and encoding shown in the status bar.
    void SetFile(const QString& fileName, std::vector<std::string> fileLines);

    view::TStringGrid& m_grid;
    TMainState& m_state;
    IDialogs& m_dialogs;
    TStatusPanels& m_panels;
    TRecentFiles& m_recentFiles;
    std::function<void()> m_onNewTable;
};

} // namespace quillon::ui
