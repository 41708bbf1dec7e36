/*
 * Builds the main window, wires its parts together and passes menu, draw, drop and close events on
 * to the command objects. The build order counts: actions come before the menus, tool bar and
 * check marks that look them up by name, and the settings are read once all of these stand.
 * Handlers that may open a dialog or change the table's contents go through RunCommand, which
 * stores an open cell edit, guards the work and lets one command run at a time. On the way out the
 * settings are written while the grid and the bars still exist.
 */
#include "ui/FormMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLocale>
#include <QMimeData>
#include <QScopeGuard>
#include <QToolBar>
#include <QUrl>

#include "ui/CommandGuard.h"
#include "ui/Messages.h"

namespace quillon::ui {

namespace {

const QString WindowCaption = QStringLiteral("Quillon - A simple CSV editor");

// The local files among the dropped items, in the order they came.
QStringList DroppedFiles(const QMimeData* data)
{
    QStringList names;
    if (data == nullptr)
        return names;
    // Two files and a web address dropped together give the two files. Dropped plain text holds no
    // URLs, so the list stays empty and the drag handlers do not accept it.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            names << url.toLocalFile();
    return names;
}

} // namespace

IUrlOpener& TFormMain::DesktopBrowser()
{
    static TDesktopUrlOpener browser;
    return browser;
}

// Members are initialised in the order the class declares them, whatever the order here. The
// command objects take references to the grid, the status bar, m_state and m_recentFiles, so those
// four must stay declared before them in the header.
TFormMain::TFormMain(IDialogs& dialogs, const QString& settingsPath, IUrlOpener& urlOpener, QWidget* parent)
    : QMainWindow(parent),
      m_dialogs(dialogs),
      m_journal(std::make_unique<view::TRecoveryJournal>(view::TRecoveryJournal::DefaultFolder())),
      m_grid(new view::TStringGrid(this)),
      m_statusBar(new TStatusPanels(this)),
      m_fileCommands(*m_grid, m_state, dialogs, *m_statusBar, m_recentFiles),
      m_lineCommands(*m_grid, dialogs),
      m_sortCommands(*m_grid, dialogs),
      m_duplicateRowsCommands(*m_grid, dialogs, *m_statusBar), m_transformCommands(*m_grid, dialogs),
      m_goToCommands(*m_grid, dialogs),
      m_clipboardCommands(*m_grid),
      m_findCommands(*m_grid, m_state, dialogs),
      m_replaceCommands(*m_grid, m_state, dialogs, *m_statusBar),
      m_exportCommands(*m_grid, m_state, dialogs),
      m_snapshotCommands(*this, dialogs),
      m_printCommands(*m_grid, m_state, dialogs),
      m_webCommands(*m_grid, urlOpener),
      m_recentFilesFile(settingsPath, m_recentFiles),
      m_settingsPath(settingsPath)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(WindowCaption);
    // The client area is 703 x 415 below the menu bar.
    setGeometry(400, 185, 703, 435);
    setMinimumSize(690, 200);
    setAcceptDrops(true);

