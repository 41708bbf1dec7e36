// The main window's command vocabulary: every menu item, its shortcut, picture, tool-bar
// hint and handler, and the menus, pop-up menu and tool bar made of them.
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>

#include "ui/FormMain.h"

namespace quillon::ui {

namespace {

// One command as plain data. BuildActions makes one QAction of each entry, and the menus, the
// pop-up menu and the tool bar all show that same action, so its check mark and enabled state
// agree everywhere. Shortcut, Icon, Hint and Handler may be null. The entries are filled by
// position: a new field goes at the end, with a default.
struct TActionEntry {
    // The key in m_actions and the action's object name. The layouts below and the window's code
    // find the action by this exact text, so it must be unique: a second entry of the same name
    // would replace the first in the map.
    const char* Name;
    const char* Caption;
    const char* Shortcut; // several separated by "|"; the menu shows the first
    const char* Icon;     // freedesktop icon names, the first one the theme has is taken

    // Where this is null, Qt uses the caption as the tool tip.
    const char* Hint;     // tool-bar hint, where the item has a tool button
    // A plain function pointer cannot carry the window with it, so the window is passed in at the
    // call. The templates below turn each command into a function of this shape.
    void (*Handler)(TFormMain& form);
    bool Checkable = false;
    bool Checked = false;
    bool AutoCheck = true; // the item flips its own check mark before the handler runs
};

// Handlers: a command of the window itself, or one of a controller's, run as a command.
template <void (TFormMain::*Command)()>
void Window(TFormMain& form)
{
    (form.*Command)();
}

// A command of the controller that the window's `Controller` gives.
template <auto Controller, auto Command>
void Run(TFormMain& form)
{
    // Run<&TFormMain::Exports, &TExportCommands::Export> runs form.Exports().Export() as a
    // command. Window above adds no RunCommand of its own, because the window's methods start one
    // where they need it, and a command started inside another is dropped.
    form.RunCommand([&form] { ((form.*Controller)().*Command)(); });
}

// Spares the table the accessor: Look<&TLookCommands::ChooseFont> runs form.Look().ChooseFont().
// The accessor dereferences m_look, which FormCreate makes after the actions, so none of these may
// be triggered before that.
template <void (TLookCommands::*Command)()>
void Look(TFormMain& form)
{
    Run<&TFormMain::Look, Command>(form);
}

// A row or column command.
template <void (TLineCommands::*Command)(grid::TAxis), grid::TAxis Axis>
void Lines(TFormMain& form)
{
    // Run cannot serve here because these commands take an argument. One method works both ways:
    // Add with Cols is the column command, Add with Rows the row command.
    form.RunCommand([&form] { (form.Lines().*Command)(Axis); });
}

constexpr grid::TAxis Cols = grid::TAxis::Columns;
constexpr grid::TAxis Rows = grid::TAxis::Rows;

// Items without a handler belong to commands that are not built yet: shown, but disabled.
const TActionEntry ActionEntries[] = {
    {"MenuItemNew", "New", "Ctrl+N", "document-new", "New", &Window<&TFormMain::MenuItemNewClick>},
    {"MenuItemOpenCSV", "Open...", "Ctrl+O", "document-open", "Open", &Window<&TFormMain::MenuItemOpenCSVClick>},
    {"MenuItemSave", "Save", "Ctrl+S", "document-save", "Save", &Window<&TFormMain::MenuItemSaveClick>},
    {"MenuItemSaveAs", "Save as...", nullptr, "document-save-as", "Save as", &Window<&TFormMain::MenuItemSaveAsClick>},
    {"MenuItemSaveWithEncoding", "Save with encoding...", nullptr, nullptr, nullptr, &Window<&TFormMain::MenuItemSaveWithEncodingClick>},
    {"MenuItemExport", "Export...", "Ctrl+E", "mail-forward", "Export", &Run<&TFormMain::Exports, &TExportCommands::Export>},
    {"MenuItemTakeSnapshot", "Snapshot", "F9", "camera-photo", "Take a snapshot", &Run<&TFormMain::Snapshots, &TSnapshotCommands::TakeSnapshot>},
    {"MenuItemPrint", "Print", "Ctrl+P", "document-print", "Print", &Run<&TFormMain::Printing, &TPrintCommands::Print>},
    {"MenuItemQuit", "Exit", "Ctrl+X", "system-log-out", nullptr, &Window<&TFormMain::MenuItemQuitClick>},
    {"MenuItemUndo", "Undo", "Ctrl+Z", "edit-undo", "Undo", &Window<&TFormMain::MenuItemUndoClick>},
    {"MenuItemRedo", "Redo", "Ctrl+Y|Ctrl+Shift+Z", "edit-redo", "Redo", &Window<&TFormMain::MenuItemRedoClick>},
    {"MenuItemCopyCell", "Copy", "Ctrl+C", "edit-copy", "Copy", &Run<&TFormMain::Clipboard, &TClipboardCommands::CopyCell>},
    {"MenuItemPasteCell", "Paste", "Ctrl+V", "edit-paste", "Paste", &Run<&TFormMain::Clipboard, &TClipboardCommands::PasteCell>},
    {"MenuItemCopySelection", "Copy selection", "Ctrl+Shift+C", nullptr, nullptr, &Run<&TFormMain::Clipboard, &TClipboardCommands::CopySelection>},
    {"MenuItemPasteCells", "Paste cells", "Ctrl+Shift+V", nullptr, nullptr, &Run<&TFormMain::Clipboard, &TClipboardCommands::PasteCells>},
    {"MenuItemAddCol", "Add", "Shift+Ins", "list-add", "Add colum", &Lines<&TLineCommands::Add, Cols>},
    {"MenuItemDuplicateCol", "Duplicate", "Shift+F8", "edit-copy", "Duplicate column", &Lines<&TLineCommands::Duplicate, Cols>},
    {"MenuItemRemoveCols", "Remove", "Shift+Del", "list-remove", "Remove column(s)", &Lines<&TLineCommands::Remove, Cols>},
    {"MenuItemMoveStartCol", "Start", "Shift+F1", "go-first", "Move column to start", &Lines<&TLineCommands::MoveToStart, Cols>},
    {"MenuItemMoveLeftCol", "Left", "Shift+F2", "go-previous", "Move column to left", &Lines<&TLineCommands::MoveBack, Cols>},
    {"MenuItemMoveRightCol", "Right", "Shift+F3", "go-next", "Move column to right", &Lines<&TLineCommands::MoveOn, Cols>},
    {"MenuItemMoveEndCol", "End", "Shift+F4", "go-last", "Move column to end", &Lines<&TLineCommands::MoveToEnd, Cols>},
    {"MenuItemMoveLeftToRightCol", "Left -> right", "Shift+F5", "media-seek-forward", "Move column from left to right", &Lines<&TLineCommands::MoveFirstToLast, Cols>},
    {"MenuItemMoveRightToLeftCol", "Right -> left", "Shift+F6", "media-seek-backward", "Move column from right to left", &Lines<&TLineCommands::MoveLastToFirst, Cols>},
    {"MenuItemSwapColumns", "Swap", "Shift+F7", "view-refresh", "Swap columns", &Lines<&TLineCommands::SwapEnds, Cols>},
    {"MenuItemAddRow", "Add", "Ctrl+Ins", "list-add", "Add row", &Lines<&TLineCommands::Add, Rows>},
    {"MenuItemDuplicateRow", "Duplicate", "Ctrl+F8", "edit-copy", "Duplicate row", &Lines<&TLineCommands::Duplicate, Rows>},
    {"MenuItemRemoveRows", "Remove", "Ctrl+Del", "list-remove", "Remove row(s)", &Lines<&TLineCommands::Remove, Rows>},
    {"MenuItemMoveTopRow", "To top", "Ctrl+F1", "go-top", "Move row to top", &Lines<&TLineCommands::MoveToStart, Rows>},
    {"MenuItemMoveUpRow", "Up", "Ctrl+F2", "go-up", "Move row up", &Lines<&TLineCommands::MoveBack, Rows>},
    {"MenuItemMoveDownRow", "Down", "Ctrl+F3", "go-down", "Move row down", &Lines<&TLineCommands::MoveOn, Rows>},
    {"MenuItemMoveBottomRow", "To bottom", "Ctrl+F4", "go-bottom", "Move row to bottom", &Lines<&TLineCommands::MoveToEnd, Rows>},
    {"MenuItemTopToBottomRow", "Top -> bottom", "Ctrl+F5", "media-skip-forward", "Move row from top to botttom", &Lines<&TLineCommands::MoveFirstToLast, Rows>},
    {"MenuItemBottomToTopRow", "Bottom -> top", "Ctrl+F6", "media-skip-backward", "Move row from bottom to top", &Lines<&TLineCommands::MoveLastToFirst, Rows>},
    {"MenuItemSwapRows", "Swap", "Ctrl+F7", "view-refresh", "Swap rows", &Lines<&TLineCommands::SwapEnds, Rows>},
    {"MenuItemSortColumn", "Sort by selected column (inc)", nullptr, "view-sort-ascending|go-up", "Order (inc)", &Run<&TFormMain::Sorting, &TSortCommands::SortAscending>},
    {"MenuItemSortColumnDec", "Sort by selected column (dec)", nullptr, "view-sort-descending|go-down", "Order (dec)", &Run<&TFormMain::Sorting, &TSortCommands::SortDescending>},
    {"MenuItemSortDialog", "Sort...", "Ctrl+Shift+O", nullptr, nullptr, &Run<&TFormMain::Sorting, &TSortCommands::SortWithKeys>},
    {"MenuItemRemoveDuplicateRows", "Remove duplicate rows", nullptr, nullptr, nullptr,
     &Run<&TFormMain::Duplicates, &TDuplicateRowsCommands::RemoveDuplicateRows>},
    {"MenuItemFillDown", "Fill down", "Ctrl+D", nullptr, nullptr, &Run<&TFormMain::Transforms, &TTransformCommands::FillDown>},
    {"MenuItemUpperCase", "UPPER CASE", nullptr, nullptr, nullptr, &Run<&TFormMain::Transforms, &TTransformCommands::UpperCase>},
    {"MenuItemLowerCase", "lower case", nullptr, nullptr, nullptr, &Run<&TFormMain::Transforms, &TTransformCommands::LowerCase>},
    {"MenuItemTitleCase", "Title Case", nullptr, nullptr, nullptr, &Run<&TFormMain::Transforms, &TTransformCommands::TitleCase>},
    {"MenuItemTrimSpaces", "Trim spaces", nullptr, nullptr, nullptr, &Run<&TFormMain::Transforms, &TTransformCommands::TrimSpaces>},
    {"MenuItemSplitColumn", "Split column...", nullptr, nullptr, nullptr, &Run<&TFormMain::Transforms, &TTransformCommands::SplitColumn>},
    {"MenuItemJoinColumns", "Join columns...", nullptr, nullptr, nullptr, &Run<&TFormMain::Transforms, &TTransformCommands::JoinColumns>},
    {"MenuItemSearch", "Find", "Ctrl+F", "edit-find", "Search", &Window<&TFormMain::MenuItemSearchClick>},
    {"MenuItemFilter", "Filter...", "Ctrl+Shift+L", nullptr, nullptr, &Window<&TFormMain::MenuItemFilterClick>},
    {"MenuItemReplace", "Replace...", "Ctrl+H", "edit-find-replace", nullptr, &Window<&TFormMain::MenuItemReplaceClick>},
    {"MenuItemGoTo", "Go to...", "Ctrl+G", nullptr, nullptr, &Run<&TFormMain::GoTos, &TGoToCommands::GoTo>},
    {"MenuItemSearchOnline", "Search Online", "Ctrl+I", "system-search", "Search cell on Google", &Run<&TFormMain::Web, &TWebCommands::SearchOnline>},
    {"MenuItemToggleToolBar", "Toolbar", "F4", nullptr, nullptr, &Look<&TLookCommands::ToggleToolBar>, true, true},
    {"MenuItemToggleStatusBar", "Statusbar", "F5", nullptr, nullptr, &Look<&TLookCommands::ToggleStatusBar>, true, true},
    {"MenuItemColumnProfile", "Column profile", "Ctrl+Shift+P", nullptr, nullptr, &Window<&TFormMain::MenuItemColumnProfileClick>, true},
    {"MenuItemAutoresize", "Autoresize", "Ctrl+R", nullptr, nullptr, &Look<&TLookCommands::ToggleAutoresize>, true},
    {"MenuItemToggleLabel", "Toggle label", "Ctrl+L", nullptr, nullptr, &Look<&TLookCommands::ToggleLabel>, true},
    {"MenuItemKeepLineEndings", "Keep line endings", nullptr, nullptr, nullptr, &Window<&TFormMain::MenuItemKeepLineEndingsClick>, true},
    {"MenuItemRowNumbers", "Row numbers", nullptr, nullptr, nullptr, &Window<&TFormMain::MenuItemRowNumbersClick>, true},
    {"MenuItemFont", "Font", nullptr, "preferences-desktop-font", nullptr, &Look<&TLookCommands::ChooseFont>},
    {"MenuItemColorLine1", "Line 1", nullptr, nullptr, nullptr, &Look<&TLookCommands::ChooseLine1Color>},
    {"MenuItemColorLine2", "Line 2", nullptr, nullptr, nullptr, &Look<&TLookCommands::ChooseLine2Color>},
    {"MenuItemColorLabel", "Label", nullptr, nullptr, nullptr, &Look<&TLookCommands::ChooseLabelColor>},
    {"MenuItemSaveOnExit", "Save Settings when Exit", nullptr, nullptr, nullptr, &Look<&TLookCommands::ToggleSaveOnExit>, true, false, false},
    {"MenuItemRestoreDefaults", "Restore defaults", nullptr, "edit-undo", nullptr, &Look<&TLookCommands::RestoreDefaults>},
    {"MenuItemAbout", "About...", nullptr, "help-browser", nullptr, &Window<&TFormMain::MenuItemAboutClick>},
    {"MenuItemWebpage", "Webpage", nullptr, "go-home", nullptr, &Run<&TFormMain::Web, &TWebCommands::OpenWebpage>},
    {"MenuItemDonate", "PayPal - Veltrane", nullptr, nullptr, nullptr, &Run<&TFormMain::Web, &TWebCommands::DonateToVeltrane>},
    {"MenuItemDonate2", "PayPal - Rasmund (Ambercove)", nullptr, nullptr, nullptr, &Run<&TFormMain::Web, &TWebCommands::DonateToRasmund>},
};

// A menu laid out as item names; "-" is a separator, ">Caption" opens a submenu and "<"
// closes it. A submenu that is already built is reused (the pop-up menu repeats two).
const char* const MainMenuLayout[] = {
    ">File", "MenuItemNew", "MenuItemOpenCSV", ">Reopen with encoding", "<", ">Open recent", "<", "-", "MenuItemSave", "MenuItemSaveAs", "MenuItemSaveWithEncoding", "MenuItemExport",
    "MenuItemTakeSnapshot", "-", "MenuItemPrint", "-", "MenuItemQuit", "<",
    ">Edit", "MenuItemUndo", "MenuItemRedo", "-", "MenuItemCopyCell", "MenuItemPasteCell", "-",
    ">Columns", "MenuItemAddCol", "MenuItemDuplicateCol", "MenuItemRemoveCols",
    ">Move", "MenuItemMoveStartCol", "MenuItemMoveLeftCol", "MenuItemMoveRightCol", "MenuItemMoveEndCol", "-",
    "MenuItemMoveLeftToRightCol", "MenuItemMoveRightToLeftCol", "<", "MenuItemSwapColumns", "<",
    ">Rows", "MenuItemAddRow", "MenuItemDuplicateRow", "MenuItemRemoveRows",
    ">Move", "MenuItemMoveTopRow", "MenuItemMoveUpRow", "MenuItemMoveDownRow", "MenuItemMoveBottomRow", "-",
    "MenuItemTopToBottomRow", "MenuItemBottomToTopRow", "<", "MenuItemSwapRows", "<",
    "-", "MenuItemSortColumn", "MenuItemSortColumnDec", "MenuItemSortDialog", "MenuItemRemoveDuplicateRows", "-",
    "MenuItemCopySelection", "MenuItemPasteCells", "<",
    ">Transform", "MenuItemFillDown", "-", "MenuItemUpperCase", "MenuItemLowerCase", "MenuItemTitleCase", "MenuItemTrimSpaces", "-",
    "MenuItemSplitColumn", "MenuItemJoinColumns", "<",
    ">Search", "MenuItemSearch", "MenuItemReplace", "MenuItemFilter", "MenuItemGoTo", "MenuItemSearchOnline", "<",
    ">View", "MenuItemToggleToolBar", "MenuItemToggleStatusBar", "MenuItemColumnProfile", "<",
    ">Settings", "MenuItemAutoresize", "MenuItemToggleLabel", "MenuItemKeepLineEndings", "MenuItemRowNumbers", "MenuItemFont",
    ">Colors", "MenuItemColorLine1", "MenuItemColorLine2", "MenuItemColorLabel", "<",
    "MenuItemSaveOnExit", "MenuItemRestoreDefaults", "<",
    ">Help", "MenuItemAbout", "-", "MenuItemWebpage", ">Donate", "MenuItemDonate", "MenuItemDonate2", "<", "<",
};

// The buttons the window has had from the start keep their order; those added since follow.
const char* const ToolBarLayout[] = {
    "MenuItemNew", "MenuItemOpenCSV", "MenuItemSave", "MenuItemSaveAs", "MenuItemExport", "MenuItemTakeSnapshot",
    "MenuItemPrint", "-", "MenuItemCopyCell", "MenuItemPasteCell", "MenuItemSortColumn", "MenuItemSortColumnDec", "-",
    "MenuItemAddCol", "MenuItemDuplicateCol", "MenuItemRemoveCols", "MenuItemMoveStartCol", "MenuItemMoveLeftCol",
    "MenuItemMoveRightCol", "MenuItemMoveEndCol", "MenuItemMoveLeftToRightCol", "MenuItemMoveRightToLeftCol",
    "MenuItemSwapColumns", "-", "MenuItemAddRow", "MenuItemDuplicateRow", "MenuItemRemoveRows", "MenuItemMoveTopRow",
    "MenuItemMoveUpRow", "MenuItemMoveDownRow", "MenuItemMoveBottomRow", "MenuItemTopToBottomRow",
    "MenuItemBottomToTopRow", "MenuItemSwapRows", "-", "MenuItemSearch", "MenuItemSearchOnline",
    "-", "MenuItemUndo", "MenuItemRedo",
};

QIcon ThemeIcon(const QString& names)
{
    // The order is the order of preference: "view-sort-ascending|go-up" gives go-up only in a
    // theme without the first. If the theme has none of the names, the icon is empty and the
    // action is left with its caption.
    for (const QString& name : names.split(QLatin1Char('|'))) {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    }
    return {};
}

} // namespace

void TFormMain::BuildActions()
{
    for (const TActionEntry& entry : ActionEntries) {
        auto* action = new QAction(QString::fromUtf8(entry.Caption), this);
        action->setObjectName(QString::fromLatin1(entry.Name));
        if (entry.Shortcut != nullptr) {
            // "Ctrl+Y|Ctrl+Shift+Z" becomes two key sequences that both trigger Redo; a text
            // without "|" gives a list of one. A sequence must not appear in two entries: Qt calls
            // a shortcut shared by two enabled actions ambiguous and triggers neither.
            QList<QKeySequence> shortcuts;
            for (const QString& shortcut : QString::fromLatin1(entry.Shortcut).split(QLatin1Char('|')))
                shortcuts << QKeySequence(shortcut);
            action->setShortcuts(shortcuts);
        }
        if (entry.Icon != nullptr)
            action->setIcon(ThemeIcon(QString::fromLatin1(entry.Icon)));
        if (entry.Hint != nullptr)
            action->setToolTip(QString::fromUtf8(entry.Hint));
        action->setCheckable(entry.Checkable);
        // This changes the mark without emitting triggered, so no handler runs. The same holds
        // later, when code sets a mark to follow a setting: only a click, a shortcut or an
        // explicit trigger starts the command.
        action->setChecked(entry.Checked);
        if (entry.Handler == nullptr) {
            action->setEnabled(false);
        } else if (entry.AutoCheck) {
            connect(action, &QAction::triggered, this, [this, handler = entry.Handler] { handler(*this); });
        } else {
            // Qt flips a checkable item's mark itself; this one's handler does that instead.
            connect(action, &QAction::triggered, this, [this, action, handler = entry.Handler](bool checked) {
                {
                    // With the mark off, a click makes Qt set it and send true; this sets it back
                    // to off, and the handler then finds the state from before the click and
                    // decides on the mark itself. The blocker hides the step back from listeners.
                    const QSignalBlocker blocker(action);
                    action->setChecked(!checked);
                }
                // Outside the blocker's scope, so that a change the handler makes to the mark is
                // signalled as usual.
                handler(*this);
            });
        }
        // The window owns the action as its parent; the map only finds it.
        m_actions[action->objectName()] = action;
    }
    // An address the build leaves unset is not offered, rather than made up.
    using TLink = TWebCommands::TLink;
    // Runs after the loop, so it has the last word on whether these four are enabled. The handler
    // alone does not disable an item without an address: a new link command needs its line here
    // too.
    const std::pair<const char*, TLink> links[] = {{"MenuItemSearchOnline", TLink::Search},
                                                   {"MenuItemWebpage", TLink::Webpage},
                                                   {"MenuItemDonate", TLink::DonateVeltrane},
                                                   {"MenuItemDonate2", TLink::DonateRasmund}};
    for (const auto& [name, link] : links)
        Action(QString::fromLatin1(name))->setEnabled(TWebCommands::Offered(link));
}

void TFormMain::BuildEncodingMenu(QMenu& menu)
{
    for (const text::TKnownEncoding& known : text::KnownEncodings()) {
        const QString name = QString::fromLatin1(known.Name);
        auto* action = menu.addAction(name);
        // Leaves letters and digits only, so an encoding called "UTF-8" gets the name
        // "MenuItemReopenUTF8". Two encodings that differ only in punctuation would get the same
        // name, and the map would keep the later one.
        action->setObjectName(QStringLiteral("MenuItemReopen") + QString(name).remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]"))));
        // Copied into the connection, because the item is chosen long after this loop has ended.
        // The inner lambda may refer to that copy, as RunCommand calls it before returning.
        const text::TTextEncoding encoding{known.Name, known.IconvName, false};
        connect(action, &QAction::triggered, this,
                [this, encoding] { RunCommand([this, &encoding] { m_fileCommands.ReopenWithEncoding(encoding); }); });
        m_actions[action->objectName()] = action;
    }
    // A new table has no file to read again.
    connect(&menu, &QMenu::aboutToShow, this, [this, &menu] {
        // The state is brought up to date each time the menu opens, not when the file name
        // changes. Between openings the items can show an outdated state to code that finds them
        // through Action.
        for (QAction* action : menu.actions())
            action->setEnabled(!m_state.CurrentFileName.isEmpty());
    });
}

void TFormMain::BuildRecentMenu(QMenu& menu)
{
    // One item for each place of the list, made once: the list changes while an item's
    // command runs, and an item must not be deleted under its own signal.
    std::vector<QAction*> items;
    // Names count from 1 and the vector from 0: MenuItemOpenRecent1 is items[0]. The names belong
    // to places in the list, not to files, so the file behind a name changes with the list.
    for (int place = 1; place <= settings::TRecentFiles::Capacity; ++place) {
        auto* action = new QAction(this);
        action->setObjectName(QStringLiteral("MenuItemOpenRecent%1").arg(place));
        connect(action, &QAction::triggered, this, [this, action] {
            // Copied before the command starts: opening the file can reorder the list, and the
            // callback below then gives this action the data of another file while the command
            // still needs the name.
            const QString fileName = action->data().toString();
            RunCommand([this, &fileName] { m_fileCommands.OpenRecent(fileName); });
        });
        m_actions[action->objectName()] = action;
        items.push_back(action);
    }
    // Kept by m_recentFiles and called long after this function has returned, so it holds its own
    // copy of the pointers. The menu is held by reference and must live as long as the callback
    // can be called.
    const auto show = [this, &menu, items] {
        // Takes the items out without deleting them, since the window owns them. The loop below
        // puts back as many as there are files, in list order; the rest stay hidden but ready.
        for (QAction* action : items)
            menu.removeAction(action);
        const QStringList& files = m_recentFiles.Files();
        // Relies on the list never being longer than Capacity, as there is one item for each place
        // and the index is not checked.
        for (qsizetype place = 0; place < files.size(); ++place) {
            QAction* action = items[static_cast<std::size_t>(place)];
            // A single '&' in a menu text marks the next letter as a mnemonic and is not shown.
            // "R&D.csv" is therefore set as "R&&D.csv", while the data below keeps the real name
            // for opening.
            action->setText(QString(files[place]).replace(QLatin1Char('&'), QStringLiteral("&&")));
            action->setData(files[place]);
            menu.addAction(action);
        }
        menu.menuAction()->setEnabled(!files.isEmpty());
    };
    m_recentFiles.SetOnChanged(show);
    // The first call sets the menu up for the list as it is now; an empty list disables the whole
    // submenu.
    show();
}

void TFormMain::BuildMenus()
{
    // The menus now open, outermost first; `path` names the innermost. After ">Edit", ">Columns",
    // ">Move" it holds three menus and the path is "/Edit/Columns/Move"; the next "<" drops Move
    // and cuts the path back to "/Edit/Columns".
    std::vector<QMenu*> open;
    std::map<QString, QMenu*> submenus; // "Edit/Columns" and the like
    QString path;
    for (const char* item : MainMenuLayout) {
        const QString entry = QString::fromLatin1(item);
        if (entry.startsWith(QLatin1Char('>'))) {
            const QString caption = entry.mid(1);
            path += QLatin1Char('/') + caption;
            QMenu* menu = open.empty() ? menuBar()->addMenu(caption) : open.back()->addMenu(caption);
            // Keyed by the whole path because captions repeat: the Move menus under Columns and
            // Rows would otherwise overwrite each other.
            submenus[path] = menu;
            open.push_back(menu);
        } else if (entry == QLatin1String("<")) {
            open.pop_back();
            // Cuts at the last slash, so a submenu's caption must not contain one: only part of it
            // would be removed and the later keys would be wrong.
            path.truncate(path.lastIndexOf(QLatin1Char('/')));
        } else if (entry == QLatin1String("-")) {
            open.back()->addSeparator();
        } else {
            // Items, separators and "<" count on an open menu, since back() and pop_back() on an
            // empty vector are undefined. The layout must therefore start with a ">" entry and
            // balance each one with a "<".
            open.back()->addAction(Action(entry));
        }
    }

    // These two submenus are empty in the layout and get their items here. at() throws if a
    // caption in the layout no longer matches the path, so both must be changed together.
    BuildEncodingMenu(*submenus.at(QStringLiteral("/File/Reopen with encoding")));
    BuildRecentMenu(*submenus.at(QStringLiteral("/File/Open recent")));

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_popupMenu->addAction(Action(QStringLiteral("MenuItemCopyCell")));
    m_popupMenu->addAction(Action(QStringLiteral("MenuItemPasteCell")));
    m_popupMenu->addSeparator();
    // The same menu object as in the menu bar, not a copy, so an item added to Edit > Columns
    // shows here as well. Adding it does not move ownership: it still belongs to the Edit menu.
    m_popupMenu->addMenu(submenus.at(QStringLiteral("/Edit/Columns")));
    m_popupMenu->addMenu(submenus.at(QStringLiteral("/Edit/Rows")));
    // Items added since the menu was first made follow its own.
    m_popupMenu->addSeparator();
    m_popupMenu->addAction(Action(QStringLiteral("MenuItemUndo")));
    m_popupMenu->addAction(Action(QStringLiteral("MenuItemRedo")));
    // With this policy Qt emits the signal connected below instead of calling the grid's own
    // context menu handler.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popupMenu->popup(m_grid->viewport()->mapToGlobal(at)); });
}

void TFormMain::BuildMenuKeys()
{
    // Alt and a letter open a menu, F10 the first one, as menus with mnemonics would; the
    // captions keep their text, so no '&' marks the letters.
    static const std::pair<const char*, const char*> MenuKeys[] = {
        {"File", "Alt+F"}, {"Edit", "Alt+E"}, {"Transform", "Alt+R"}, {"Search", "Alt+S"}, {"View", "Alt+V"}, {"Settings", "Alt+T"}, {"Help", "Alt+H"},
    };
    const QList<QAction*> menus = menuBar()->actions();
    // Makes the slot for one menu. The check is done at the key press, not now, so the keys do
    // nothing while the menu bar is hidden or that menu is disabled.
    const auto open = [this](QAction* menu) {
        return [this, menu] {
            if (menuBar()->isVisible() && menu->isEnabled())
                menuBar()->setActiveAction(menu);
        };
    };
    for (QAction* menu : menus) {
        for (const auto& [caption, key] : MenuKeys) {
            // Matched by caption: a top menu renamed in the layout but not in MenuKeys loses its
            // key without any error. Each letter is used once, Transform having R and Settings T,
            // because two shortcuts on the same keys would be ambiguous.
            if (menu->text() == QLatin1String(caption)) {
                auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key)), this);
                connect(shortcut, &QShortcut::activated, this, open(menu));
            }
        }
    }
    // first() must not be called on an empty list.
    if (!menus.isEmpty()) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F10), this);
        connect(shortcut, &QShortcut::activated, this, open(menus.first()));
    }
}

