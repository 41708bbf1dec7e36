// The window as designed: caption and size, the grid's designed values, the menu bar, the
// grid's pop-up menu, the tool bar and the status bar's panels. The menus are walked as
// the user sees them and compared line by line with tables written out here.

#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "UiTestSupport.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::IsEmpty;

// One line per entry, indented by submenu depth: "Caption  Shortcut  [x]",
// "-" for a separator and "Caption >" for a submenu, whose entries follow.
void Walk(const QList<QAction*>& actions, int depth, std::vector<std::string>& lines)
{
    // Two spaces per level, the same unit the expected tables use. The Start item under Edit >
    // Columns > Move is at depth 3 and so begins with six spaces.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            lines.push_back(indent + "-");
        } else if (QMenu* submenu = action->menu()) {
            // The title goes in before the recursive call, so a submenu's entries follow it one
            // level deeper. An empty submenu leaves just its title line, which is how "Open recent
            // >" appears in ExpectedMenuBar. A submenu's own enabled state is not written.
            lines.push_back(indent + submenu->title().toStdString() + " >");
            Walk(submenu->actions(), depth + 1, lines);
        } else {
            std::string line = indent + action->text().toStdString();
            // PortableText spells keys the same on each platform and in each language ("Ctrl+S"),
            // so the tables can hold plain strings. Native text would vary with the machine
            // running the test.
            if (!action->shortcut().isEmpty())
                line += "  " + action->shortcut().toString(QKeySequence::PortableText).toStdString();
            // An item that cannot be checked gets no mark at all, so the tables tell "Font" from
            // an unchecked "Row numbers  [ ]".
            if (action->isCheckable())
                line += action->isChecked() ? "  [x]" : "  [ ]";
            // The disabled mark comes last, after shortcut and check mark. The tables must keep
            // this order, as in "Undo  Ctrl+Z  (disabled)".
            if (!action->isEnabled())
                line += "  (disabled)";
            lines.push_back(line);
        }
    }
}

// Starts the recursion at depth 0 with an empty list. The other overload just appends, so a list
// that already held lines would keep them.
std::vector<std::string> Walk(const QList<QAction*>& actions)
{
    std::vector<std::string> lines;
    Walk(actions, 0, lines);
    return lines;
}

// The Columns and Rows submenus, which the pop-up menu repeats; `indent` is their depth.
std::vector<std::string> ColumnsAndRows(const std::string& indent)
{
    // Indented as if Columns and Rows stood at the top level. The two halves use the same keys,
    // Ins, Del and F1 to F8, with Shift for columns and Ctrl for rows.
    const std::vector<std::string> lines = {
        "Columns >",
        "  Add  Shift+Ins",
        "  Duplicate  Shift+F8",
        "  Remove  Shift+Del",
        "  Move >",
        "    Start  Shift+F1",
        "    Left  Shift+F2",
        "    Right  Shift+F3",
        "    End  Shift+F4",
        "    -",
        "    Left -> right  Shift+F5",
        "    Right -> left  Shift+F6",
        "  Swap  Shift+F7",
        "Rows >",
        "  Add  Ctrl+Ins",
        "  Duplicate  Ctrl+F8",
        "  Remove  Ctrl+Del",
        "  Move >",
        "    To top  Ctrl+F1",
        "    Up  Ctrl+F2",
        "    Down  Ctrl+F3",
        "    To bottom  Ctrl+F4",
        "    -",
        "    Top -> bottom  Ctrl+F5",
        "    Bottom -> top  Ctrl+F6",
        "  Swap  Ctrl+F7",
    };
    // The prefix goes before the line's own indentation, so the inner depths are kept: with an
    // indent of two spaces, "  Add  Shift+Ins" becomes "    Add  Shift+Ins", depth 2 in the menu
    // bar.
    std::vector<std::string> indented;
    for (const std::string& line : lines)
        indented.push_back(indent + line);
    return indented;
}