    BuildGrid();
    setCentralWidget(m_grid);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(m_statusBar);
    // The three builders after this one fetch actions or menus by name. Run earlier, they would
    // find an empty map and hand null actions to Qt.
    BuildActions();
    BuildMenus();
    BuildMenuKeys();
    BuildToolBar();
    m_filterBar = new TFilterBar(this);
    addToolBarBreak();
    addToolBar(m_filterBar);
    m_filterBar->hide();
    m_filterCommands = std::make_unique<TFilterCommands>(*m_grid, *m_filterBar, m_dialogs, *m_statusBar,
                                                         [this](bool on) { FilterSwitched(on); });
    connect(m_filterBar, &TFilterBar::Changed, this, [this] { RunCommand([this] { m_filterCommands->Apply(); }); });
    connect(m_filterBar, &TFilterBar::CloseRequested, this, [this] { RunCommand([this] { m_filterCommands->Close(); }); });
    // A table read or made anew starts unfiltered.
    m_fileCommands.SetOnNewTable([this] { m_filterCommands->Close(); });
    // A change of the file on disk is told between commands, never over a dialog.
    FileWatch().SetBusy([this] { return m_commandRunning || QApplication::activeModalWidget() != nullptr; });
    FileWatch().SetOnChange([this] { RunCommand([this] { m_fileCommands.ChangedOnDisk(); }); });
    connect(&m_grid->History(), &view::TUndoHistory::Changed, this, &TFormMain::ShowUndoState);
    ShowUndoState();
    connect(m_grid, &view::TStringGrid::ErrorOccurred, this, [this](const QString& message) { m_dialogs.ShowError(message); });
    m_grid->SetOnLargeEdit([this](std::size_t bytes, std::size_t lines) {
        // A fixed locale gives the same number format on every system: 2500000 bytes read as "2.5
        // MB" and 12000 lines as "12,000".
        const QLocale english(QLocale::English);
        const QString question = Messages::EditLargeCellQuestion(
            english.formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeSIFormat),
            english.toString(static_cast<qulonglong>(lines)));
        return m_dialogs.Ask(question, Messages::ConfirmationCaption, false) == TAnswer::Yes;
    });
    // Every command that can make a step too large for the undo history asks here, No first.
    m_grid->SetOnLargeStep([this] {
        return m_dialogs.Ask(Messages::TooLargeToUndoQuestion, Messages::ConfirmationCaption, false, TAnswer::No)
            == TAnswer::Yes;
    });
    connect(&m_grid->History(), &view::TUndoHistory::ClearedForLargeStep, this,
            [this] { m_statusBar->ShowNote(Messages::HistoryClearedForLargeStep); });
    m_grid->setFocus();
    FormCreate();
    // Joined only after the window is set up and the settings are read, so nothing done to the
    // grid before this line reaches the journal through the history.
    m_grid->History().SetJournal(m_journal.get());
    m_fileCommands.SetJournal(m_journal.get());
    m_fileCommands.BeginJournal();
    m_recoveryCommands = std::make_unique<TRecoveryCommands>(*m_grid, m_fileCommands, *m_journal, dialogs);
    m_selectionSummary = new TSelectionSummaryController(*m_grid, *m_statusBar, this);
    m_columnProfile = new TColumnProfileController(*this, *m_grid, *Action(QStringLiteral("MenuItemColumnProfile")));
}

void TFormMain::OfferRecovery()
{
    RunCommand([this] { m_recoveryCommands->OfferRecovery(); });
}

TFormMain::~TFormMain()
{
    // They watch the grid: they go before it does, so that nothing the grid tells on its way
    // out reaches them.
    delete m_columnProfile;
    delete m_selectionSummary;
    FormDestroy();
    // The history is reached through the grid, a child widget that Qt deletes after the window's
    // members, m_journal among them. Without this line it would be left with a pointer to a
    // journal already gone.
    m_grid->History().SetJournal(nullptr);
}

void TFormMain::FormCreate()
{
    const TCheckMarks marks{Action(QStringLiteral("MenuItemToggleToolBar")), Action(QStringLiteral("MenuItemToggleStatusBar")),
                            Action(QStringLiteral("MenuItemAutoresize")), Action(QStringLiteral("MenuItemToggleLabel")),
                            Action(QStringLiteral("MenuItemSaveOnExit")), Action(QStringLiteral("MenuItemKeepLineEndings"))};
    m_look = std::make_unique<TLookCommands>(*m_grid, *m_toolBar, *m_statusBar, m_state, m_dialogs, marks);
    // The mark shows the table's header setting, whatever changed it (a removed header row too).
    connect(&m_grid->Table(), &grid::TGridTable::FixedRowsChanged, this,
            [this, label = marks.ToggleLabel] { label->setChecked(m_grid->Table().HeaderRowOn()); });
    m_grid->SetOnDrawCell([this](view::TCellDrawing& cell) { StringGrid1DrawCell(cell); });
    connect(m_grid, &view::TStringGrid::Clicked, this, &TFormMain::StringGrid1Click);
    // The target refers to m_look and to the check marks, so both are made first. Reading comes
    // last, when the draw hook and the header mark's connection are in place to follow what it
    // changes.
    m_settings = std::make_unique<TSettingsFile>(
        m_settingsPath, TSettingsFile::TTarget{*m_grid, *m_toolBar, *m_statusBar, m_state, marks, *m_look});
    m_recentFilesFile.Read();
    RunGuarded(m_dialogs, [this] { m_settings->Read(); });
}

