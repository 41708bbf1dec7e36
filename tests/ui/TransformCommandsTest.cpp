// The Transform menu in the window, on a loaded table and on one left on disk: Fill down,
// Ctrl+Enter in the cell editor, the case transforms and Trim spaces, Split column... and
// Join columns.... Each is one undo step named after its item whose undo and redo give the
// table back exactly; under a row filter the hidden rows between the shown ones keep their
// texts; a cancel in the progress of the pass leaves the table as it was.

#include <optional>
#include <string>
#include <tuple>

#include "UiTestSupport.h"
#include "grid/files/TableOnDisk.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// The test parameter: each test in this part runs once per value with the same expected texts, so
// a command may not behave differently for rows read from the file and rows held in memory.
enum class TStorage { Loaded, OnDisk };

// Rows 2 and 4 are the ones the filter below hides; row 4's name is not UTF-8.
const std::string People = "id,name,tags\r\n"
                           "1, ärger içel ,a;b\r\n"
                           "2,ıSTANBUL,c\r\n"
                           "3,ΟΔΟΣ straße,d;e;f\r\n"
                           "4,bad \xff X,g\r\n"
                           "5,done,\r\n";
// What Cells() gives once the file is open: the header is row 0, so the row with id n is table row
// n. Texts are compared byte for byte, which is why the stray \xff has to come through loading,
// commands, undo and redo unchanged.
const TCells Original = {{"id", "name", "tags"},           {"1", " ärger içel ", "a;b"}, {"2", "ıSTANBUL", "c"},
                         {"3", "ΟΔΟΣ straße", "d;e;f"}, {"4", "bad \xff X", "g"},     {"5", "done", ""}};

class TransformTest : public FormTest {
protected:
    // Called from SetUp, so a failed ASSERT here keeps the test body from running on a table that
    // was not opened as meant.
    void Open(TStorage storage)
    {
        // The size limit has to be in force before Load, which is when the table is left on disk
        // or read whole. A limit of 0 keeps even this tiny file on disk.
        if (storage == TStorage::OnDisk)
            m_onDisk.emplace(0);
        Load(MakeFile("people.csv", People));
        // Without this check an OnDisk run whose file was read whole would pass while testing the
        // loaded table twice.
        ASSERT_EQ(Table().Rows().OnFile(), storage == TStorage::OnDisk);
        // Turns the header row on, so row 0 is fixed and the commands work on rows 1 to 5.
        Trigger("MenuItemToggleLabel");
        ASSERT_EQ(Cells(), Original);
        // Load clears the dialog records but not the progresses. They are dropped here so that a
        // test can count the ones its own command showed.
        m_dialogs.ClearProgresses();
    }
    // Shows ids 1, 3 and 5 only.
    void FilterOdd()
    {
        Trigger("MenuItemFilter");
        m_form.FilterBar1().SetColumn(0);
        m_form.FilterBar1().SetRegularExpression(true);
        // The anchors make the expression match the whole id.
        m_form.FilterBar1().SetText(QStringLiteral("^[135]$"));
        // Emitted by hand once column, mode and text are all set. The count below is read at once,
        // with no wait for events.
        emit m_form.FilterBar1().Changed();
        ASSERT_EQ(Grid().Filter().rowCount(), 3); // below the header
    }
    // Rows given to the grid are table rows even under a filter: with ids 1, 3 and 5 shown, id 5
    // is still row 5, not row 3.
    view::TStringGrid& Grid() { return m_form.StringGrid1(); }
    // Runs `command` and checks it made one step named `step` that undoes and redoes exactly.
    TCells OneStep(const std::function<void()>& command, const char* step)
    {
        // Taken before the command runs, so everything `command` does, typing included, has to fit
        // in the one step. Any dialog answers must be planned before the call, and the command
        // must be finished when it returns.
        const TCells before = Cells();
        const int steps = History().Count();
        command();
        const TCells after = Cells();
        EXPECT_EQ(History().Count(), steps + 1);
        EXPECT_EQ(History().UndoText().toStdString(), step);
        m_form.MenuItemUndoClick();
        EXPECT_EQ(Cells(), before);
        // The table is left in its redone state, so a caller that wants the original back has to
        // undo once more.
        m_form.MenuItemRedoClick();
        EXPECT_EQ(Cells(), after);
        return after;
    }
    // The table with column `col` of rows 1 .. 5 replaced by `texts`.
    static TCells WithColumn(int col, const std::vector<std::string>& texts)
    {
        // `texts[0]` goes to row 1, as row 0 is the header. Fewer than five texts leave the later
        // rows as they were; more than five would run past the table.
        TCells cells = Original;
        for (std::size_t row = 0; row < texts.size(); ++row)
            cells[row + 1][static_cast<std::size_t>(col)] = texts[row];
        return cells;
    }