// Holds captions, shortcuts, order, check marks and enabled states as they are in a form just
// built. The walk has to run before anything in the test changes that state, and a change to any
// of these in the menus has to be made here as well.
std::vector<std::string> ExpectedMenuBar()
{
    std::vector<std::string> lines = {
        "File >",
        "  New  Ctrl+N",
        "  Open...  Ctrl+O",
        "  Reopen with encoding >",
        "    UTF-8",
        "    UTF-16 LE",
        "    UTF-16 BE",
        "    Windows-1250",
        "    Windows-1251",
        "    Windows-1252",
        "    ISO-8859-1",
        "    ISO-8859-2",
        "    ISO-8859-15",
        "    Shift_JIS",
        "    GB18030",
        "    Big5",
        "    KOI8-R",
        "  Open recent >",
        "  -",
        "  Save  Ctrl+S",
        "  Save as...",
        "  Save with encoding...",
        "  Export...  Ctrl+E",
        "  Snapshot  F9",
        "  -",
        "  Print  Ctrl+P",
        "  -",
        "  Exit  Ctrl+X",
        "Edit >",
        "  Undo  Ctrl+Z  (disabled)",
        "  Redo  Ctrl+Y  (disabled)",
        "  -",
        "  Copy  Ctrl+C",
        "  Paste  Ctrl+V",
        "  -",
    };
    for (const std::string& line : ColumnsAndRows("  "))
        lines.push_back(line);
    // These lines go on inside the Edit menu, whose title is in the first block, so nothing may be
    // put between the Columns and Rows lines and this separator.
    const std::vector<std::string> rest = {
        "  -",
        "  Sort by selected column (inc)",
        "  Sort by selected column (dec)",
        "  Sort...  Ctrl+Shift+O",
        "  Remove duplicate rows",
        "  -",
        "  Copy selection  Ctrl+Shift+C",
        "  Paste cells  Ctrl+Shift+V",
        "Transform >",
        "  Fill down  Ctrl+D",
        "  -",
        "  UPPER CASE",
        "  lower case",
        "  Title Case",
        "  Trim spaces",
        "  -",
        "  Split column...",
        "  Join columns...",
        "Search >",
        "  Find  Ctrl+F",
        "  Replace...  Ctrl+H",
        "  Filter...  Ctrl+Shift+L",
        "  Go to...  Ctrl+G",
        "  Search Online  Ctrl+I",
        "View >",
        "  Toolbar  F4  [x]",
        "  Statusbar  F5  [x]",
        "  Column profile  Ctrl+Shift+P  [ ]",
        "Settings >",
        "  Autoresize  Ctrl+R  [ ]",
        "  Toggle label  Ctrl+L  [ ]",
        "  Keep line endings  [ ]",
        "  Row numbers  [ ]",
        "  Font",
        "  Colors >",
        "    Line 1",
        "    Line 2",
        "    Label",
        "  Save Settings when Exit  [ ]",
        "  Restore defaults",
        "Help >",
        "  About...",
        "  -",
        "  Webpage  (disabled)",
        "  Donate >",
        "    PayPal - Veltrane  (disabled)",
        "    PayPal - Rasmund (Ambercove)  (disabled)",
    };
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

// Gives the tests below their suite name. GoogleTest builds a new fixture object for each test, so
// what one test toggles in its members does not reach the next.
class MainWindow : public FormTest {};

TEST_F(MainWindow, CaptionGeometryAndStartState)
{
    EXPECT_EQ(m_form.windowTitle(), "Quillon - A simple CSV editor");
    // The geometry is the client area without the window frame and can be read before the window
    // is shown. ToolBarShowsEveryButtonAtTheFirstSize depends on the width of 703.
    EXPECT_EQ(m_form.geometry(), QRect(400, 185, 703, 435));
    EXPECT_EQ(m_form.minimumSize(), QSize(690, 200));
    EXPECT_TRUE(m_form.acceptDrops());
    EXPECT_EQ(m_form.centralWidget(), &m_form.StringGrid1());
    // The form's own focusWidget() names the child that takes the focus once the window is active,
    // so this holds while the window is still hidden. QApplication's would need an active window.
    EXPECT_EQ(m_form.focusWidget(), &m_form.StringGrid1());

    EXPECT_TRUE(m_form.State().CurrentFileName.isEmpty());
    EXPECT_EQ(m_form.State().CurrentDelimiter, ',');
    EXPECT_EQ(m_form.State().OpenFilterIndex, 0);
    EXPECT_EQ(m_form.State().SaveFilterIndex, 0);
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), "");
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

