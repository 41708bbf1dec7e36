#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QMainWindow>

#include "view/StringGrid.h"
#include "ui/Dialogs.h"
#include "ui/ClipboardCommands.h"
#include "ui/ColumnProfileController.h"
#include "ui/DuplicateRowsCommands.h"
#include "ui/ExportCommands.h"
#include "ui/FileCommands.h"
#include "ui/FilterBar.h"
#include "ui/FilterCommands.h"
#include "ui/ReplaceCommands.h"
#include "ui/FindCommands.h"
#include "ui/LineCommands.h"
#include "ui/LookCommands.h"
#include "ui/MainState.h"
#include "settings/RecentFiles.h"
#include "settings/RecentFilesFile.h"
#include "ui/RecoveryCommands.h"
#include "ui/SettingsFile.h"
#include "ui/PrintCommands.h"
#include "ui/SnapshotCommands.h"
#include "ui/SelectionSummaryController.h"
#include "ui/SortCommands.h"
#include "ui/GoToCommands.h"
#include "ui/TransformCommands.h"
#include "ui/UrlOpener.h"
#include "ui/WebCommands.h"
#include "ui/StatusPanels.h"

class QMenu;
class QToolBar;

namespace quillon::ui {

// The main window: the grid, the menu bar, the grid's pop-up menu, the tool bar and the
// status bar. Handlers are thin: each runs guarded and hands the work to a controller.
class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    // Reads its look from the settings file at `settingsPath` and writes it back there when
    // it goes.
    TFormMain(IDialogs& dialogs, const QString& settingsPath, IUrlOpener& urlOpener = DesktopBrowser(),
              QWidget* parent = nullptr);
    // The browser the program opens addresses in.
    [[nodiscard]] static IUrlOpener& DesktopBrowser();
    ~TFormMain() override;

    [[nodiscard]] view::TStringGrid& StringGrid1() { return *m_grid; }
    [[nodiscard]] TStatusPanels& StatusBar1() { return *m_statusBar; }
    [[nodiscard]] TMainState& State() { return m_state; }
    [[nodiscard]] QMenu* PopupMenu1() { return m_popupMenu; }
    [[nodiscard]] QToolBar* ToolBar1() { return m_toolBar; }
    [[nodiscard]] TFilterBar& FilterBar1() { return *m_filterBar; }
    // The action of a menu item by its name ("MenuItemSave"); null for an unknown name.
    [[nodiscard]] QAction* Action(const QString& name) const;
    [[nodiscard]] TLookCommands& Look() { return *m_look; }
    [[nodiscard]] TLineCommands& Lines() { return m_lineCommands; }
    [[nodiscard]] TSortCommands& Sorting() { return m_sortCommands; }
    [[nodiscard]] TDuplicateRowsCommands& Duplicates() { return m_duplicateRowsCommands; }
    [[nodiscard]] TTransformCommands& Transforms() { return m_transformCommands; }
    [[nodiscard]] TGoToCommands& GoTos() { return m_goToCommands; }
    [[nodiscard]] TClipboardCommands& Clipboard() { return m_clipboardCommands; }
    [[nodiscard]] TExportCommands& Exports() { return m_exportCommands; }
    [[nodiscard]] TSnapshotCommands& Snapshots() { return m_snapshotCommands; }
    [[nodiscard]] TPrintCommands& Printing() { return m_printCommands; }
    [[nodiscard]] TWebCommands& Web() { return m_webCommands; }
    [[nodiscard]] settings::TRecentFiles& RecentFiles() { return m_recentFiles; }
    [[nodiscard]] TFileWatch& FileWatch() { return m_fileCommands.Watch(); }
    [[nodiscard]] TSelectionSummaryController& SelectionSummary() { return *m_selectionSummary; }
    [[nodiscard]] TColumnProfileController& ColumnProfile() { return *m_columnProfile; }

    // Runs a command: first stores what is typed in an open cell editor, as Enter would,
    // then the handler; an error is shown and the window goes on. While a command runs,
    // another one (started from the events its progress dialog lets through) does nothing.
    void RunCommand(const std::function<void()>& handler);

    void MenuItemNewClick();
    void MenuItemOpenCSVClick();
    void MenuItemSaveClick();
    void MenuItemSaveAsClick();
    void MenuItemQuitClick();
    void MenuItemUndoClick();
    void MenuItemRedoClick();
    void FormDropFiles(const QStringList& fileNames);
    void OpenFromCommandLine(const QString& fileName);
    // Offers to recover what programs that did not end normally left unsaved.
    void OfferRecovery();
    [[nodiscard]] view::TRecoveryJournal& Journal() { return *m_journal; }
    void MenuItemSearchClick();
    void MenuItemReplaceClick();
    void MenuItemFilterClick();
    // Switches off the commands that cannot work on the shown rows only.
    void FilterSwitched(bool on);
    void MenuItemAboutClick();
    void MenuItemKeepLineEndingsClick();
    void MenuItemRowNumbersClick();
    void MenuItemColumnProfileClick();
    void MenuItemSaveWithEncodingClick();
    void FindDialog1Find(const TFindRequest& request);
    void StringGrid1DrawCell(view::TCellDrawing& cell);
    void StringGrid1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildGrid();
    void BuildActions();
    void BuildMenus();
    void BuildEncodingMenu(QMenu& menu);
    void BuildRecentMenu(QMenu& menu);
    void BuildMenuKeys();
    void BuildToolBar();
    void FormCreate();
    void FormDestroy();
    void ShowUndoState();
    // Says once in the status bar that the changes cannot be kept for recovery, and why.
    void ShowJournalFailure();

    IDialogs& m_dialogs;
    std::unique_ptr<view::TRecoveryJournal> m_journal; // let go by the history before it goes
    TMainState m_state;
    settings::TRecentFiles m_recentFiles;
    view::TStringGrid* m_grid;
    TStatusPanels* m_statusBar;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_popupMenu = nullptr;
    std::map<QString, QAction*> m_actions;
    TFileCommands m_fileCommands;
    TLineCommands m_lineCommands;
    TSortCommands m_sortCommands;
    TDuplicateRowsCommands m_duplicateRowsCommands;
    TTransformCommands m_transformCommands;
    TGoToCommands m_goToCommands;
    TClipboardCommands m_clipboardCommands;
    TFindCommands m_findCommands;
    TReplaceCommands m_replaceCommands;
    TExportCommands m_exportCommands;
    TSnapshotCommands m_snapshotCommands;
    TPrintCommands m_printCommands;
    TWebCommands m_webCommands;
    std::unique_ptr<TLookCommands> m_look;     // made once the menu items exist
    TFilterBar* m_filterBar = nullptr;
    std::unique_ptr<TFilterCommands> m_filterCommands;
    std::unique_ptr<TRecoveryCommands> m_recoveryCommands;
    // Children of the window, made once the grid and the menu items exist.
    TSelectionSummaryController* m_selectionSummary = nullptr;
    TColumnProfileController* m_columnProfile = nullptr;
    std::unique_ptr<TSettingsFile> m_settings;
    settings::TRecentFilesFile m_recentFilesFile;
    QString m_settingsPath;
    bool m_commandRunning = false;
    QString m_journalFailureShown;
};

} // namespace quillon::ui