    // A member rather than a local of Open, so the limit lasts for the whole test and also covers
    // a second Load. It stays empty for a loaded table.
    std::optional<grid::TLeaveOnDisk> m_onDisk;
};

// --- the case transforms and Trim spaces ------------------------------------------------------

struct TTransformCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* Name;
    // The action's name, as Trigger looks it up.
    const char* Item;
    // The text the undo history must show for the step.
    const char* Step;
    std::vector<std::string> Names; // the name column after it, rows 1 .. 5
};

// The names are picked for their edge cases. Upper case makes "ß" two letters and the dotless "ı"
// a plain "I"; lower case ends "ΟΔΟΣ" in the final sigma "ς". Trim takes spaces from both ends
// only, so "ärger içel" keeps its inner one. The text that is not UTF-8 is left whole by all four:
// "bad" does not even become "BAD".
const TTransformCase TransformCases[] = {
    {"Upper", "MenuItemUpperCase", "UPPER CASE", {" ÄRGER IÇEL ", "ISTANBUL", "ΟΔΟΣ STRASSE", "bad \xff X", "DONE"}},
    {"Lower", "MenuItemLowerCase", "lower case", {" ärger içel ", "ıstanbul", "οδος straße", "bad \xff X", "done"}},
    {"Title", "MenuItemTitleCase", "Title Case", {" Ärger Içel ", "Istanbul", "Οδος Straße", "bad \xff X", "Done"}},
    {"Trim", "MenuItemTrimSpaces", "Trim spaces", {"ärger içel", "ıSTANBUL", "ΟΔΟΣ straße", "bad \xff X", "done"}},
};

// GoogleTest finds these overloads by argument-dependent lookup when it prints a parameter;
// without this one the struct would show as raw bytes.
void PrintTo(const TTransformCase& c, std::ostream* os) { *os << c.Name; }
void PrintTo(TStorage storage, std::ostream* os) { *os << (storage == TStorage::OnDisk ? "on disk" : "loaded"); }

class TransformItems : public TransformTest,
                       public ::testing::WithParamInterface<std::tuple<TTransformCase, TStorage>> {
protected:
    void SetUp() override
    {
        // The base goes first: it checks the temporary folder that Open writes its file into.
        TransformTest::SetUp();
        Open(std::get<1>(GetParam()));
    }
    const TTransformCase& Case() { return std::get<0>(GetParam()); }
};

TEST_P(TransformItems, RewriteTheSelectedCellsAsOneStep)
{
    // A range is left column, top row, right column, bottom row: here the name column, rows 1 to
    // 5.
    Grid().SetSelection({1, 1, 1, 5});
    const TCells after = OneStep([&] { Trigger(Case().Item); }, Case().Step);
    EXPECT_EQ(after, WithColumn(1, Case().Names));
    EXPECT_TRUE(Log(m_dialogs).empty());
    ASSERT_EQ(m_dialogs.Progresses().size(), 1U);
    EXPECT_EQ(m_dialogs.Progresses()[0].Label, "Transforming");
}

TEST_P(TransformItems, LeaveTheRowsAFilterHides)
{
    FilterOdd();
    Grid().SetSelection({1, 1, 1, 5});
    std::vector<std::string> names = Case().Names;
    // `names` starts at row 1, so index 1 is hidden row 2 and index 3 is hidden row 4. Row 2 is
    // the telling one: upper case would have made "ıSTANBUL" into "ISTANBUL", while row 4 keeps
    // its text in any case.
    names[1] = Original[2][1];
    names[3] = Original[4][1];
    EXPECT_EQ(OneStep([&] { Trigger(Case().Item); }, Case().Step), WithColumn(1, names));
}

TEST_P(TransformItems, ACancelLeavesTheTableAsItWas)
{
    Grid().SetSelection({0, 1, 2, 5});
    // The number is the report at which the progress is cancelled, so 1 stops the pass at its
    // first.
    m_dialogs.PlanProgress(1);
    Trigger(Case().Item);
    EXPECT_EQ(Cells(), Original);
    EXPECT_EQ(History().Count(), 0);
    EXPECT_TRUE(Log(m_dialogs).empty()); // a cancel says nothing
}