TEST_F(MainWindow, GridAsDesigned)
{
    const view::TStringGrid& grid = m_form.StringGrid1();
    EXPECT_EQ(Table().ColCount(), 6);
    EXPECT_EQ(Table().RowCount(), 18);
    EXPECT_EQ(Table().FixedRows(), 0);
    // Setting up the designed size and column widths must not count as an edit.
    EXPECT_FALSE(Modified());
    EXPECT_EQ(grid.DefaultColWidth(), 100);
    EXPECT_EQ(grid.DefaultRowHeight(), 18);
    // None of the columns has the default width of 100, so the widths have to be set one by one;
    // the last is four pixels wider than the others.
    const int widths[] = {101, 101, 101, 101, 101, 105};
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(grid.ColWidths(col), widths[col]) << "column " << col;
    // Without a settings file the rows start pale, then white.
    EXPECT_EQ(grid.Color(), grid::PaleRowColor);
    EXPECT_EQ(grid.AlternateColor(), grid::clWhite);
    // Typing right after start edits the top left cell.
    EXPECT_TRUE(grid.currentIndex().isValid());
    EXPECT_EQ(grid.CurrentCol(), 0);
    EXPECT_EQ(grid.CurrentRow(), 0);
}

TEST_F(MainWindow, MenuBarItemsInOrder)
{
    EXPECT_EQ(Walk(m_form.menuBar()->actions()), ExpectedMenuBar());
}

TEST_F(MainWindow, ActionsAreFoundByTheirItemNames)
{
    struct TNamed {
        const char* Name;
        const char* Caption;
    };
    // The caption alone cannot identify an item: "Swap" stands in both the Columns and the Rows
    // submenu, and only the item name tells which is meant.
    const TNamed named[] = {
        {"MenuItemNew", "New"},           {"MenuItemOpenCSV", "Open..."},
        {"MenuItemSave", "Save"},         {"MenuItemSaveAs", "Save as..."},
        {"MenuItemQuit", "Exit"},         {"MenuItemSwapColumns", "Swap"},
        {"MenuItemSortColumnDec", "Sort by selected column (dec)"},
    };
    for (const TNamed& item : named) {
        QAction* action = m_form.Action(item.Name);
        ASSERT_NE(action, nullptr) << item.Name;
        EXPECT_EQ(action->text(), item.Caption);
    }
    // An unknown name gives null instead of some other action. The tool bar test relies on this: a
    // mistyped item name there compares unequal to the button's action and fails.
    EXPECT_EQ(m_form.Action("MenuItemNoSuchThing"), nullptr);
}

