// The View and Settings commands in the window: the four switches and their check marks,
// the colour and font dialogs, "Restore defaults", status-bar panel 0 and the find-hit
// mark with its end on a click.

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QToolBar>

#include "UiTestSupport.h"
#include "grid/changes/ChangeStepScope.h"
#include "tests/grid/GridTestSupport.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Triggers menu actions by name and checks that the mark, the grid's own state and the log of
// scripted dialogs agree. Dialog answers are queued on m_dialogs before the action that uses them,
// with nullopt for a cancel. What depends on painting is tested with the second fixture, whose
// window is on screen and is repainted before pixels are read. One test builds its own two forms
// over a temporary settings file, because it has to end one form and start another.
class LookCommands : public FormTest {
protected:
    view::TStringGrid& Grid() { return m_form.StringGrid1(); }
};

// A window on screen, for what is painted.
class ShownLook : public ShownFormTest {
protected:
    view::TStringGrid& Grid() { return m_form.StringGrid1(); }
    // repaint draws at once, where update would wait for the event loop and leave the test looking
    // at the old picture.
    void Paint() { Grid().viewport()->repaint(); }
    [[nodiscard]] QPoint CentreOf(int col, int row)
    {
        // The row is a table row that counts the header, while the view counts from the first row
        // below it: with one fixed row, table row 1 is view row 0. A fixed row itself has no place
        // in the viewport.
        const int modelRow = row - Table().FixedRows();
        return {Grid().columnViewportPosition(col) + Grid().columnWidth(col) / 2,
                Grid().rowViewportPosition(modelRow) + Grid().rowHeight(modelRow) / 2};
    }
    [[nodiscard]] bool MarkedYellow(int col, int row)
    {
        const QPoint at = CentreOf(col, row);
        // The sample is taken 4 pixels inside the right edge at half height, away from the middle
        // of the cell: a column at x 100 that is 64 wide is read at x 160.
        const int right = Grid().columnViewportPosition(col) + Grid().columnWidth(col) - 4;
        return Grid().viewport()->grab().toImage().pixelColor(right, at.y()) == QColor(Qt::yellow);
    }
};

