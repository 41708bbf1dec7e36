// Sorting by the current column, Copy and Paste of the current cell through the real
// clipboard, and the find dialog's search: where it starts, what it skips, how it goes on,
// what case means, and the mark a hit leaves.

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>

#include "UiTestSupport.h"
#include "tests/grid/GridTestSupport.h"
#include "ui/FindDialog.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for the sort, clipboard and find tests. Cells go straight into the table, a command runs
// through its menu item or through Sorting(), and the result is read back with Cells(), History()
// and the dialog log.
class TableCommands : public FormTest {
protected:
    // The call must be qualified: inside the class the plain name finds this member first, and it
    // hides the grid helper.
    void Fill(const TCells& cells) { grid::testing_support::Fill(Table(), cells); }
    view::TStringGrid& Grid() { return m_form.StringGrid1(); }
    // Takes the column first, like Table().Cells(col, row). A TCells literal is indexed the other
    // way, row and then column.
    void GoTo(int col, int row)
    {
        Grid().SetCurrentRow(row);
        Grid().SetCurrentCol(col);
    }
};

// One column of keys, sorted both ways.
struct TSortCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    std::vector<std::string> Keys;
    std::vector<std::string> Ascending;
    std::vector<std::string> Descending;
};

class SortKeys : public TableCommands, public ::testing::WithParamInterface<TSortCase> {};

TEST_P(SortKeys, InBothDirections)
{
    const TSortCase& c = GetParam();
    TCells cells;
    // The second column numbers the rows, so a row with an empty key still holds some text.
    for (std::size_t i = 0; i < c.Keys.size(); ++i)
        cells.push_back({c.Keys[i], std::to_string(i)});
    // Reads the table anew on each call, so it serves after both sorts.
    const auto keys = [&] {
        std::vector<std::string> column;
        for (const auto& row : Cells())
            column.push_back(row[0]);
        return column;
    };
    Fill(cells);
    m_form.Sorting().SortAscending();
    EXPECT_EQ(keys(), c.Ascending);
    // The descending sort starts from the original order again. Otherwise the order of equal keys
    // would be judged against the ascending result.
    Fill(cells);
    m_form.Sorting().SortDescending();
    EXPECT_EQ(keys(), c.Descending);
}

// Keys compare as text, so "10" comes before "9". The underscore (95) lies between Y (89) and y
// (121), so comparing in lower case would fail the second case.
INSTANTIATE_TEST_SUITE_P(
    Keys, SortKeys,
    ::testing::Values(TSortCase{"numbers_as_text", {"10", "9", "1"}, {"1", "10", "9"}, {"9", "10", "1"}},
                      TSortCase{"underscore_after_letters", {"_x", "Y"}, {"Y", "_x"}, {"_x", "Y"}},
                      TSortCase{"prefix_first", {"ab", "a"}, {"a", "ab"}, {"ab", "a"}},
                      // Equal keys keep their order, in both directions.
                      TSortCase{"stable", {"b", "B", "a"}, {"a", "b", "B"}, {"b", "B", "a"}},
                      TSortCase{"empty_rows", {"m", "", "c", ""}, {"", "", "c", "m"}, {"m", "c", "", ""}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TableCommands, SortMovesWholeRowsBelowTheHeaderAsOneStep)
{
    Fill({{"name", "n"}, {"cc", "3"}, {"aa", "1"}, {"bb", "2"}});
    // Makes the first row a fixed header; without this "name" would be sorted among the data.
    Trigger("MenuItemToggleLabel");
    GoTo(0, 2);
    // A range is left, top, right, bottom: here both columns of rows 2 and 3.
    Grid().SetSelection({0, 2, 1, 3});
    Trigger("MenuItemSortColumn");

    const TCells sorted{{"name", "n"}, {"aa", "1"}, {"bb", "2"}, {"cc", "3"}};
    EXPECT_EQ(Cells(), sorted);
    // The current cell and the selection keep their places; the texts moved.
    EXPECT_EQ(Grid().CurrentRow(), 2);
    EXPECT_EQ(Grid().Selection(), (grid::TCellRange{0, 2, 1, 3}));
    EXPECT_EQ(History().UndoText(), "Sort");
    // A single Undo has to bring all three rows back, which shows that the sort was recorded as
    // one step.
    History().Undo();
    EXPECT_EQ(Cells(), (TCells{{"name", "n"}, {"cc", "3"}, {"aa", "1"}, {"bb", "2"}}));
    History().Redo();
    EXPECT_EQ(Cells(), sorted);

    // By the second column, descending.
    GoTo(1, 1);
    Trigger("MenuItemSortColumnDec");
    EXPECT_EQ(Cells(), (TCells{{"name", "n"}, {"cc", "3"}, {"bb", "2"}, {"aa", "1"}}));
}

TEST_F(TableCommands, SortOfASortedTableLeavesNoStepAndWithoutColumnsFails)
{
    Fill({{"a"}, {"b"}});
    m_form.Sorting().SortAscending();
    // The rows were in order already, so the sort must not record a step that changes nothing.
    EXPECT_FALSE(History().CanUndo());

    // Only the columns go. The two rows remain, and the refused sort must leave them there.
    Table().SetColCount(0);
    Trigger("MenuItemSortColumn");
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Error(QStringLiteral("Index Out of range Cell[Col=0 Row=0]"))));
    EXPECT_EQ(Table().RowCount(), 2);
}