INSTANTIATE_TEST_SUITE_P(Items, TransformItems,
                         ::testing::Combine(::testing::ValuesIn(TransformCases),
                                            ::testing::Values(TStorage::Loaded, TStorage::OnDisk)),
                         [](const auto& info) {
                             // Gives names such as "UpperOnDisk"; the storage has to be in them,
                             // or the two runs of a case would share one name.
                             return std::string(std::get<0>(info.param).Name)
                                 + (std::get<1>(info.param) == TStorage::OnDisk ? "OnDisk" : "Loaded");
                         });

// --- fills, split and join ----------------------------------------------------------------------

class TransformCommands : public TransformTest, public ::testing::WithParamInterface<TStorage> {
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        Open(GetParam());
    }
};

TEST_P(TransformCommands, FillDownCopiesEachColumnsTopCell)
{
    // Row 2 is the source for both columns: "ıSTANBUL" and "c" go to rows 3 and 4, while rows 1
    // and 5 lie outside the range.
    Grid().SetSelection({1, 2, 2, 4});
    EXPECT_EQ(OneStep([&] { Trigger("MenuItemFillDown"); }, "Fill down"),
              (TCells{{"id", "name", "tags"}, {"1", " ärger içel ", "a;b"}, {"2", "ıSTANBUL", "c"},
                      {"3", "ıSTANBUL", "c"}, {"4", "ıSTANBUL", "c"}, {"5", "done", ""}}));
    // Checked after OneStep, so the selection has outlived the undo and the redo as well as the
    // fill.
    EXPECT_EQ(Grid().Selection(), (grid::TCellRange{1, 2, 2, 4}));
}

TEST_P(TransformCommands, FillDownUnderAFilterStartsAtTheTopShownRow)
{
    FilterOdd();
    // Row 1 is the top shown row, so its texts go to rows 3 and 5 and pass over hidden rows 2 and
    // 4.
    Grid().SetSelection({1, 1, 2, 5});
    EXPECT_EQ(OneStep([&] { Trigger("MenuItemFillDown"); }, "Fill down"),
              (TCells{{"id", "name", "tags"}, {"1", " ärger içel ", "a;b"}, {"2", "ıSTANBUL", "c"},
                      {"3", " ärger içel ", "a;b"}, {"4", "bad \xff X", "g"}, {"5", " ärger içel ", "a;b"}}));
}