TEST_F(LookCommands, SwitchesFlipTheirMarkAndTheirStateAndTwiceBringBothBack)
{
    struct TSwitch {
        const char* Item;
        std::function<bool()> State;
    };
    // isHidden reports the widget's own flag. isVisible would be false for the bars as long as the
    // window itself is not shown, whatever the switch did.
    const TSwitch switches[] = {
        {"MenuItemToggleToolBar", [&] { return !m_form.ToolBar1()->isHidden(); }},
        {"MenuItemToggleStatusBar", [&] { return !m_form.StatusBar1().isHidden(); }},
        {"MenuItemAutoresize", [&] { return Grid().AutoFillColumns(); }},
        {"MenuItemToggleLabel", [&] { return Table().FixedRows() == 1; }},
    };
    for (const TSwitch& item : switches) {
        // The starting mark is read, not assumed, so the test holds whichever way a switch stands
        // at the start.
        const bool mark = Checked(item.Item);
        const bool state = item.State();
        EXPECT_EQ(mark, state) << item.Item;
        Trigger(item.Item);
        EXPECT_EQ(Checked(item.Item), !mark) << item.Item;
        EXPECT_EQ(item.State(), !state) << item.Item;
        Trigger(item.Item);
        EXPECT_EQ(Checked(item.Item), mark) << item.Item;
        EXPECT_EQ(item.State(), state) << item.Item;
    }
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

TEST_F(LookCommands, TheHeaderRowFollowsItsMarkThroughNewAnEmptyFileAndASort)
{
    const QString empty = MakeFile(QStringLiteral("empty.csv"), "");
    const QString people = MakeFile(QStringLiteral("people.csv"), "name,age\r\nzoe,30\r\nann,40\r\n");
    Trigger("MenuItemToggleLabel");
    ASSERT_EQ(Table().FixedRows(), 1);

    // The mark is a lasting wish, not a property of one table: New, a file with no rows and the
    // next file with rows all keep it.
    m_form.MenuItemNewClick();
    EXPECT_EQ(Table().FixedRows(), 1);
    Load(empty);
    EXPECT_EQ(Table().RowCount(), 0);
    EXPECT_TRUE(Checked("MenuItemToggleLabel"));
    Load(people);
    EXPECT_EQ(Table().FixedRows(), 1);
    EXPECT_TRUE(Checked("MenuItemToggleLabel"));

    // The sort leaves the header where it is, and Ctrl+L still hides it.
    Trigger("MenuItemSortColumn");
    // Ascending by the first column puts ann above zoe; sorting by age would have kept 30 before
    // 40. The row with the titles takes no part.
    EXPECT_EQ(Cells(), (TCells{{"name", "age"}, {"ann", "40"}, {"zoe", "30"}}));
    Trigger("MenuItemToggleLabel");
    EXPECT_FALSE(Checked("MenuItemToggleLabel"));
    EXPECT_EQ(Table().FixedRows(), 0);
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

TEST_F(LookCommands, ToggleLabelOnAGridWithoutRowsShowsTheFirstRowThatComes)
{
    Table().SetRowCount(0);
    Trigger("MenuItemToggleLabel");
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_TRUE(Checked("MenuItemToggleLabel"));
    // Mark and fixed-row count part here, as there is no row to fix yet. The wish is carried out
    // once SetRowCount brings rows.
    EXPECT_EQ(Table().FixedRows(), 0);
    Table().SetRowCount(3);
    EXPECT_EQ(Table().FixedRows(), 1);
    EXPECT_TRUE(Checked("MenuItemToggleLabel"));
}

TEST_F(LookCommands, RemovingTheHeaderRowTakesTheMarkAlongAndUndoBringsBothBack)
{
    grid::testing_support::Fill(Table(), {{"H"}, {"a"}, {"b"}});
    Trigger("MenuItemToggleLabel");
    {
        // The scope has a block of its own so that the step is closed before the undo below asks
        // for it.
        const grid::TChangeStepScope step(Table(), QStringLiteral("Remove rows"));
        Table().DeleteRow(0);
    }
    EXPECT_EQ(Table().FixedRows(), 0);
    // The mark follows the table when the fixed row goes by an edit and not by the menu item.
    EXPECT_FALSE(Checked("MenuItemToggleLabel"));
    m_form.MenuItemUndoClick();
    EXPECT_EQ(Table().FixedRows(), 1);
    EXPECT_TRUE(Checked("MenuItemToggleLabel"));
    EXPECT_EQ(Cells(), (TCells{{"H"}, {"a"}, {"b"}}));
}

TEST_F(LookCommands, SaveSettingsWhenExitFlipsItsMarkOnceAndWritesNothing)
{
    Trigger("MenuItemSaveOnExit");
    EXPECT_TRUE(Checked("MenuItemSaveOnExit"));
    Trigger("MenuItemSaveOnExit");
    EXPECT_FALSE(Checked("MenuItemSaveOnExit"));
    // Switching the setting on or off writes nothing by itself, so no file may exist while the
    // form is still alive.
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

// What the last colour or font dialog started on.
QColor InitialColor(const TScriptedDialogs& dialogs) { return dialogs.Records().back().InitialColor; }

TEST_F(LookCommands, ColourDialogsStartOnTheGridsColourAndACancelChangesNothing)
{
    struct TColourItem {
        const char* Item;
        // Getter and setter are held as member pointers, so one loop can run the same checks on
        // the three colours.
        grid::TColor (view::TStringGrid::*Colour)() const;
        void (view::TStringGrid::*SetColour)(grid::TColor);
    };
    const TColourItem items[] = {
        {"MenuItemColorLine1", &view::TStringGrid::Color, &view::TStringGrid::SetColor},
        {"MenuItemColorLine2", &view::TStringGrid::AlternateColor, &view::TStringGrid::SetAlternateColor},
        {"MenuItemColorLabel", &view::TStringGrid::FixedColor, &view::TStringGrid::SetFixedColor}};
    for (const TColourItem& item : items) {
        SCOPED_TRACE(item.Item);
        (Grid().*item.SetColour)(0x0000FF);
        m_dialogs.PlanColor(std::nullopt);
        Trigger(item.Item);
        // Grid colours hold red in the lowest byte: 0x0000FF is pure red, and the chosen 0x10,
        // 0x20, 0x30 is stored as 0x302010.
        EXPECT_EQ(InitialColor(m_dialogs), QColor(0xFF, 0, 0));
        EXPECT_EQ((Grid().*item.Colour)(), 0x0000FF);

        m_dialogs.PlanColor(QColor(0x10, 0x20, 0x30));
        Trigger(item.Item);
        EXPECT_EQ((Grid().*item.Colour)(), 0x302010);
        // The third dialog is cancelled and serves only to show that it starts on the colour just
        // chosen.
        m_dialogs.PlanColor(std::nullopt);
        Trigger(item.Item);
        EXPECT_EQ(InitialColor(m_dialogs), QColor(0x10, 0x20, 0x30));
    }
    // Three items with three dialogs each make nine entries, and a cancelled dialog is logged like
    // an accepted one.
    EXPECT_EQ(Log(m_dialogs), std::vector<std::string>(9, "colour dialog"));
    EXPECT_TRUE(m_dialogs.AllAnswersUsed());
}

// The header's designed colour is the desktop's button face: the dialog starts on it as the
// grid shows it, and OK without a change keeps the name the settings write.
TEST_F(LookCommands, ColourDialogOnASystemColourKeepsItWhenNotChanged)
{
    ASSERT_EQ(Grid().FixedColor(), grid::clBtnFace);
    // This cancelled round finds out which real colour stands for the system colour on this
    // desktop, so that the next round can hand back exactly that.
    m_dialogs.PlanColor(std::nullopt);
    Trigger("MenuItemColorLabel");
    const QColor shown = InitialColor(m_dialogs);
    EXPECT_EQ(shown, Grid().horizontalHeader()->palette().color(QPalette::Button));

    m_dialogs.PlanColor(shown);
    Trigger("MenuItemColorLabel");
    // Storing the plain colour values from the dialog would look the same on screen but fail here,
    // as the name would be lost.
    EXPECT_EQ(Grid().FixedColor(), grid::clBtnFace);
}

TEST_F(LookCommands, FontDialogStartsAtTheGridsFontAndColourAndSetsBoth)
{
    Grid().SetFontColor(0x003399);
    m_dialogs.PlanFont(std::nullopt);
    Trigger("MenuItemFont");
    // 0x003399 taken apart from the low byte up is red 0x99, green 0x33, blue 0x00.
    EXPECT_EQ(InitialColor(m_dialogs), QColor(0x99, 0x33, 0x00));
    EXPECT_EQ(Grid().CellFont().family(), "Arial");
    EXPECT_EQ(Grid().FontColor(), 0x003399);

    QFont chosen(QStringLiteral("DejaVu Sans Mono"), 16);
    chosen.setBold(true);
    m_dialogs.PlanFont(chosen, QColor(0x12, 0x34, 0x56));
    Trigger("MenuItemFont");
    EXPECT_EQ(Grid().CellFont().family(), "DejaVu Sans Mono");
    EXPECT_EQ(Grid().CellFont().pointSize(), 16);
    EXPECT_TRUE(Grid().CellFont().bold());
    EXPECT_EQ(Grid().FontColor(), 0x563412);

    // A font chosen with the colour left as it was keeps the colour.
    m_dialogs.PlanFont(QFont(QStringLiteral("DejaVu Serif"), 12));
    Trigger("MenuItemFont");
    EXPECT_EQ(InitialColor(m_dialogs), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(Grid().CellFont().family(), "DejaVu Serif");
    EXPECT_EQ(Grid().FontColor(), 0x563412);
    // An entry names the font the dialog opened with, not the one chosen: the cancelled first
    // round leaves Arial 10 for the second, and DejaVu Serif never appears.
    EXPECT_THAT(Log(m_dialogs), ElementsAre("font dialog at Arial 10", "font dialog at Arial 10",
                                            "font dialog at DejaVu Sans Mono 16"));
}

// The font's colour is the settings' "FontColor": chosen in the font dialog, it comes back at
// the next start.
TEST(FontColour, ChosenInTheFontDialogIsKeptInTheSettings)
{
    QTemporaryDir dir;
    // Declared before the forms, which use it by reference, so that it outlives both of them.
    TScriptedDialogs dialogs;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    {
        // The inner block ends this form's life, and with save-on-exit switched on that is when
        // the settings are written. The file is read after the block for that reason.
        TFormMain form(dialogs, settings);
        dialogs.PlanFont(QFont(QStringLiteral("DejaVu Sans"), 11), QColor(0xAB, 0xCD, 0xEF));
        form.Action(QStringLiteral("MenuItemFont"))->trigger();
        form.Action(QStringLiteral("MenuItemSaveOnExit"))->trigger();
    }
    // Written as blue, green, red: 0xAB, 0xCD, 0xEF comes out as 00EFCDAB.
    EXPECT_THAT(ReadBytes(settings), ::testing::HasSubstr("FontColor=$00EFCDAB"));
    TFormMain form(dialogs, settings);
    EXPECT_EQ(form.StringGrid1().FontColor(), 0xEFCDAB);
}

TEST_F(LookCommands, RestoreDefaultsGivesItsLookWithTheRowColoursReversed)
{
    // The state is first moved away from the defaults, both in what the command resets and in what
    // it must leave alone, the tool bar and the filter index.
    Trigger("MenuItemAutoresize");
    Trigger("MenuItemToggleToolBar");
    m_form.State().OpenFilterIndex = 4;
    QFont odd(QStringLiteral("DejaVu Serif"), 20);
    odd.setItalic(true);
    Grid().SetCellFont(odd);
    Grid().SetFontColor(grid::clRed);
    Grid().SetFixedColor(grid::clRed);

    Trigger("MenuItemRestoreDefaults");
    EXPECT_FALSE(Checked("MenuItemAutoresize"));
    EXPECT_FALSE(Grid().AutoFillColumns());
    // The header row was off before, so the defaults switch it on and do not merely put back what
    // the test changed.
    EXPECT_TRUE(Checked("MenuItemToggleLabel"));
    EXPECT_EQ(Table().FixedRows(), 1);
    EXPECT_EQ(Grid().CellFont().family(), "Arial");
    EXPECT_EQ(Grid().CellFont().pointSize(), 10);
    EXPECT_FALSE(Grid().CellFont().italic());
    EXPECT_EQ(Grid().FontColor(), grid::clBlack);
    EXPECT_EQ(Grid().Color(), grid::clWhite);
    EXPECT_EQ(Grid().AlternateColor(), grid::PaleRowColor);
    EXPECT_EQ(Grid().FixedColor(), grid::clBtnFace);
    EXPECT_TRUE(Checked("MenuItemSaveOnExit"));
    // Left as they were.
    EXPECT_FALSE(Checked("MenuItemToggleToolBar"));
    EXPECT_TRUE(m_form.ToolBar1()->isHidden());
    EXPECT_EQ(m_form.State().OpenFilterIndex, 4);
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

TEST_F(LookCommands, RestoreDefaultsOnAGridWithoutRowsDoesEveryStep)
{
    Trigger("MenuItemAutoresize");
    Grid().SetColor(grid::clRed);
    // Without rows the header step has nothing to fix; the colour and the save-on-exit mark
    // checked below show that the other steps are still carried out.
    Table().SetRowCount(0);

    Trigger("MenuItemRestoreDefaults");
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_FALSE(Checked("MenuItemAutoresize"));
    EXPECT_TRUE(Checked("MenuItemToggleLabel"));
    EXPECT_EQ(Table().FixedRows(), 0);
    EXPECT_EQ(Grid().Color(), grid::clWhite);
    EXPECT_TRUE(Checked("MenuItemSaveOnExit"));
}

TEST_F(ShownLook, PanelZeroShowsTheCurrentRowAndColumnCountedFromOne)
{
    Paint();
    EXPECT_EQ(Panel(TStatusPanels::CellPanel), "X:1  Y:1");
    Trigger("MenuItemToggleLabel");
    Paint();
    // X counts rows and Y columns. Showing the header moves the current cell from row 0 to row 1,
    // hence X:2.
    EXPECT_EQ(Panel(TStatusPanels::CellPanel), "X:2  Y:1");
    QTest::keyClick(&Grid(), Qt::Key_Down);
    QTest::keyClick(&Grid(), Qt::Key_Right);
    QTest::keyClick(&Grid(), Qt::Key_Right);
    Paint();
    EXPECT_EQ(Panel(TStatusPanels::CellPanel), "X:3  Y:3");

    // Hidden and shown again, the status bar keeps its texts.
    Trigger("MenuItemToggleStatusBar");
    Trigger("MenuItemToggleStatusBar");
    EXPECT_EQ(Panel(TStatusPanels::CellPanel), "X:3  Y:3");
}

TEST_F(ShownLook, AFindHitIsMarkedYellowFollowsTheCurrentCellAndEndsOnAClick)
{
    Table().SetCells(1, 1, "found");
    Grid().SetCurrentRow(1);
    Grid().SetCurrentCol(1);
    // Set directly, in place of a search, so the test depends on the painting and the click alone.
    m_form.State().FoundCellHighlight = true;
    Paint();
    EXPECT_TRUE(MarkedYellow(1, 1));
    EXPECT_FALSE(MarkedYellow(2, 1));

    // Moving by key keeps the highlight on and the yellow goes along with the current cell; a
    // click, below, is what ends it.
    QTest::keyClick(&Grid(), Qt::Key_Right);
    Paint();
    EXPECT_FALSE(MarkedYellow(1, 1));
    EXPECT_TRUE(MarkedYellow(2, 1));

    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(0, 4));
    EXPECT_FALSE(m_form.State().FoundCellHighlight);
    Paint();
    EXPECT_FALSE(MarkedYellow(2, 1));
    // The clicked cell is now the current one, so a highlight that was still on would have painted
    // it yellow.
    EXPECT_FALSE(MarkedYellow(0, 4));
}

} // namespace
} // namespace quillon::ui