TEST_F(TableCommands, CopyTakesTheCurrentCellOnlyAndPasteFillsItWhole)
{
    Fill({{"a1", "b1"}, {"a2", "two\r\nlines"}});
    GoTo(1, 1);
    // The selection covers all four cells while the current cell is (1, 1), so a copy of the
    // selection would give a different text.
    Grid().SetSelection({0, 0, 1, 1});
    Trigger("MenuItemCopyCell");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "two\r\nlines");

    // The line break and the tab would split this text if it were pasted as a block of cells. The
    // accented letter checks the conversion to the UTF-8 bytes C3 A9 in the table.
    QGuiApplication::clipboard()->setText(QStringLiteral("first line\nsecond\tline é"));
    GoTo(0, 0);
    Trigger("MenuItemPasteCell");
    EXPECT_EQ(Table().Cells(0, 0), "first line\nsecond\tline \xC3\xA9");
    EXPECT_EQ(Table().Cells(1, 0), "b1");
    EXPECT_EQ(History().UndoText(), "Paste");
    History().Undo();
    EXPECT_EQ(Table().Cells(0, 0), "a1");
}

TEST_F(TableCommands, PasteWithoutTextOnTheClipboardDoesNothing)
{
    Fill({{"keep"}});
    // The clipboard is shared by the whole process, so text from an earlier test could still be
    // there.
    QGuiApplication::clipboard()->clear();
    Trigger("MenuItemPasteCell");
    EXPECT_EQ(Table().Cells(0, 0), "keep");
    EXPECT_FALSE(History().CanUndo());
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

class FindCommand : public TableCommands {
protected:
    void SetUp() override
    {
        TableCommands::SetUp();
        // As column and row, "abc" is in (1, 0) within a longer text and in capitals, and alone in
        // (1, 1) and (2, 2). The accented word is in (0, 1).
        Fill({{"one", "xxABCxx", "three"}, {"Été", "abc", "plain"}, {"end", "none", "abc"}});
        m_form.MenuItemSearchClick();
        ASSERT_THAT(Log(m_dialogs), ElementsAre("find dialog"));
    }
    // Presses Find and gives the current cell afterwards.
    std::pair<int, int> Find(const char* text, bool matchCase = false)
    {
        // Works on the dialog that SetUp opened, so a search adds no further entry to the log.
        m_dialogs.PressFind(QString::fromUtf8(text), matchCase);
        return {Grid().CurrentCol(), Grid().CurrentRow()};
    }
};

TEST_F(FindCommand, GoesOnAfterEachHitRowByRowWithoutWrapping)
{
    using P = std::pair<int, int>;
    GoTo(0, 0);
    EXPECT_EQ(Find("abc"), P(1, 0)); // any case
    EXPECT_TRUE(m_form.State().FoundCellHighlight);
    EXPECT_EQ(Grid().Selection(), (grid::TCellRange{1, 0, 1, 0}));
    EXPECT_EQ(Find("abc"), P(1, 1));
    EXPECT_EQ(Find("abc"), P(2, 2));
    // The last hit: nothing more, nothing said, nothing changed.
    m_form.State().FoundCellHighlight = false;
    // The mark was cleared just before, so it could be true afterwards only if this press had set
    // it again.
    EXPECT_EQ(Find("abc"), P(2, 2));
    EXPECT_FALSE(m_form.State().FoundCellHighlight);
    EXPECT_THAT(Log(m_dialogs), ElementsAre("find dialog"));
}

TEST_F(FindCommand, MatchCaseAndAccentedLetters)
{
    using P = std::pair<int, int>;
    GoTo(0, 0);
    // The capitals in (1, 0) no longer match, so the first hit is one row further down.
    EXPECT_EQ(Find("abc", true), P(1, 1));
    GoTo(2, 0);
    EXPECT_EQ(Find("éTÉ"), P(0, 1));
    GoTo(2, 0);
    EXPECT_EQ(Find("éTÉ", true), P(2, 0)); // not found: where it was
}

TEST_F(FindCommand, SkipsTheCurrentCellAndGoesFromTheLastColumnToTheNextRow)
{
    using P = std::pair<int, int>;
    GoTo(2, 0);
    EXPECT_EQ(Find("Été"), P(0, 1));
    // The only match is the current cell: it is skipped, and nothing wraps.
    GoTo(0, 1);
    m_form.State().FoundCellHighlight = false;
    EXPECT_EQ(Find("Été"), P(0, 1));
    EXPECT_FALSE(m_form.State().FoundCellHighlight);
    // A range: the search starts after its top left cell.
    GoTo(0, 0);
    Grid().SetSelection({0, 1, 2, 2});
    // A search from (0, 0) would stop at (1, 0) first, so this hit shows that the range decides
    // the start.
    EXPECT_EQ(Find("abc"), P(1, 1));
}

TEST_F(FindCommand, AnEmptyTextFindsNothing)
{
    GoTo(0, 0);
    // Every text contains the empty one, so without a special case the search would move to (1,
    // 0).
    EXPECT_EQ(Find(""), (std::pair<int, int>(0, 0)));
    EXPECT_FALSE(m_form.State().FoundCellHighlight);
}

TEST(FindDialog, FindKeepsItOpenAndOnlyTheCaseChoiceCanBeChanged)
{
    TFindDialog dialog;
    dialog.show();
    // Must be connected before the click, since a spy records only what is emitted after it was
    // made.
    QSignalSpy pressed(&dialog, &TFindDialog::FindPressed);
    dialog.SetText(QStringLiteral("abc"));
    dialog.findChild<QPushButton*>(QStringLiteral("FindButton"))->click();
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Text(), "abc");
    EXPECT_FALSE(dialog.MatchCase());
    int enabledChoices = 0;
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
        enabledChoices += box->isEnabled() ? 1 : 0;
    EXPECT_EQ(enabledChoices, 1);
}

} // namespace
} // namespace quillon::ui