// Alt and a letter open each menu, F10 the first; the captions keep their text.
TEST_F(MainWindow, AltAndALetterOpenTheMenus)
{
    // Key presses reach the menu bar's shortcuts only in an active window, so the form is shown,
    // activated and waited for before the first key.
    m_form.show();
    QApplication::setActiveWindow(&m_form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    // Search has Alt+S and Settings has Alt+T, which leaves Alt+R for Transform. F10 goes without
    // a modifier.
    const std::pair<QKeyCombination, const char*> keys[] = {
        {Qt::ALT | Qt::Key_F, "File"},     {Qt::ALT | Qt::Key_E, "Edit"},     {Qt::ALT | Qt::Key_R, "Transform"}, {Qt::ALT | Qt::Key_S, "Search"},
        {Qt::ALT | Qt::Key_V, "View"},     {Qt::ALT | Qt::Key_T, "Settings"}, {Qt::ALT | Qt::Key_H, "Help"},
        {QKeyCombination(Qt::Key_F10), "File"},
    };
    for (const auto& [key, caption] : keys) {
        // The offscreen platform gives the window back its activation only when asked.
        QApplication::setActiveWindow(&m_form);
        // The key goes to the grid, where typing normally arrives, so this also shows that the
        // grid does not keep Alt and a letter for itself as cell input.
        QTest::keyClick(&m_form.StringGrid1(), key.key(), key.keyboardModifiers());
        QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(open, nullptr) << caption;
        // QMenu::title() would return an ampersand if the caption held one, so the letters cannot
        // come from "&File" style captions without failing here and in the menu walk.
        EXPECT_EQ(open->title(), caption);
        // An open popup takes the keyboard and would still be the active popup on the next pass,
        // so it is closed and the pending events are handled first.
        open->close();
        QApplication::processEvents();
    }
}

// Row numbers down the left, as the status bar counts rows; a click on one selects its row.
TEST_F(MainWindow, RowNumbersSelectTheirRow)
{
    view::TStringGrid& grid = m_form.StringGrid1();
    // Children of a hidden window report isVisible() as false, so without this the first check
    // would prove nothing and the next one would fail.
    m_form.show();
    EXPECT_FALSE(grid.verticalHeader()->isVisible());
    Trigger("MenuItemRowNumbers");
    EXPECT_TRUE(grid.verticalHeader()->isVisible());
    Trigger("MenuItemToggleLabel");
    ASSERT_EQ(Table().FixedRows(), 1);
    // Header sections count the rows below the fixed ones, while the numbers count table rows from
    // 1: section 0 with one fixed row is table row 1, shown as 2.
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toInt(), 2);
    QHeaderView* numbers = grid.verticalHeader();
    // Aims five pixels inside section 2, which is table row 3 because of the one fixed row. The
    // selection is therefore row 3 from column 0 to the last column.
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, QPoint(5, numbers->sectionViewportPosition(2) + 5));
    EXPECT_EQ(grid.Selection(), (grid::TCellRange{0, 3, Table().ColCount() - 1, 3}));
    Trigger("MenuItemRowNumbers");
    EXPECT_FALSE(grid.verticalHeader()->isVisible());
}

// The menu's own items first, in their order (Copy, Paste, a separator, the Columns and
// Rows submenus); the items added since, Undo and Redo, after a separator at the end.
TEST_F(MainWindow, PopupMenuRepeatsCopyPasteColumnsAndRowsThenUndoRedo)
{
    QMenu* popup = m_form.PopupMenu1();
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> expected = {"Copy  Ctrl+C", "Paste  Ctrl+V", "-"};
    for (const std::string& line : ColumnsAndRows(""))
        expected.push_back(line);
    for (const char* line : {"-", "Undo  Ctrl+Z  (disabled)", "Redo  Ctrl+Y  (disabled)"})
        expected.emplace_back(line);
    EXPECT_EQ(Walk(popup->actions()), expected);

    // The same items as the Edit menu's, so they run the same handlers.
    QMenu* edit = m_form.menuBar()->actions().at(1)->menu();
    ASSERT_NE(edit, nullptr);
    const QList<QAction*> popupItems = popup->actions();
    const QList<QAction*> editItems = edit->actions();
    // The eight are Copy, Paste, a separator, Columns, Rows, a separator, Undo and Redo. Both size
    // checks stop the test before an index below could run past its list.
    ASSERT_EQ(popupItems.size(), 8);
    ASSERT_GE(editItems.size(), 8);
    EXPECT_EQ(popupItems[0], m_form.Action("MenuItemCopyCell"));
    EXPECT_EQ(popupItems[1], m_form.Action("MenuItemPasteCell"));
    // Columns and Rows are at 3 and 4 here but at 6 and 7 in Edit, after Undo, Redo, Copy, Paste
    // and two separators. Comparing pointers catches a second menu with the same captions, which
    // the walk would accept.
    EXPECT_EQ(popupItems[3]->menu(), editItems[6]->menu());
    EXPECT_EQ(popupItems[4]->menu(), editItems[7]->menu());
    EXPECT_EQ(popupItems[6], m_form.Action("MenuItemUndo"));
    EXPECT_EQ(popupItems[7], m_form.Action("MenuItemRedo"));
}