TEST_P(TransformCommands, CtrlEnterFillsEveryShownSelectedCellWithWhatWasTyped)
{
    m_form.show();
    QApplication::setActiveWindow(&m_form);
    // Keys after the first go to the widget with the focus, which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    Grid().setFocus();
    FilterOdd();
    Grid().SetCurrentRow(3);
    Grid().SetCurrentCol(1);
    Grid().SetSelection({1, 1, 2, 5});
    // The first key goes to the grid, which opens the editor with "o" in place of the old text.
    // The editor then has the focus and takes the "k" and the Ctrl+Enter. The ASSERT leaves only
    // this lambda, not the test.
    const auto typeAndFill = [&] {
        QTest::keyClick(&Grid(), Qt::Key_O);
        ASSERT_TRUE(Grid().IsEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    };
    EXPECT_EQ(OneStep(typeAndFill, "Fill cells"),
              (TCells{{"id", "name", "tags"}, {"1", "ok", "ok"}, {"2", "ıSTANBUL", "c"},
                      {"3", "ok", "ok"}, {"4", "bad \xff X", "g"}, {"5", "ok", "ok"}}));
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(Grid().CurrentRow(), 3); // the selection stays where it was filled
}

TEST_P(TransformCommands, CtrlEnterOnOneCellCommitsAndMovesDownAsEnterDoes)
{
    m_form.show();
    QApplication::setActiveWindow(&m_form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    Grid().setFocus();
    Grid().SetCurrentRow(2);
    Grid().SetCurrentCol(1);
    QTest::keyClicks(&Grid(), QStringLiteral("x"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Cells(), WithColumn(1, {" ärger içel ", "x", "ΟΔΟΣ straße", "bad \xff X", "done"}));
    // Not "Fill cells": with a single cell selected, Ctrl+Enter is an ordinary edit, and the
    // current row moves from 2 to 3.
    EXPECT_EQ(History().UndoText(), "Edit cell");
    EXPECT_EQ(Grid().CurrentRow(), 3);
}

TEST_P(TransformCommands, SplitColumnInsertsAsManyColumnsAsTheMostPieces)
{
    // "d;e;f" has the most pieces, three, so two columns are added after this one. Shorter rows
    // are filled up with empty cells, and the new headers are empty.
    Grid().SetCurrentCol(2);
    m_dialogs.PlanSplit(TSplitRequest{QStringLiteral(";"), false});
    EXPECT_EQ(OneStep([&] { Trigger("MenuItemSplitColumn"); }, "Split column"),
              (TCells{{"id", "name", "tags", "", ""},
                      {"1", " ärger içel ", "a", "b", ""},
                      {"2", "ıSTANBUL", "c", "", ""},
                      {"3", "ΟΔΟΣ straße", "d", "e", "f"},
                      {"4", "bad \xff X", "g", "", ""},
                      {"5", "done", "", "", ""}}));
    m_form.MenuItemUndoClick();
    EXPECT_EQ(Table().ColCount(), 3);
    // One entry although the split was also undone and redone: redo does not ask again. The "," is
    // what the dialog offered, not the ";" it was answered with.
    EXPECT_THAT(Log(m_dialogs), ElementsAre("split dialog at \",\""));
}

TEST_P(TransformCommands, SplitByARegularExpressionInTheShownRows)
{
    FilterOdd();
    Grid().SetCurrentCol(1);
    // " ärger içel " starts and ends with a space, so it gives four pieces, the first and last
    // empty, and three columns are added. Hidden row 4 also holds spaces but stays in one piece;
    // it only gets the empty cells.
    m_dialogs.PlanSplit(TSplitRequest{QStringLiteral(R"(\s+)"), true});
    EXPECT_EQ(OneStep([&] { Trigger("MenuItemSplitColumn"); }, "Split column"),
              (TCells{{"id", "name", "", "", "", "tags"},
                      {"1", "", "ärger", "içel", "", "a;b"},
                      {"2", "ıSTANBUL", "", "", "", "c"},
                      {"3", "ΟΔΟΣ", "straße", "", "", "d;e;f"},
                      {"4", "bad \xff X", "", "", "", "g"},
                      {"5", "done", "", "", "", ""}}));
    // The dialog starts at what was given last.
    m_dialogs.PlanSplit(std::nullopt);
    Trigger("MenuItemSplitColumn");
    EXPECT_THAT(Log(m_dialogs), ElementsAre("split dialog at \",\"", "split dialog at \"\\s+\" regex"));
}

TEST_P(TransformCommands, SplitThatFindsNothingOrIsCancelledChangesNothing)
{
    // Three tries share the checks at the end: a delimiter that no id holds, an expression that
    // does not compile, and a valid split cancelled in its progress.
    Grid().SetCurrentCol(0);
    m_dialogs.PlanSplit(TSplitRequest{QStringLiteral(";"), false});
    Trigger("MenuItemSplitColumn");
    m_dialogs.PlanSplit(TSplitRequest{QStringLiteral("("), true});
    Trigger("MenuItemSplitColumn");
    m_dialogs.PlanSplit(TSplitRequest{QStringLiteral(";"), false});
    // Planned only now, so that it is the third try's pass that is cancelled.
    m_dialogs.PlanProgress(1);
    Grid().SetCurrentCol(2);
    Trigger("MenuItemSplitColumn");
    EXPECT_EQ(Cells(), Original);
    EXPECT_EQ(History().Count(), 0);
    // Each dialog opens at the answer before it, even one that failed: the third starts at "("
    // with the regex mark still on.
    EXPECT_THAT(Log(m_dialogs),
                ElementsAre("split dialog at \",\"", "message \"No cell of the column holds the delimiter.\" caption \"Split column\"",
                            "split dialog at \";\"",
                            "error \"The regular expression is not valid: missing closing parenthesis at character 2.\"",
                            "split dialog at \"(\" regex"));
}

TEST_P(TransformCommands, JoinColumnsJoinsIntoTheFirstAndRemovesTheOthers)
{
    // Only the columns of the range count: rows 4 and 5 lie below it and are joined too. The
    // header keeps "name" alone, and an empty last cell still gets its separator, as in "done | ".
    Grid().SetSelection({1, 1, 2, 3});
    m_dialogs.PlanText(QStringLiteral(" | "));
    EXPECT_EQ(OneStep([&] { Trigger("MenuItemJoinColumns"); }, "Join columns"),
              (TCells{{"id", "name"},
                      {"1", " ärger içel  | a;b"},
                      {"2", "ıSTANBUL | c"},
                      {"3", "ΟΔΟΣ straße | d;e;f"},
                      {"4", "bad \xff X | g"},
                      {"5", "done | "}}));
    EXPECT_THAT(Log(m_dialogs), ElementsAre("text \"Separator:\" caption \"Join columns\" at \" \""));
}

TEST_P(TransformCommands, JoinUnderAFilterEmptiesTheJoinedCellsOfTheShownRows)
{
    FilterOdd();
    // The hidden rows still need their name cells, so the column is emptied in the shown rows
    // instead of removed. The join also rewrites the column the filter tests ("5" becomes
    // "5-done"), and undo and redo must still be exact.
    Grid().SetSelection({0, 1, 1, 5});
    m_dialogs.PlanText(QStringLiteral("-"));
    EXPECT_EQ(OneStep([&] { Trigger("MenuItemJoinColumns"); }, "Join columns"),
              (TCells{{"id", "name", "tags"},
                      {"1- ärger içel ", "", "a;b"},
                      {"2", "ıSTANBUL", "c"},
                      {"3-ΟΔΟΣ straße", "", "d;e;f"},
                      {"4", "bad \xff X", "g"},
                      {"5-done", "", ""}}));
}

TEST_P(TransformCommands, JoinAsksForColumnsAndACancelChangesNothing)
{
    // A single column is refused before the separator is asked for, so no answer is planned for
    // this try.
    Grid().SetSelection({1, 1, 1, 5});
    Trigger("MenuItemJoinColumns");
    Grid().SetSelection({0, 1, 2, 5});
    m_dialogs.PlanText(std::nullopt);
    Trigger("MenuItemJoinColumns");
    m_dialogs.PlanText(QStringLiteral(","));
    m_dialogs.PlanProgress(1);
    Trigger("MenuItemJoinColumns");
    EXPECT_EQ(Cells(), Original);
    EXPECT_EQ(History().Count(), 0);
    EXPECT_THAT(Log(m_dialogs), ElementsAre("message \"Please select a range of columns\" caption \"Join columns\"",
                                            "text \"Separator:\" caption \"Join columns\" at \" \"",
                                            "text \"Separator:\" caption \"Join columns\" at \" \""));
    // Shows that the cancelled prompt and the cancelled pass both took place, rather than leaving
    // their planned answers unused.
    EXPECT_TRUE(m_dialogs.AllAnswersUsed());
}

// A cancel half way through a pass over 5,000 rows: the pass had reported rows, and nothing
// it had gone over so far was changed.
TEST_P(TransformCommands, ACancelHalfWayThroughALongPassChangesNothing)
{
    std::string csv;
    for (int row = 0; row < 5000; ++row)
        csv += "name " + std::to_string(row) + "\r\n";
    // The limit set by Open still holds, so in the OnDisk run this file is left on disk too.
    Load(MakeFile("long.csv", csv));
    const TCells before = Cells();
    Grid().SetSelection({0, 0, 0, 4999});
    m_dialogs.ClearProgresses();
    m_dialogs.PlanProgress(3);
    Trigger("MenuItemUpperCase");
    // By the last report 2,048 rows had been gone over, so a pass that wrote each row as it went
    // would fail here.
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(History().Count(), 0);
    ASSERT_EQ(m_dialogs.Progresses().size(), 1U);
    const auto& progress = m_dialogs.Progresses()[0];
    EXPECT_TRUE(progress.Cancelled);
    ASSERT_EQ(progress.Reports.size(), 3U);
    // Rows 1 .. 4999: the header row stays on from the table before.
    EXPECT_EQ(progress.Reports.back(), (std::pair<std::uint64_t, std::uint64_t>{2048, 4999}));
}

INSTANTIATE_TEST_SUITE_P(Storage, TransformCommands, ::testing::Values(TStorage::Loaded, TStorage::OnDisk),
                         [](const auto& info) { return info.param == TStorage::OnDisk ? "OnDisk" : "Loaded"; });

} // namespace
} // namespace quillon::ui