void TFormMain::BuildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("ToolBar1"));
    // The style sheet below selects the bar by this name; under another name its rules would not
    // apply.
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    // Goes with the 16 pixel minimum and maximum width in the style sheet: change both together,
    // or the pictures no longer fit their buttons. With the 2 pixel spacing, each further button
    // takes 18 pixels of the window's width.
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setContentsMargins(0, 5, 0, 0);
    // Buttons hardly larger than their pictures, so that the whole bar fits the window's first
    // width (38 buttons in 703 pixels); a button under the mouse or pressed is shaded.
    m_toolBar->setStyleSheet(QStringLiteral(
        "QToolBar#ToolBar1 { spacing: 2px; }"
        "QToolBar#ToolBar1::separator { width: 5px; }"
        "QToolBar#ToolBar1 QToolButton { border: none; padding: 0px; margin: 0px; min-width: 16px; max-width: 16px; }"
        "QToolBar#ToolBar1 QToolButton:hover { background: palette(midlight); }"
        "QToolBar#ToolBar1 QToolButton:pressed { background: palette(mid); }"
        "QToolBar#ToolBar1 QToolButton:disabled { background: transparent; }"));
    // An entry added to this layout needs an icon in the action table, as a button 16 pixels wide
    // has no room for a caption.
    for (const char* item : ToolBarLayout) {
        const QString entry = QString::fromLatin1(item);
        if (entry == QLatin1String("-"))
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(Action(entry));
    }
}

} // namespace quillon::ui
