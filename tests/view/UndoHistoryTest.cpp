// The undo history on a grid on screen: each kind of change undone gives back the table, the
// current cell, the selection and the column widths as they were before it, and redone as they
// were after it; the clean state follows the saved point; the history keeps at most 100 steps
// and its byte limit, dropping the oldest; a load clears it; an undo or redo that fails leaves
// the table and the history in agreement.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QSignalSpy>

#include "FailingAllocations.h"
#include "ViewTestSupport.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/files/GridFile.h"
#include "grid/changes/StepSize.h"
#include "grid/model/RedrawLock.h"

namespace quillon::view {
namespace {

using namespace testing_support;
using grid::TAxis;
using grid::TChangeStepScope;
using grid::TGridTable;
using grid::TTableContent;
using grid::testing_support::Fill;
using grid::testing_support::TempFolder;
using grid::testing_support::WriteWholeFile;

TTableContent TwoByTwo()
{
    TTableContent content;
    content.ColCount = 2;
    for (int row = 0; row < 2; ++row) {
        csv::TCSVRow cells;
        cells.AppendNewCell(std::string("n").append(std::to_string(row)));
        cells.AppendNewCell("");
        content.Rows.Held().push_back(cells);
    }
    return content;
}

struct UndoCase {
    const char* name;
    std::function<void(TStringGrid&)> change;
    const char* step;
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class UndoGivesBackTheView : public ShownGrid, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoGivesBackTheView, AsBeforeAndRedoAsAfter)
{
    GoTo(2, 3);
    grid.SetSelection({1, 2, 2, 4});
    const TViewSnapshot before = Snapshot(grid);

    GetParam().change(grid);
    const TViewSnapshot after = Snapshot(grid);
    ASSERT_NE(after.Cells, before.Cells);
    ASSERT_EQ(grid.History().Count(), 1);
    EXPECT_EQ(grid.History().UndoText(), GetParam().step);

    GoTo(0, 0); // wherever the user went since, the step puts them back
    grid.History().Undo();
    EXPECT_EQ(Snapshot(grid), before);
    EXPECT_EQ(grid.History().RedoText(), GetParam().step);

    GoTo(3, 5);
    grid.History().Redo();
    EXPECT_EQ(Snapshot(grid), after);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UndoGivesBackTheView,
    ::testing::Values(
        UndoCase{"EditCell", [](TStringGrid& g) { g.Table().SetCells(2, 3, "x"); }, "Edit cell"},
        UndoCase{"ClearTheSelection", [](TStringGrid& g) { g.ClearSelectedCells(); }, "Clear cells"},
        UndoCase{"InsertRows", [](TStringGrid& g) { g.Table().InsertLines(TAxis::Rows, 1, 2); }, "Insert rows"},
        UndoCase{"RemoveRows", [](TStringGrid& g) { g.Table().DeleteLines(TAxis::Rows, 2, 3); }, "Remove rows"},
        UndoCase{"InsertColumns", [](TStringGrid& g) { g.Table().InsertLines(TAxis::Columns, 1, 2); }, "Insert columns"},
        // The removed columns' widths come back with them.
        UndoCase{"RemoveColumns", [](TStringGrid& g) { g.Table().DeleteLines(TAxis::Columns, 1, 2); }, "Remove columns"},
        UndoCase{"MoveColumns", [](TStringGrid& g) { g.Table().MoveLines(TAxis::Columns, 0, 2, 2); }, "Move columns"},
        UndoCase{"MoveRows", [](TStringGrid& g) { g.Table().MoveLines(TAxis::Rows, 0, 2, 3); }, "Move rows"},
        UndoCase{"Permute", [](TStringGrid& g) { g.Table().PermuteRows(0, {5, 3, 1, 0, 2, 4}); }, "Sort"},
        UndoCase{"ReplaceTheTable", [](TStringGrid& g) { g.Table().ReplaceTable(TwoByTwo()); }, "Replace table"},
        UndoCase{"SeveralChangesInOneStep",
                 [](TStringGrid& g) {
                     const TChangeStepScope step(g.Table(), QStringLiteral("Several"));
                     g.Table().InsertColumn(0);
                     g.SetColWidths(0, 33);
                     g.Table().SetCells(0, 0, "new");
                     g.Table().DeleteRow(5);
                     g.SetCurrentCol(3);
                 },
                 "Several"}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

class UndoHistory : public ShownGrid {
protected:
    TUndoHistory& History() { return grid.History(); }
    TGridTable& Table() { return grid.Table(); }
};

TEST_F(UndoHistory, CleanStateIsTheSavedPoint)
{
    EXPECT_TRUE(History().IsClean()); // as loaded
    Table().SetCells(0, 0, "one");
    EXPECT_FALSE(History().IsClean());
    History().SetClean(); // saved
    Table().SetCells(0, 0, "two");
    EXPECT_FALSE(History().IsClean());
    History().Undo();
    EXPECT_TRUE(History().IsClean());
    History().Undo();
    EXPECT_FALSE(History().IsClean());
    History().Redo();
    EXPECT_TRUE(History().IsClean());
}

// The steps that could be redone are gone before a new step's first change runs (what they
// hold is free for it), and a saved point among them can no longer be reached.
TEST_F(UndoHistory, ANewStepDropsTheRedoStepsBeforeItsChangesRun)
{
    Table().SetCells(0, 0, "one");
    Table().PermuteRows(0, {5, 4, 3, 2, 1, 0});
    History().SetClean();
    History().Undo();
    ASSERT_TRUE(History().CanRedo());
    bool redoDuringTheChange = true;
    const QMetaObject::Connection watch = QObject::connect(&Table(), &QAbstractItemModel::dataChanged,
                                                           [&] { redoDuringTheChange = History().CanRedo(); });
    Table().SetCells(1, 1, "two");
    QObject::disconnect(watch);
    EXPECT_FALSE(redoDuringTheChange);
    EXPECT_EQ(History().Count(), 2);
    EXPECT_EQ(History().UndoText(), "Edit cell");
    EXPECT_FALSE(History().IsClean());
    History().Undo();
    EXPECT_FALSE(History().IsClean()); // the saved order was dropped with the redo step
    EXPECT_EQ(Table().Cells(0, 0), "one");
}

TEST_F(UndoHistory, ALoadClearsItAndIsClean)
{
    Table().SetCells(0, 0, "one");
    Table().DeleteRow(0);
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "a,b\r\n");
    grid::LoadGridFromFile(Table(), dir.File("in.csv"), ',');
    EXPECT_EQ(History().Count(), 0);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_TRUE(History().IsClean());
}

TEST_F(UndoHistory, KeepsTheNewestHundredSteps)
{
    for (int i = 1; i <= 105; ++i)
        Table().SetCells(0, 0, std::string("v").append(std::to_string(i)));
    EXPECT_EQ(History().Count(), TUndoHistory::StepLimit);
    while (History().CanUndo())
        History().Undo();
    EXPECT_EQ(Table().Cells(0, 0), "v5");
    EXPECT_FALSE(History().IsClean()); // the loaded state is out of reach
}

TEST_F(UndoHistory, DropsTheOldestStepsOverTheByteLimitAndKeepsTheSavedPoint)
{
    const auto text = [](char c) { return std::string(10000, c); };
    History().SetByteLimit(35000); // three steps that hold 10,000 bytes each
    for (const char c : {'a', 'b', 'c', 'd'})
        Table().SetCells(0, 0, text(c));
    History().SetClean();
    Table().SetCells(0, 0, text('e'));

    EXPECT_EQ(History().Count(), 3);
    EXPECT_LE(History().HeldBytes(), 35000u);
    History().Undo();
    EXPECT_TRUE(History().IsClean());
    History().Undo();
    History().Undo();
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(Table().Cells(0, 0), text('b'));
    History().Redo();
    History().Redo();
    EXPECT_TRUE(History().IsClean());
}

TEST_F(UndoHistory, AStepOverTheByteLimitLeavesNoHistoryAndTheTableModified)
{
    Fill(Table(), {{std::string(10000, 'x')}});
    History().SetByteLimit(1000);
    Table().SetCells(0, 0, "short");
    EXPECT_EQ(History().Count(), 0);
    EXPECT_FALSE(History().IsClean());
    EXPECT_EQ(Table().Cells(0, 0), "short");
}

// What a step will hold, counted before it runs, tells whether the history keeps it, as the
// drop after it decides; a step it cannot keep empties it and says so, one it can does not.
TEST_F(UndoHistory, TheCheckBeforeAStepAgreesWithTheDropAfterIt)
{
    Fill(Table(), {{std::string(10000, 'x'), "y"}});
    History().SetByteLimit(5000);
    QSignalSpy cleared(&History(), &TUndoHistory::ClearedForLargeStep);
    Table().SetCells(0, 0, std::string(3000, 'z')); // holds the 10,000 bytes
    EXPECT_EQ(History().Count(), 0);
    EXPECT_EQ(cleared.count(), 1);

    Table().SetCells(1, 0, "w");
    EXPECT_TRUE(History().Keeps(grid::CellsWriteSize(Table(), {{0, 0, 0, 0}}, 1)));
    Table().SetCells(0, 0, "short"); // holds the 3,000
    EXPECT_EQ(History().Count(), 2);
    // Over the limit with the steps before it, not alone: the oldest go, quietly.
    Table().SetCells(0, 0, std::string(4500, 'v'));
    ASSERT_TRUE(History().Keeps(grid::CellsWriteSize(Table(), {{0, 0, 0, 0}}, 1)));
    Table().SetCells(0, 0, "end");
    EXPECT_EQ(History().Count(), 1);
    EXPECT_EQ(cleared.count(), 1);

    EXPECT_EQ(History().ByteLimitFor(1), 5000U);
    // A sort of 10,000 rows takes 40,000 bytes: the limit makes room for it.
    EXPECT_EQ(History().ByteLimitFor(10000), 50000U);
    EXPECT_FALSE(History().Keeps({5001, 1}));
    EXPECT_TRUE(History().Keeps({5001, 10000}));
}

// A table of more rows than the limit's room for a sort (a file of a hundred million rows
// left on disk) still takes back its sort; a step larger than that does go.
TEST_F(UndoHistory, ASortOfEveryRowStaysWhateverTheByteLimit)
{
    grid::testing_support::Table cells;
    for (int row = 0; row < 3000; ++row)
        cells.push_back({std::to_string((row * 7) % 3000)});
    Fill(Table(), cells);
    History().SetByteLimit(1000);
    std::vector<int> order(3000);
    for (int row = 0; row < 3000; ++row)
        order[static_cast<std::size_t>(row)] = 2999 - row;
    Table().PermuteRows(0, order);
    ASSERT_EQ(History().Count(), 1);
    History().Undo();
    EXPECT_EQ(Table().Cells(0, 1), "7");
    History().Redo();
    EXPECT_EQ(Table().Cells(0, 0), cells.back().front());
    Table().SetCells(0, 0, std::string(20000, 'x'));
    Table().SetCells(0, 0, "short"); // holds the 20,000 bytes
    EXPECT_EQ(History().Count(), 0);
}

TEST_F(UndoHistory, AHookRunsAfterItsStepIsUndoneOrRedone)
{
    std::vector<std::string> calls;
    Table().SetCells(0, 0, "x");
    History().AttachToNewestStep([&](bool undone) {
        calls.push_back(std::string(undone ? "undone " : "redone ").append(Table().Cells(0, 0)));
    });
    History().Undo();
    History().Redo();
    EXPECT_EQ(calls, (std::vector<std::string>{"undone r0c0", "redone x"}));
}

// Only a new table tells the view "start again"; a change under the lock is told as itself.
TEST_F(UndoHistory, AChangeUnderTheRedrawLockKeepsTheCurrentCellAndTheWidths)
{
    GoTo(2, 3);
    const std::vector<int> widths = Snapshot(grid).Widths;
    {
        const grid::TRedrawLock lock(Table());
        Table().DeleteRow(0);
    }
    EXPECT_EQ(grid.CurrentCol(), 2);
    EXPECT_EQ(grid.CurrentRow(), 2); // followed its content up
    EXPECT_EQ(Table().Cells(grid.CurrentCol(), grid.CurrentRow()), "r3c2");
    EXPECT_EQ(Snapshot(grid).Widths, widths);
}

// A failed allocation while a step is undone or redone. The table has 200,000 rows and no
// view, so the allocations that fail (a megabyte or more) are the table's own: the lists of
// rows a change takes out.
class FailedUndo : public ::testing::Test {
protected:
    static constexpr std::size_t Megabyte = 1 << 20;
    void SetUp() override
    {
        csv::TRowList rows(200000);
        rows[0].AppendNewCell("first");
        rows.back().AppendNewCell("last");
        table.AdoptRows(std::move(rows), 1);
    }
    // Where the marked rows are: enough to tell the table's states apart.
    [[nodiscard]] std::string Shape() const
    {
        std::string shape = std::to_string(table.RowCount());
        for (int row = 0; row < table.RowCount(); ++row)
            if (!table.Cells(0, row).empty())
                shape += " " + std::string(table.Cells(0, row)) + "@" + std::to_string(row);
        return shape;
    }

    TGridTable table;
    TUndoHistory history{table};
};

TEST_F(FailedUndo, AStepThatFailsPartWayIsTakenBackWholeAndStaysOnTheHistory)
{
    {
        const TChangeStepScope step(table, QStringLiteral("Insert rows"));
        table.InsertLines(TAxis::Rows, 0, 100000);
        table.InsertLines(TAxis::Rows, 5, 10); // undone first, then made again when the other fails
    }
    const std::string after = Shape();
    {
        const testing_support::TFailingAllocations failing(Megabyte);
        EXPECT_THROW(history.Undo(), std::bad_alloc);
    }
    EXPECT_EQ(Shape(), after);
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoText(), "Insert rows");

    history.Undo();
    EXPECT_EQ(Shape(), "200000 first@0 last@199999");
    history.Redo();
    EXPECT_EQ(Shape(), after);
}

TEST_F(FailedUndo, AFailedRedoStaysOnTheRedoSide)
{
    table.DeleteLines(TAxis::Rows, 0, 100000);
    history.Undo();
    {
        const testing_support::TFailingAllocations failing(Megabyte);
        EXPECT_THROW(history.Redo(), std::bad_alloc);
    }
    EXPECT_EQ(Shape(), "200000 first@0 last@199999");
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
    history.Redo();
    EXPECT_EQ(Shape(), "100000 last@99999");
    history.Undo();
    EXPECT_EQ(Shape(), "200000 first@0 last@199999");
}

TEST_F(FailedUndo, AStepThatCannotBeTakenBackWholeClearsTheHistoryAndSaysSo)
{
    history.SetClean();
    {
        const TChangeStepScope step(table, QStringLiteral("Several"));
        table.InsertLines(TAxis::Rows, 0, 100000);
        table.DeleteLines(TAxis::Rows, 0, 150000); // put back, then cannot be taken out again
    }
    std::string message;
    {
        const testing_support::TFailingAllocations failing(Megabyte);
        try {
            history.Undo();
        } catch (const std::exception& error) {
            message = error.what();
        }
    }
    EXPECT_EQ(message, "std::bad_alloc\nThe table was left partly changed, so the undo history was cleared.");
    EXPECT_EQ(history.Count(), 0);
    EXPECT_FALSE(history.IsClean());
    EXPECT_EQ(Shape(), "300000 first@100000 last@299999");
}

// Qt carries a selection through a change of shape cell by cell; a small one goes along with
// its cells, a huge one (a column of a big table) shrinks to the current cell instead.
class SelectionThroughShapeChanges : public ShownGrid {};

TEST_F(SelectionThroughShapeChanges, ASmallSelectionGoesAlongWithItsCells)
{
    GoTo(1, 2);
    grid.SetSelection({1, 2, 2, 4});
    grid.Table().InsertLines(TAxis::Rows, 0, 1);
    EXPECT_EQ(Describe(grid.Selection()), Describe({1, 3, 2, 5}));
}

TEST_F(SelectionThroughShapeChanges, AHugeSelectionShrinksToTheCurrentCell)
{
    Fill(grid.Table(), NamedCells(10, 2000));
    GoTo(3, 1500);
    grid.SetSelection({0, 0, 9, 1999});
    grid.Table().DeleteLines(TAxis::Rows, 0, 10);
    EXPECT_EQ(Describe(grid.Selection()), Describe({3, 1490, 3, 1490}));
    EXPECT_EQ(grid.Table().Cells(grid.CurrentCol(), grid.CurrentRow()), "r1500c3");
}

} // namespace
} // namespace quillon::view