void TFormMain::FormDestroy()
{
    // The hook draws through m_look, which is destroyed before the grid is. A repaint in between
    // must not reach it.
    m_grid->SetOnDrawCell({});
    // Guarded one by one, so that a failure to write the settings does not keep the list of recent
    // files from being written, and no error leaves the destructor that calls this.
    RunGuarded(m_dialogs, [this] { m_settings->Write(); });
    RunGuarded(m_dialogs, [this] { m_recentFilesFile.Write(); });
}

void TFormMain::MenuItemSearchClick()
{
    // The callback starts a command of its own through FindDialog1Find, so it can work only after
    // ShowFindDialog has returned and this command is over. Called sooner, it would be dropped by
    // RunCommand.
    RunCommand([this] { m_dialogs.ShowFindDialog([this](const TFindRequest& request) { FindDialog1Find(request); }); });
}

void TFormMain::MenuItemKeepLineEndingsClick()
{
    // Qt has already flipped the mark when the handler runs, so isChecked() gives the new state.
    m_state.KeepLineEndings = Action(QStringLiteral("MenuItemKeepLineEndings"))->isChecked();
}

void TFormMain::MenuItemRowNumbersClick()
{
    m_grid->SetRowNumbers(Action(QStringLiteral("MenuItemRowNumbers"))->isChecked());
}

void TFormMain::MenuItemColumnProfileClick()
{
    RunCommand([this] { m_columnProfile->Toggle(); });
}

void TFormMain::MenuItemSaveWithEncodingClick()
{
    RunCommand([this] { m_fileCommands.SaveWithEncoding(); });
}

void TFormMain::MenuItemReplaceClick()
{
    RunCommand([this] {
        m_dialogs.ShowReplaceDialog(
            [this](TReplaceAction action, const TReplaceRequest& request) {
                RunCommand([&] { m_replaceCommands.Act(action, request); });
            },
            [this] {
                // True when more than one cell is selected: columns 2 to 2 with rows 3 to 3 give
                // false, columns 2 to 4 give true.
                const grid::TCellRange selection = m_grid->Selection();
                return selection.Left != selection.Right || selection.Top != selection.Bottom;
            });
    });
}

void TFormMain::MenuItemFilterClick()
{
    RunCommand([this] { m_filterCommands->Show(); });
}

void TFormMain::FilterSwitched(bool on)
{
    static const char* const RowCommands[] = {
        "MenuItemAddRow",        "MenuItemDuplicateRow",   "MenuItemMoveTopRow",     "MenuItemMoveUpRow",
        "MenuItemMoveDownRow",   "MenuItemMoveBottomRow",  "MenuItemTopToBottomRow", "MenuItemBottomToTopRow",
        "MenuItemSwapRows",      "MenuItemSortColumn",     "MenuItemSortColumnDec",  "MenuItemPasteCells",
        "MenuItemSortDialog",
    };
    // Menu item, shortcut and tool button share one action, so this switches them together.
    // Switching the filter off enables every listed command without asking why it was disabled:
    // one that can be off for another reason does not belong in the list. Each name must exist in
    // the action table, as the result is used unchecked.
    for (const char* name : RowCommands)
        Action(QString::fromLatin1(name))->setEnabled(!on);
}

void TFormMain::MenuItemAboutClick()
{
    RunCommand([this] { m_dialogs.ShowAboutBox(); });
}

void TFormMain::FindDialog1Find(const TFindRequest& request)
{
    RunCommand([&] { m_findCommands.FindNext(request); });
}

void TFormMain::StringGrid1DrawCell(view::TCellDrawing& cell)
{
    m_look->DrawCell(cell);
}

void TFormMain::StringGrid1Click()
{
    m_look->Click();
}

void TFormMain::BuildGrid()
{
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    grid::TGridTable& table = m_grid->Table();
    table.SetColCount(6);
    table.SetRowCount(18);
    // Sizing the empty table must not be left behind as a step the user could undo.
    m_grid->History().Clear();
    m_grid->SetDefaultColWidth(100);
    m_grid->SetDefaultRowHeight(18);
    static constexpr int DesignedWidths[] = {101, 101, 101, 101, 101, 105};
    for (int col = 0; col < 6; ++col)
        m_grid->SetColWidths(col, DesignedWidths[col]);
    m_grid->SetColor(grid::clCream);
    m_grid->SetAlternateColor(grid::PaleRowColor);
    // Typing goes to the top left cell from the start.
    m_grid->SetCurrentCol(0);
}