TEST_F(MainWindow, GridContextMenuRequestShowsThePopupMenu)
{
    m_form.show();
    view::TStringGrid& grid = m_form.StringGrid1();
    EXPECT_EQ(grid.contextMenuPolicy(), Qt::CustomContextMenu);

    // Sends the signal Qt emits under the policy checked above, without a real right click. The
    // handler has to return while the menu is still open; one that waited for the menu to close
    // would hang the test here.
    emit grid.customContextMenuRequested(QPoint(20, 20));

    EXPECT_TRUE(m_form.PopupMenu1()->isVisible());
    m_form.PopupMenu1()->hide();
}

// The buttons the window was designed with first, in their order with their dividers; the
// buttons added since, Undo and Redo, after a divider at the end.
TEST_F(MainWindow, ToolBarHintsInOrderWithDividers)
{
    struct TButton {
        const char* Hint;   // "|" for a divider
        const char* Item;   // the menu item whose command the button runs
    };
    const TButton expected[] = {
        {"New", "MenuItemNew"},
        {"Open", "MenuItemOpenCSV"},
        {"Save", "MenuItemSave"},
        {"Save as", "MenuItemSaveAs"},
        {"Export", "MenuItemExport"},
        {"Take a snapshot", "MenuItemTakeSnapshot"},
        {"Print", "MenuItemPrint"},
        {"|", nullptr},
        {"Copy", "MenuItemCopyCell"},
        {"Paste", "MenuItemPasteCell"},
        {"Order (inc)", "MenuItemSortColumn"},
        {"Order (dec)", "MenuItemSortColumnDec"},
        {"|", nullptr},
        {"Add colum", "MenuItemAddCol"},
        {"Duplicate column", "MenuItemDuplicateCol"},
        {"Remove column(s)", "MenuItemRemoveCols"},
        {"Move column to start", "MenuItemMoveStartCol"},
        {"Move column to left", "MenuItemMoveLeftCol"},
        {"Move column to right", "MenuItemMoveRightCol"},
        {"Move column to end", "MenuItemMoveEndCol"},
        {"Move column from left to right", "MenuItemMoveLeftToRightCol"},
        {"Move column from right to left", "MenuItemMoveRightToLeftCol"},
        {"Swap columns", "MenuItemSwapColumns"},
        {"|", nullptr},
        {"Add row", "MenuItemAddRow"},
        {"Duplicate row", "MenuItemDuplicateRow"},
        {"Remove row(s)", "MenuItemRemoveRows"},
        {"Move row to top", "MenuItemMoveTopRow"},
        {"Move row up", "MenuItemMoveUpRow"},
        {"Move row down", "MenuItemMoveDownRow"},
        {"Move row to bottom", "MenuItemMoveBottomRow"},
        {"Move row from top to botttom", "MenuItemTopToBottomRow"},
        {"Move row from bottom to top", "MenuItemBottomToTopRow"},
        {"Swap rows", "MenuItemSwapRows"},
        {"|", nullptr},
        {"Search", "MenuItemSearch"},
        {"Search cell on Google", "MenuItemSearchOnline"},
        {"|", nullptr},
        {"Undo", "MenuItemUndo"},
        {"Redo", "MenuItemRedo"},
    };
    QToolBar* bar = m_form.ToolBar1();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> hints;
    std::vector<std::string> wantedHints;
    for (QAction* action : bar->actions())
        hints.push_back(action->isSeparator() ? "|" : action->toolTip().toStdString());
    for (const TButton& button : expected)
        wantedHints.emplace_back(button.Hint);
    // Stops the test on a difference, so the loop below can index both lists by the same position.
    ASSERT_EQ(hints, wantedHints);

    const QList<QAction*> actions = bar->actions();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        if (expected[i].Item != nullptr) {
            // The button is the menu item's own action, so both share handler and enabled state.
            // The menu shows the action's text ("Start") and the bar its tool tip ("Move column to
            // start"), so both must be set on that one action.
            EXPECT_EQ(actions[static_cast<qsizetype>(i)], m_form.Action(expected[i].Item)) << expected[i].Hint;
        }
    }
    EXPECT_FALSE(bar->isMovable());
}

