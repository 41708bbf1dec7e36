// Split column and Join columns on the table: where the pieces go (new columns right of the
// split one, as many as the most pieces), regular expressions, bytes that are not UTF-8, the
// rows a filter hides left alone, and each as one step whose undo gives the table back.

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/transform/ColumnJoin.h"
#include "grid/transform/ColumnSplit.h"
#include "grid/base/GridMessages.h"
#include "grid/changes/ChangeStepScope.h"

namespace quillon::grid {
namespace {

using testing_support::Fill;
using testing_support::StepLog;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::TShownSet;

// Runs column splits and joins against a small table and compares the whole result cell by cell.
// Split and Join share one path: copy the table, plan, apply the plan inside a step scope, then
// hand the copy to CheckedOneStep, which undoes and redoes the logged step. The log keeps steps
// across calls, so a test that splits twice has to clear it in between. Tests of refused input
// call the planners directly and open no step.
class ColumnSplitJoin : public ::testing::Test {
protected:
    // Splits column `col` as one step, then checks that undo and redo give both tables back.
    Table Split(int col, TSplitRule rule, const IShownRows& shown = AllRowsShown())
    {
        const Table before = TableOf(table);
        {
            // The inner block closes the scope before CheckedOneStep counts the steps.
            const TChangeStepScope step(table, QStringLiteral("Split column"));
            MakeSplit(table, PlanSplit(table, col, rule, io::NoProgress(), shown));
        }
        return CheckedOneStep(before);
    }
    Table Join(int first, int last, const std::string& separator, const IShownRows& shown = AllRowsShown())
    {
        const Table before = TableOf(table);
        {
            const TChangeStepScope step(table, QStringLiteral("Join columns"));
            MakeJoin(table, PlanJoin(table, first, last, separator, io::NoProgress(), shown));
        }
        return CheckedOneStep(before);
    }
    Table CheckedOneStep(const Table& before)
    {
        const Table after = TableOf(table);
        EXPECT_EQ(steps.Steps.size(), 1U);
        // EXPECT_EQ does not stop the test, so this return keeps back() from being called on an
        // empty log.
        if (steps.Steps.size() != 1U)
            return after;
        steps.Steps.back()->Undo(table);
        EXPECT_EQ(TableOf(table), before);
        // front() needs a table of at least one row.
        EXPECT_EQ(table.ColCount(), static_cast<int>(before.front().size()));
        steps.Steps.back()->Redo(table);
        EXPECT_EQ(TableOf(table), after);
        return after;
    }

    // Declared first because the log and the checker are built on it; it is also destroyed last.
    TGridTable table;
    StepLog steps{table};
    testing_support::ModelChecker checker{&table};
};

TEST_F(ColumnSplitJoin, SplitPutsThePiecesIntoNewColumnsAsManyAsTheMostPieces)
{
    // Four pieces in "d,e,f,g" mean three new columns, so "x" moves from column 1 to column 4. The
    // empty piece in "h,,i" keeps its place.
    Fill(table, {{"a,b", "x"}, {"c", "y"}, {"d,e,f,g", "z"}, {"h,,i", ""}});
    EXPECT_EQ(Split(0, {",", false}), (Table{{"a", "b", "", "", "x"},
                                             {"c", "", "", "", "y"},
                                             {"d", "e", "f", "g", "z"},
                                             {"h", "", "i", "", ""}}));
}

TEST_F(ColumnSplitJoin, SplitByRegularExpressionAndAMultiByteDelimiter)
{
    Fill(table, {{"k", "1 ; 2;3  ;4"}, {"l", "5"}});
    EXPECT_EQ(Split(1, {R"(\s*;\s*)", true}), (Table{{"k", "1", "2", "3", "4"}, {"l", "5", "", "", ""}}));
    // CheckedOneStep expects exactly one step, and the first split's is still in the log.
    steps.Steps.clear();
    Fill(table, {{"Köln→Bonn→Ulm"}});
    EXPECT_EQ(Split(0, {"→", false}), (Table{{"Köln", "Bonn", "Ulm"}}));
}

TEST_F(ColumnSplitJoin, SplitLeavesTheHeaderAndTheHiddenRowsAlone)
{
    Fill(table, {{"a-b"}, {"c-d"}, {"e-f"}, {"g-h"}});
    table.SetFixedRows(1);
    // Row 0 is in the set but stays "a-b" because it is the fixed header; row 2 stays because it
    // is not in the set.
    const TShownSet shown({0, 1, 3});
    EXPECT_EQ(Split(0, {"-", false}, shown), (Table{{"a-b", ""}, {"c", "d"}, {"e-f", ""}, {"g", "h"}}));
}

TEST_F(ColumnSplitJoin, ARegularExpressionLeavesBytesThatAreNotUtf8Whole)
{
    Fill(table, {{"a\xff b"}, {"c d"}});
    // Byte 0xFF never occurs in UTF-8, so the first cell stays whole although it holds a space.
    // The plain delimiter below does split the same bytes.
    EXPECT_EQ(Split(0, {" ", true}), (Table{{"a\xff b", ""}, {"c", "d"}}));
    steps.Steps.clear();
    Fill(table, {{"a\xff b"}});
    EXPECT_EQ(Split(0, {" ", false}), (Table{{"a\xff", "b"}}));
}

TEST_F(ColumnSplitJoin, NothingToSplitAndWrongDelimitersChangeNothing)
{
    Fill(table, {{"abc"}});
    EXPECT_EQ(PlanSplit(table, 0, {",", false}).NewColumns, 0);
    EXPECT_THROW((void)PlanSplit(table, 0, {"", false}), EGridError);
    try {
        (void)PlanSplit(table, 0, {"(", true});
        ADD_FAILURE() << "no error";
    } catch (const EGridError& error) {
        // The pattern is one character long, so character 2 is the position just past its end.
        EXPECT_NE(std::string(error.what()).find("The regular expression is not valid: missing closing parenthesis at character 2"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(steps.Steps.empty());
}

TEST_F(ColumnSplitJoin, JoinPutsTheCellsIntoTheFirstColumnAndRemovesTheOthers)
{
    Fill(table, {{"id", "first", "last", "note"}, {"1", "Ada", "Lovelace", "n"}, {"2", "", "", "m"}, {"3", "Tim", "", ""}});
    table.SetFixedRows(1);
    // Two empty cells join to an empty text without the separator, while "Tim" and an empty cell
    // give "Tim " with it. The header keeps "first" and is not joined.
    EXPECT_EQ(Join(1, 2, " "), (Table{{"id", "first", "note"}, {"1", "Ada Lovelace", "n"}, {"2", "", "m"}, {"3", "Tim ", ""}}));
}

TEST_F(ColumnSplitJoin, JoinUnderAFilterEmptiesTheShownCellsAndKeepsTheColumns)
{
    Fill(table, {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
    const TShownSet shown({0, 2});
    // Columns 1 and 2 must stay, as the hidden row still holds "e" and "f" there.
    EXPECT_EQ(Join(0, 2, "+", shown), (Table{{"a+b+c", "", ""}, {"d", "e", "f"}, {"g+h+i", "", ""}}));
}

TEST_F(ColumnSplitJoin, JoinNeedsTwoColumns)
{
    Fill(table, {{"a", "b"}});
    EXPECT_THROW((void)PlanJoin(table, 1, 1, ","), EGridError);
    // Column 2 is past the end: the table has only columns 0 and 1.
    EXPECT_THROW((void)PlanJoin(table, 1, 2, ","), EGridError);
}

} // namespace
} // namespace quillon::grid
