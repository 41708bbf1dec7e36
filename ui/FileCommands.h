#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QStringList>

#include "grid/ondisk/FileVersion.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "text/TextEncoding.h"
#include "view/RecoveryJournal.h"
#include "view/StringGrid.h"
#include "ui/Dialogs.h"
#include "ui/FileWatch.h"
#include "ui/MainState.h"
#include "settings/RecentFiles.h"
#include "ui/StatusPanels.h"

namespace quillon::ui {

// New, Open, Save, Save as, a dropped file, a file named on the command line and a recent
// file: which file the table belongs to and with which delimiter it is read and written.
// Every file opened or saved goes first in the recent files.
// Unsaved changes are never dropped without the user's word: the table is modified exactly
// when its undo history is away from the clean state that a load, a save or New sets. Nor is
// what another program wrote to the table's file: the file is watched, and Save asks before it
// writes over a version of the file the table does not know.
class TFileCommands {
public:
    TFileCommands(view::TStringGrid& grid, TMainState& state, IDialogs& dialogs, TStatusPanels& panels,
                  settings::TRecentFiles& recentFiles);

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

    // Where the table's changes are written down for recovery; none: nowhere. The journal
    // starts over from each file read or saved and each new table.
    void SetJournal(view::TRecoveryJournal* journal) { m_journal = journal; }
    // Starts the journal over from the table as it is now.
    void BeginJournal();
    // Reads a file as a recovery journal's base was opened: with its delimiter, encoding and
    // line ends.
    void LoadAsOpened(const view::TJournalBase& base);
    // The table belongs to no file from now on (a recovered table whose file changed).
    void LeaveFile();

    // Asks about unsaved changes: true to go on (saved or discarded), false to stop.
    [[nodiscard]] bool ConfirmDiscard();

    // The watch on the table's file; its changes go to ChangedOnDisk.
    [[nodiscard]] TFileWatch& Watch() { return m_watch; }
    // Another program changed the table's file: an unmodified table offers to read it again,
    // with the delimiter, encoding and line breaks it has; a modified one says so in the status bar.
    void ChangedOnDisk();

private:
    // Loads a file; nothing changes unless it loads. No delimiter: recognised from the first
    // line; no encoding: recognised from the file's start.
    // Line breaks in cells are kept as read when `cellLineBreaksAsRead` says so, else as the
    // switch says.
    void LoadFile(const QString& fileName, std::optional<char> delimiter,
                  const std::optional<text::TTextEncoding>& encoding = std::nullopt,
                  std::optional<bool> cellLineBreaksAsRead = std::nullopt);
    // Writes the table to the file in `encoding` (else in its own). Text the encoding cannot
    // carry is not replaced: the user saves as UTF-8 instead, or nothing is written. The rows
    // left out when written (see grid::TUnreadableRows), the file as written then being the
    // version the table knows; none when not written.
    std::optional<std::size_t> WriteTable(const QString& fileName, char delimiter,
                                          const std::optional<text::TTextEncoding>& encoding, grid::TOtherSave otherSave,
                                          grid::TUnreadableRows unreadable = grid::TUnreadableRows::Fail);
    // The version of the table's file the table knows from now, and watches the file for.
    void KnowVersion(grid::TFileVersion version);
    // Save as, for a table on disk whose cut file may have lost rows already accepted as lost.
    bool SaveAs(const std::optional<text::TTextEncoding>& encoding, grid::TUnreadableRows unreadable);
    // Asks whether to save without the rows another program cut from the table's file.
    [[nodiscard]] bool ConfirmLeavingOut(const grid::EFileCutShort& cut, const QString& caption);
    // Asks whether to go on to Save as, the table's own file being one it may not write in place.
    [[nodiscard]] bool ConfirmSaveAsInstead(const grid::ENotWrittenInPlace& refused, const QString& caption);
    void ShowEncodingInStatusBar();
    void OpenChecked(const QString& fileName, const QString& extensionWarning);
    void ShowDelimiterInStatusBar();
    // The file the table belongs to, its name and encoding shown in the status bar.
    void SetFile(const QString& fileName, std::vector<std::string> fileLines);

    view::TStringGrid& m_grid;
    TMainState& m_state;
    IDialogs& m_dialogs;
    TStatusPanels& m_panels;
    settings::TRecentFiles& m_recentFiles;
    std::function<void()> m_onNewTable;
    view::TRecoveryJournal* m_journal = nullptr;
    grid::TFileVersion m_version;
    TFileWatch m_watch;
};

} // namespace quillon::ui