// At the window's first size every button is on show: none is pushed into the bar's
// extension menu.
TEST_F(MainWindow, ToolBarShowsEveryButtonAtTheFirstSize)
{
    m_form.show();
    QApplication::processEvents();
    // The checks below mean something only at this width; if the platform gave the window another
    // size, the test stops here.
    ASSERT_EQ(m_form.width(), 703);
    QToolBar* bar = m_form.ToolBar1();
    for (QAction* action : bar->actions()) {
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible()) << action->toolTip().toStdString() << " at " << button->x() << ", "
                                         << button->width() << " wide";
        // Being visible is not enough, since a button cut off by the bar's edge is visible too.
        EXPECT_LE(button->geometry().right(), bar->width()) << action->toolTip().toStdString();
    }
    // This is the object name Qt itself gives the extension button. The null check makes the test
    // fail if the button is not found, instead of passing without having looked.
    const auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(extension, nullptr);
    EXPECT_FALSE(extension->isVisible());
}

// The panels are found by the text put into them, not by their order among the bar's children.
TEST_F(MainWindow, StatusBarPanelsAreFixedExceptTheFileNameWhichStretches)
{
    TStatusPanels& bar = m_form.StatusBar1();
    // The three texts differ so that each can match one label; their positions are the panel
    // numbers.
    const QString texts[] = {"cell", "delim", "file"};
    for (int i = 0; i < 3; ++i)
        bar.SetPanelText(i, texts[i]);
    QLabel* panels[3] = {};
    for (QLabel* label : bar.findChildren<QLabel*>()) {
        for (int i = 0; i < 3; ++i) {
            if (label->text() == texts[i])
                panels[i] = label;
        }
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(panels[i], nullptr) << "panel " << i;
    }

    m_form.show();
    QApplication::processEvents();
    EXPECT_EQ(panels[0]->width(), 100);
    EXPECT_EQ(panels[1]->width(), 50);
    EXPECT_EQ(panels[2]->minimumWidth(), 50);
    // Kept as the base for the resize check at the end, so the cell panel must be back at 100 by
    // then: pixels it kept would be missing from the file name panel.
    const int narrow = panels[2]->width();
    EXPECT_GT(narrow, 50);

    // A position too long for the cell panel widens it instead of being cut.
    bar.SetPanelText(TStatusPanels::CellPanel, QStringLiteral("X:1000001  Y:10"));
    QApplication::processEvents();
    EXPECT_GE(panels[0]->width(), panels[0]->fontMetrics().horizontalAdvance(QStringLiteral("X:1000001  Y:10")));
    // Needed beside the check above: in a narrow font the text might fit into 100 pixels, and that
    // check would then pass without any widening.
    EXPECT_GT(panels[0]->width(), 100);
    bar.SetPanelText(TStatusPanels::CellPanel, texts[0]);
    QApplication::processEvents();
    EXPECT_EQ(panels[0]->width(), 100);

    m_form.resize(m_form.width() + 200, m_form.height());
    bar.SetPanelText(TStatusPanels::FileNamePanel, QString(300, QLatin1Char('x'))); // a long path
    QApplication::processEvents();
    // The file name panel takes exactly the 200 pixels the window gained. The 300 characters must
    // neither widen it further nor squeeze the two fixed panels.
    EXPECT_EQ(panels[2]->width(), narrow + 200);
    EXPECT_EQ(panels[0]->width(), 100);
    EXPECT_EQ(panels[1]->width(), 50);
}

} // namespace
} // namespace quillon::ui