QAction* TFormMain::Action(const QString& name) const
{
    const auto found = m_actions.find(name);
    return found == m_actions.end() ? nullptr : found->second;
}

void TFormMain::RunCommand(const std::function<void()>& handler)
{
    // A command's progress dialog lets events through while it works: one command at a time.
    if (m_commandRunning)
        return;
    m_commandRunning = true;
    // Clears the flag on every way out, an exception included. A flag left set would make each
    // later command do nothing, closing the window among them.
    const auto done = qScopeGuard([this] { m_commandRunning = false; });
    RunGuarded(m_dialogs, [&] {
        // Inside the guard and before the handler: if storing the typed text throws, the handler
        // does not run on a table that lacks it.
        m_grid->CommitEdit();
        handler();
    });
}

void TFormMain::ShowUndoState()
{
    const view::TUndoHistory& history = m_grid->History();
    QAction* undo = Action(QStringLiteral("MenuItemUndo"));
    QAction* redo = Action(QStringLiteral("MenuItemRedo"));
    undo->setEnabled(history.CanUndo());
    undo->setText(Messages::WithStep(Messages::UndoCaption, history.CanUndo() ? history.UndoText() : QString()));
    redo->setEnabled(history.CanRedo());
    redo->setText(Messages::WithStep(Messages::RedoCaption, history.CanRedo() ? history.RedoText() : QString()));
    ShowJournalFailure();
}

void TFormMain::ShowJournalFailure()
{
    // The journal writes on a thread of its own: a failure shows at the step after it.
    if (m_journal == nullptr)
        return;
    const QString failure = QString::fromStdString(m_journal->Writer().Failure());
    // This runs at each change of the history, so a failure is told once and not at every step. A
    // different text is shown again; the same text is not, even if the failure was gone in
    // between.
    if (failure.isEmpty() || failure == m_journalFailureShown)
        return;
    m_journalFailureShown = failure;
    m_statusBar->ShowNote(Messages::JournalFailed(failure));
}

void TFormMain::MenuItemUndoClick()
{
    RunCommand([this] { m_grid->History().Undo(); });
}

void TFormMain::MenuItemRedoClick()
{
    RunCommand([this] { m_grid->History().Redo(); });
}

void TFormMain::MenuItemNewClick()
{
    RunCommand([this] { m_fileCommands.New(); });
}

void TFormMain::MenuItemOpenCSVClick()
{
    RunCommand([this] { m_fileCommands.Open(); });
}

void TFormMain::MenuItemSaveClick()
{
    RunCommand([this] { m_fileCommands.Save(); });
}

void TFormMain::MenuItemSaveAsClick()
{
    RunCommand([this] { m_fileCommands.SaveAs(); });
}

void TFormMain::MenuItemQuitClick()
{
    // Not wrapped in RunCommand: closeEvent starts a command to ask about unsaved changes. Inside
    // another command that one would be skipped and the window would stay open.
    close();
}

void TFormMain::FormDropFiles(const QStringList& fileNames)
{
    RunCommand([&] { m_fileCommands.DropFiles(fileNames); });
}

void TFormMain::OpenFromCommandLine(const QString& fileName)
{
    RunCommand([&] { m_fileCommands.OpenFromCommandLine(fileName); });
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    // Stays false when RunCommand skips the question because a command is running, or when the
    // question ends in an error. In both cases the window stays open, so no changes are lost
    // unasked.
    bool goOn = false;
    RunCommand([&] { goOn = m_fileCommands.ConfirmDiscard(); });
    if (goOn)
        event->accept();
    else
        event->ignore();
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormMain::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event)
{
    const QStringList names = DroppedFiles(event->mimeData());
    if (names.isEmpty())
        return;
    // Answered before the files are opened, so the reply to the drag's source does not depend on
    // how the opening goes.
    event->acceptProposedAction();
    FormDropFiles(names);
}

} // namespace quillon::ui
