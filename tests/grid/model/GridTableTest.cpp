// The table model on its own: index checks and their messages, the counts, moves with
// their notifications, insertions and deletions, the header row, row texts, redraw locking
// and which calls become undo steps. QAbstractItemModelTester watches the model in every test.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/base/GridMessages.h"
#include "grid/model/GridTable.h"
#include "grid/model/RedrawLock.h"

namespace quillon::grid {
namespace {

using testing_support::ErrorMessage;
using testing_support::Fill;
using testing_support::ModelChecker;
using testing_support::SignalLog;
using testing_support::StepLog;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::Visible;

// A size x size table of named cells.
Table NamedCells(int size)
{
    // Each text names the cell's first place, row before column, as in r2c1, so a cell that ends
    // up elsewhere shows where it came from.
    return testing_support::NamedCells(size, size);
}

// The table is declared first because the checker and the step log are built on it. Members are
// destroyed in reverse order, so both watchers are gone before the table is.
class GridTableTest : public ::testing::Test {
protected:
    TGridTable table;
    ModelChecker checker{&table};
    // Tests compare this log with the steps of their own action alone, which relies on Fill
    // leaving no step in it.
    StepLog steps{table};
};

// --- calls outside the grid ---------------------------------------------------------------

struct ErrorCase {
    // Also becomes the last part of the test's name, so it has to be unique within the suite and
    // made of letters and digits only, as GoogleTest requires.
    const char* name;
    std::function<void(TGridTable&)> action;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class GridErrors : public ::testing::TestWithParam<ErrorCase> {
protected:
    TGridTable table;
    ModelChecker checker{&table};
    StepLog steps{table};
};

// A refused call has to be refused before it starts: the same checks that look for the message
// also look for changed texts, a header row, an undo step and any signal.
TEST_P(GridErrors, FailWithTheirMessageAndLeaveTheTableAlone)
{
    // The valid columns are 0 to 2 and the valid rows 0 to 1. The two counts differ, so a check
    // made against the wrong axis would let some of the cases through.
    const Table before{{"a", "b", "c"}, {"d", "e", "f"}}; // 3 columns, 2 rows
    Fill(table, before);
    // Made after Fill, so that the signals of filling the table are not counted.
    const SignalLog log(&table);
    EXPECT_EQ(ErrorMessage<EGridError>([&] { GetParam().action(table); }), GetParam().message);
    EXPECT_EQ(TableOf(table), before);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_TRUE(steps.Steps.empty());
    // The total takes in the signals sent ahead of a change as well as those after it (a plain
    // move counts as two in GridMoves), so a move announced before its indexes were checked would
    // show up here.
    EXPECT_EQ(log.Total(), 0);
}

// Operations on whole lines and rectangles share this text, while reading or writing a single cell
// names the column and row it was given.
const std::string OutOfRange = "Grid index out of range.";
// A count equal to the number of rows fails too, as at least one body row has to remain: 2 is
// refused for 2 rows. A grid with no rows is the exception and takes the setting for later.
const std::string TooManyFixed = "FixedRows can't be >= RowCount";

// The limits depend on the operation. An insertion may name the count itself, so InsertRow fails
// only at 3 of 2 rows, while DeleteRow already fails at 2. Spans are a start and a length:
// deleting 2 rows from row 1 would need row 2. Moving 2 columns to index 2 would need columns 2
// and 3 of a table that ends at 2. Rectangles are left, top, right, bottom with both ends
// included, so {0, 0, 1, 0} is two cells and one text is too few.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridErrors,
    ::testing::Values(
        ErrorCase{"ReadPastLastColumn", [](TGridTable& t) { (void)t.Cells(3, 0); }, "Index Out of range Cell[Col=3 Row=0]"},
        ErrorCase{"ReadNegativeRow", [](TGridTable& t) { (void)t.Cells(0, -1); }, "Index Out of range Cell[Col=0 Row=-1]"},
        ErrorCase{"WritePastLastRow", [](TGridTable& t) { t.SetCells(2, 2, "x"); }, "Index Out of range Cell[Col=2 Row=2]"},
        ErrorCase{"WriteNegativeColumn", [](TGridTable& t) { t.SetCells(-1, 1, "x"); }, "Index Out of range Cell[Col=-1 Row=1]"},
        ErrorCase{"FixedRowsEqualToRowCount", [](TGridTable& t) { t.SetFixedRows(2); }, TooManyFixed},
        ErrorCase{"FixedRowsAboveRowCount", [](TGridTable& t) { t.SetFixedRows(5); }, TooManyFixed},
        ErrorCase{"MoveRowToPastTheEnd", [](TGridTable& t) { t.MoveRow(0, 2); }, OutOfRange},
        ErrorCase{"MoveRowFromNegative", [](TGridTable& t) { t.MoveRow(-1, 0); }, OutOfRange},
        ErrorCase{"MoveColumnFromPastTheEnd", [](TGridTable& t) { t.MoveColumn(3, 0); }, OutOfRange},
        ErrorCase{"MoveColumnToNegative", [](TGridTable& t) { t.MoveColumn(0, -1); }, OutOfRange},
        ErrorCase{"InsertRowPastCount", [](TGridTable& t) { t.InsertRow(3); }, OutOfRange},
        ErrorCase{"InsertColumnNegative", [](TGridTable& t) { t.InsertColumn(-1); }, OutOfRange},
        ErrorCase{"DeleteRowAtCount", [](TGridTable& t) { t.DeleteRow(2); }, OutOfRange},
        ErrorCase{"DeleteColumnAtCount", [](TGridTable& t) { t.DeleteColumn(3); }, OutOfRange},
        ErrorCase{"RowTextsPastTheEnd", [](TGridTable& t) { (void)t.RowTexts(2); }, OutOfRange},
        ErrorCase{"AssignRowTextsPastTheEnd", [](TGridTable& t) { t.SetRowTexts(2, {"x"}); }, OutOfRange},
        ErrorCase{"ClearRowNegative", [](TGridTable& t) { t.ClearRow(-1); }, OutOfRange},
        ErrorCase{"DeleteSpanPastTheEnd", [](TGridTable& t) { t.DeleteLines(TAxis::Rows, 1, 2); }, OutOfRange},
        ErrorCase{"InsertNegativeCount", [](TGridTable& t) { t.InsertLines(TAxis::Columns, 0, -1); }, OutOfRange},
        ErrorCase{"MoveSpanPastTheEnd", [](TGridTable& t) { t.MoveLines(TAxis::Columns, 0, 2, 2); }, OutOfRange},
        ErrorCase{"PermuteWithARepeatedRow", [](TGridTable& t) { t.PermuteRows(0, {0, 0}); }, OutOfRange},
        ErrorCase{"PermutePastTheEnd", [](TGridTable& t) { t.PermuteRows(1, {1, 0}); }, OutOfRange},
        ErrorCase{"FillOutsideTheTable", [](TGridTable& t) { t.FillRect({1, 1, 3, 1}, "x"); }, OutOfRange},
        ErrorCase{"RectTextsOfTheWrongCount",
                  [](TGridTable& t) { t.SetRectTexts({0, 0, 1, 0}, {"x"}); },
                  "The number of texts does not match the cells."}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// HeaderRowOn is the wish and FixedRows what is in force. With no rows the wish is kept while
// FixedRows reads 0, and it takes effect as soon as rows arrive.
TEST_F(GridTableTest, AFixedRowOnAnEmptyGridWaitsForTheFirstRow)
{
    table.SetFixedRows(1);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_TRUE(table.HeaderRowOn());
    table.SetRowCount(2);
    EXPECT_EQ(table.FixedRows(), 1);
    // One of the two rows is now the header, which leaves one row for the model.
    EXPECT_EQ(table.rowCount(), 1);
    // A new table, loaded or made, keeps the setting.
    table.AdoptRows({}, 0);
    EXPECT_TRUE(table.HeaderRowOn());
    // No second SetFixedRows call is made: the setting outlived the empty table and applies again
    // once there are rows.
    table.ReplaceTable({csv::TRowList(3), 1, {}});
    EXPECT_EQ(table.FixedRows(), 1);
}

// --- counts --------------------------------------------------------------------------------

TEST_F(GridTableTest, GrowingRowCountAppendsEmptyRowsOfFullWidth)
{
    Fill(table, {{"a", "b"}, {"c", "d"}});
    const SignalLog log(&table);
    table.SetRowCount(4);
    EXPECT_EQ(TableOf(table), (Table{{"a", "b"}, {"c", "d"}, {"", ""}, {"", ""}}));
    EXPECT_EQ(table.rowCount(), 4);
    ASSERT_EQ(log.RowsInserted.count(), 1);
    // Qt's rowsInserted carries the parent, the first and the last new row, both ends included.
    // Growing from 2 rows to 4 therefore gives 2 and 3, in one signal rather than one per row.
    EXPECT_EQ(log.RowsInserted[0][1].toInt(), 2);
    EXPECT_EQ(log.RowsInserted[0][2].toInt(), 3);
    EXPECT_EQ(steps.Names(), std::vector<std::string>{"Insert rows"});
}

// Stale bytes left in a row's storage must not come back when the grid grows again.
TEST_F(GridTableTest, ShrinkThenGrowGivesEmptyCellsNotTheOldOnes)
{
    Fill(table, {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
    table.SetColCount(1);
    EXPECT_EQ(TableOf(table), (Table{{"a"}, {"d"}, {"g"}}));
    table.SetRowCount(1);
    EXPECT_EQ(TableOf(table), (Table{{"a"}}));
    // The columns grow back while only row 0 is left, and the rows after that. Row 0 has to widen
    // from one cell to three and rows 1 and 2 are made three wide, so both ways of growing are
    // tried against the texts dropped before.
    table.SetColCount(3);
    table.SetRowCount(3);
    EXPECT_EQ(TableOf(table), (Table{{"a", "", ""}, {"", "", ""}, {"", "", ""}}));
    EXPECT_EQ(table.columnCount(), 3);
}

TEST_F(GridTableTest, ZeroCountsEmptyTheGrid)
{
    Fill(table, {{"a", "b"}, {"c", "d"}});
    table.SetColCount(0);
    // Rows do not depend on having cells: with no columns left the table still has two rows, each
    // of them empty.
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(TableOf(table), (Table{{}, {}}));
    EXPECT_EQ(table.columnCount(), 0);
    table.SetRowCount(0);
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.rowCount(), 0);
}

TEST_F(GridTableTest, ShrinkingRowsAwayTakesTheHeaderRowWithThem)
{
    Fill(table, {{"h"}, {"a"}, {"b"}});
    table.SetFixedRows(1);
    // Attached after the header row was switched on, so the one signal expected below is for the
    // drop to 0 alone.
    const QSignalSpy fixedChanged(&table, &TGridTable::FixedRowsChanged);
    table.SetRowCount(0);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(fixedChanged.count(), 1);
}

// --- moves ---------------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    TAxis axis;
    int fixedRows;
    // Both this and the target are table rows with the header row counted. The target is the index
    // the line has once the move is done.
    int from;
    int to;
    std::vector<int> order;  // original index of each line after the move
    // For rows this is the table row less the header row, so table row 1 under a header is
    // reported as 0. Column numbers are the same in table and model.
    int signalStart;         // the moved line as the model reports it
    // Qt counts with the line still in its old place. A forward move therefore gives the target
    // plus one and a backward move the target itself: 1 to 3 gives 4, and 3 to 1 gives 1.
    int signalDestination;   // Qt's destination: the index before which the line lands
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class GridMoves : public ::testing::TestWithParam<MoveCase> {
protected:
    TGridTable table;
    ModelChecker checker{&table};
    StepLog steps{table};
};

// The expected table is worked out from the order listed in the case, not by a second move, so the
// texts and the signals are checked independently of each other.
TEST_P(GridMoves, ReinsertTheLineAndSendOneMovePair)
{
    const MoveCase& c = GetParam();
    const Table before = NamedCells(5);
    Fill(table, before);
    if (c.fixedRows > 0)
        table.SetFixedRows(c.fixedRows);
    const SignalLog log(&table);

    if (c.axis == TAxis::Rows)
        table.MoveRow(c.from, c.to);
    else
        table.MoveColumn(c.from, c.to);

    Table expected = before;
    for (std::size_t k = 0; k < c.order.size(); ++k) {
        // The number of rows serves as the length of the other axis for both kinds of move, which
        // holds only because the table is square.
        for (std::size_t other = 0; other < before.size(); ++other) {
            if (c.axis == TAxis::Rows)
                expected[k][other] = before[c.order[k]][other];
            else
                expected[other][k] = before[other][c.order[k]];
        }
    }
    EXPECT_EQ(TableOf(table), expected) << Visible(TableOf(table));
    EXPECT_EQ(steps.Names(), std::vector<std::string>{c.axis == TAxis::Rows ? "Move row" : "Move column"});

    const QSignalSpy& about = c.axis == TAxis::Rows ? log.RowsAboutToBeMoved : log.ColumnsAboutToBeMoved;
    const QSignalSpy& done = c.axis == TAxis::Rows ? log.RowsMoved : log.ColumnsMoved;
    // Both signals carry the same five values: source parent, first line, last line, destination
    // parent and destination. First and last are equal because a single line moves, and the
    // parents are invalid because a table's lines lie at the top level.
    for (const QSignalSpy* spy : {&about, &done}) {
        ASSERT_EQ(spy->count(), 1);
        const QList<QVariant>& args = spy->at(0);
        EXPECT_FALSE(args[0].value<QModelIndex>().isValid());
        EXPECT_EQ(args[1].toInt(), c.signalStart);
        EXPECT_EQ(args[2].toInt(), c.signalStart);
        EXPECT_FALSE(args[3].value<QModelIndex>().isValid());
        EXPECT_EQ(args[4].toInt(), c.signalDestination);
    }
    // A moved column under a header row also changes the header's texts, in one notice.
    const qsizetype headerNotes = c.axis == TAxis::Columns && c.fixedRows > 0 ? 1 : 0;
    EXPECT_EQ(log.HeaderDataChanged.count(), headerNotes);
    // The move pair and the header notice are all that may be sent. A reset or a cell notice on
    // top of them would raise the total.
    EXPECT_EQ(log.Total(), 2 + headerNotes);
    if (c.axis == TAxis::Columns && c.fixedRows > 0) {
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(table.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), expected[0][col]);
    }
}

// RowOneStepDown and RowOneStepUp end in the same order but must be told apart by their signals: 2
// to 3 is reported as 2 before 4, and 3 to 2 as 3 before 2. Under a header, table rows 1 to 3 are
// model rows 0 to 2, and the forward rule makes the destination 3.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridMoves,
    ::testing::Values(
        MoveCase{"RowForwardByTwo", TAxis::Rows, 0, 1, 3, {0, 2, 3, 1, 4}, 1, 4},
        MoveCase{"RowBackwardByTwo", TAxis::Rows, 0, 3, 1, {0, 3, 1, 2, 4}, 3, 1},
        MoveCase{"RowFirstToLast", TAxis::Rows, 0, 0, 4, {1, 2, 3, 4, 0}, 0, 5},
        MoveCase{"RowLastToFirst", TAxis::Rows, 0, 4, 0, {4, 0, 1, 2, 3}, 4, 0},
        MoveCase{"RowOneStepDown", TAxis::Rows, 0, 2, 3, {0, 1, 3, 2, 4}, 2, 4},
        MoveCase{"RowOneStepUp", TAxis::Rows, 0, 3, 2, {0, 1, 3, 2, 4}, 3, 2},
        // Below a header row the model counts rows from the first body row.
        MoveCase{"RowForwardUnderHeader", TAxis::Rows, 1, 1, 3, {0, 2, 3, 1, 4}, 0, 3},
        MoveCase{"RowBackwardUnderHeader", TAxis::Rows, 1, 4, 2, {0, 1, 4, 2, 3}, 3, 1},
        MoveCase{"ColumnForwardByTwo", TAxis::Columns, 0, 1, 3, {0, 2, 3, 1, 4}, 1, 4},
        MoveCase{"ColumnBackwardByTwo", TAxis::Columns, 0, 3, 1, {0, 3, 1, 2, 4}, 3, 1},
        MoveCase{"ColumnFirstToLast", TAxis::Columns, 0, 0, 4, {1, 2, 3, 4, 0}, 0, 5},
        MoveCase{"ColumnLastToFirst", TAxis::Columns, 0, 4, 0, {4, 0, 1, 2, 3}, 4, 0},
        MoveCase{"ColumnUnderHeader", TAxis::Columns, 1, 0, 2, {1, 2, 0, 3, 4}, 0, 3}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(GridTableTest, MoveToTheSameIndexDoesNothingAtAll)
{
    Fill(table, NamedCells(3));
    const SignalLog log(&table);
    // This has to return before any signal: Qt's beginMoveRows refuses a destination that leaves
    // the line where it is.
    table.MoveRow(1, 1);
    table.MoveColumn(2, 2);
    EXPECT_EQ(TableOf(table), NamedCells(3));
    EXPECT_EQ(log.Total(), 0);
    EXPECT_TRUE(steps.Steps.empty());
}

// Row 0 under a header row is no model row, so this move cannot be a plain row move.
TEST_F(GridTableTest, MovingTheHeaderRowDownShowsTheNewRowZeroAsHeader)
{
    Fill(table, NamedCells(4));
    table.SetFixedRows(1);
    // The table rows become r1, r2, r0, r3. The header stays on and belongs to whatever stands in
    // row 0, so r1 is now the header, r2 is model row 0 and the old header is model row 1.
    table.MoveRow(0, 2);
    EXPECT_EQ(TableOf(table)[2], NamedCells(4)[0]);
    EXPECT_EQ(table.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "r1c1");
    EXPECT_EQ(table.data(table.index(0, 1), Qt::DisplayRole).toString(), "r2c1");
    EXPECT_EQ(table.data(table.index(1, 1), Qt::DisplayRole).toString(), "r0c1");
    EXPECT_EQ(table.rowCount(), 3);
}

// --- insertions and deletions ----------------------------------------------------------------

struct ShapeCase {
    const char* name;
    std::function<void(TGridTable&)> action;
    Table expected;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class GridShapes : public ::testing::TestWithParam<ShapeCase> {
protected:
    TGridTable table;
    ModelChecker checker{&table};
    StepLog steps{table};
};

TEST_P(GridShapes, ShiftTheLaterLines)
{
    Fill(table, {{"a", "b", "c"}, {"d", "e", "f"}});
    GetParam().action(table);
    EXPECT_EQ(TableOf(table), GetParam().expected) << Visible(TableOf(table));
    // Only the presence of steps is checked, because some cases make several changes. The exact
    // names are left to GridSteps.
    EXPECT_FALSE(steps.Steps.empty());
}

// An index equal to the count is allowed for insertions and appends the line. Deleting the last
// column leaves two rows without cells, not an empty table.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridShapes,
    ::testing::Values(
        ShapeCase{"InsertRowAtTop", [](TGridTable& t) { t.InsertRow(0); }, {{"", "", ""}, {"a", "b", "c"}, {"d", "e", "f"}}},
        ShapeCase{"InsertRowBetween", [](TGridTable& t) { t.InsertRow(1); }, {{"a", "b", "c"}, {"", "", ""}, {"d", "e", "f"}}},
        ShapeCase{"InsertRowAtCountAppends", [](TGridTable& t) { t.InsertRow(2); }, {{"a", "b", "c"}, {"d", "e", "f"}, {"", "", ""}}},
        ShapeCase{"InsertColumnAtFront", [](TGridTable& t) { t.InsertColumn(0); }, {{"", "a", "b", "c"}, {"", "d", "e", "f"}}},
        ShapeCase{"InsertColumnAtCountAppends", [](TGridTable& t) { t.InsertColumn(3); }, {{"a", "b", "c", ""}, {"d", "e", "f", ""}}},
        ShapeCase{"DeleteFirstRow", [](TGridTable& t) { t.DeleteRow(0); }, {{"d", "e", "f"}}},
        ShapeCase{"DeleteLastRow", [](TGridTable& t) { t.DeleteRow(1); }, {{"a", "b", "c"}}},
        ShapeCase{"DeleteMiddleColumn", [](TGridTable& t) { t.DeleteColumn(1); }, {{"a", "c"}, {"d", "f"}}},
        ShapeCase{"DeleteLastColumn", [](TGridTable& t) { t.DeleteColumn(2); }, {{"a", "b"}, {"d", "e"}}},
        ShapeCase{"DeleteEveryColumn",
                  [](TGridTable& t) {
                      // The later columns move down after each deletion, so index 0 is valid all
                      // three times, while 0, 1, 2 would run past the end.
                      t.DeleteColumn(0);
                      t.DeleteColumn(0);
                      t.DeleteColumn(0);
                  },
                  {{}, {}}},
        ShapeCase{"InsertIntoAGridWithoutColumns",
                  [](TGridTable& t) {
                      // The two rows survive the loss of their columns. The inserted column gives
                      // each of them one cell, and the inserted row is then made one cell wide,
                      // which gives three rows of one empty cell.
                      t.SetColCount(0);
                      t.InsertColumn(0);
                      t.InsertRow(0);
                  },
                  {{""}, {""}, {""}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(GridTableTest, InsertedRowUnderAHeaderIsAnnouncedAtItsModelRow)
{
    Fill(table, {{"h"}, {"a"}, {"b"}});
    table.SetFixedRows(1);
    const SignalLog log(&table);
    // Table row 2 is model row 1, as the header is not a model row. The old row 2, holding b,
    // moves on to table row 3 and model row 2.
    table.InsertRow(2);
    ASSERT_EQ(log.RowsInserted.count(), 1);
    EXPECT_EQ(log.RowsInserted[0][1].toInt(), 1);
    EXPECT_EQ(log.RowsInserted[0][2].toInt(), 1);
    EXPECT_EQ(table.data(table.index(2, 0), Qt::DisplayRole).toString(), "b");
}

TEST_F(GridTableTest, DeletingTheHeaderRowLowersFixedRows)
{
    Fill(table, {{"h1", "h2"}, {"a", "b"}, {"c", "d"}});
    table.SetFixedRows(1);
    const QSignalSpy fixedChanged(&table, &TGridTable::FixedRowsChanged);
    // The row below does not become the header, unlike when the header row is moved away. The
    // model had two rows under the header and still has two, now that both remaining table rows
    // are body rows.
    table.DeleteRow(0);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(fixedChanged.count(), 1);
    EXPECT_EQ(TableOf(table), (Table{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.data(table.index(0, 0), Qt::DisplayRole).toString(), "a");
}

TEST_F(GridTableTest, DeletingABodyRowKeepsTheHeaderRow)
{
    Fill(table, {{"h"}, {"a"}, {"b"}});
    table.SetFixedRows(1);
    // Table row 1 is the first body row, the nearest one to the header that may go without
    // touching it.
    table.DeleteRow(1);
    EXPECT_EQ(table.FixedRows(), 1);
    EXPECT_EQ(TableOf(table), (Table{{"h"}, {"b"}}));
    EXPECT_EQ(table.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "h");
}

// --- the header row ------------------------------------------------------------------------

TEST_F(GridTableTest, FixedRowZeroIsTheHorizontalHeaderAndNoModelRow)
{
    Fill(table, {{"name", "age"}, {"ann", "31"}, {"bob", "42"}});
    // With no header row the model gives no text for a column, and an invalid value is what tells
    // this apart from a header cell that is empty.
    EXPECT_FALSE(table.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
    table.SetFixedRows(1);
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "name");
    EXPECT_EQ(table.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "age");
    EXPECT_EQ(table.data(table.index(0, 0), Qt::DisplayRole).toString(), "ann");
    EXPECT_EQ(table.data(table.index(1, 1), Qt::DisplayRole).toString(), "42");
    // The header row stays part of the table.
    EXPECT_EQ(table.Cells(0, 0), "name");
    // RowCount counts the header row and Qt's rowCount does not, so the two differ by one while
    // the header is on: 3 against 2 here.
    EXPECT_EQ(table.RowCount(), 3);

    table.SetFixedRows(0);
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.data(table.index(0, 0), Qt::DisplayRole).toString(), "name");
}

TEST_F(GridTableTest, WritingAHeaderCellNotifiesTheHeaderNotACell)
{
    Fill(table, {{"h0", "h1"}, {"a", "b"}});
    table.SetFixedRows(1);
    const SignalLog log(&table);
    // SetCells takes the column first, so this is column 1 of the header row. That row has no
    // model index, which is why a cell notice could not describe the change; headerDataChanged
    // names the orientation and the first and last column instead.
    table.SetCells(1, 0, "title");
    ASSERT_EQ(log.HeaderDataChanged.count(), 1);
    EXPECT_EQ(log.HeaderDataChanged[0][0].value<Qt::Orientation>(), Qt::Horizontal);
    EXPECT_EQ(log.HeaderDataChanged[0][1].toInt(), 1);
    EXPECT_EQ(log.HeaderDataChanged[0][2].toInt(), 1);
    EXPECT_EQ(log.Total(), 1);
    EXPECT_EQ(table.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "title");

    table.SetCells(0, 1, "x");
    ASSERT_EQ(log.DataChanged.count(), 1);
    // Table row 1 is model row 0 under the header.
    EXPECT_EQ(log.DataChanged[0][0].value<QModelIndex>(), table.index(0, 0));
}

// --- row texts -----------------------------------------------------------------------------

TEST_F(GridTableTest, RowTextsReadsColCountTexts)
{
    Fill(table, {{"a", "", "c"}, {"d", "e", "f"}});
    EXPECT_EQ(table.RowTexts(0), (std::vector<std::string>{"a", "", "c"}));
    table.SetColCount(0);
    // A row without columns is still a valid row, so the result is an empty list and not an error.
    EXPECT_TRUE(table.RowTexts(1).empty());
}

TEST_F(GridTableTest, AssigningRowTextsWritesOnlyTheFirstColCountTexts)
{
    Fill(table, {{"a", "b", "c"}, {"d", "e", "f"}});
    // Cells beyond the given texts keep what they had: b and c stay. In the next call the texts
    // beyond the last column are dropped, and the table does not widen to take them.
    table.SetRowTexts(0, {"x"});
    table.SetRowTexts(1, {"1", "2", "3", "4", "5"});
    EXPECT_EQ(TableOf(table), (Table{{"x", "b", "c"}, {"1", "2", "3"}}));
    EXPECT_EQ(table.ColCount(), 3);
}

TEST_F(GridTableTest, ClearRowEmptiesEveryCellOfThatRowOnly)
{
    Fill(table, {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
    const SignalLog log(&table);
    table.ClearRow(1);
    EXPECT_EQ(TableOf(table), (Table{{"a", "b", "c"}, {"", "", ""}, {"g", "h", "i"}}));
    ASSERT_EQ(log.DataChanged.count(), 1);
    // QModelIndex positions are row first, the reverse of SetCells. The notice runs from the first
    // to the last cell of row 1, both included.
    EXPECT_EQ(log.DataChanged[0][0].value<QModelIndex>(), table.index(1, 0));
    EXPECT_EQ(log.DataChanged[0][1].value<QModelIndex>(), table.index(1, 2));
    // The cleared row is still full width: writing its last cell works.
    table.SetCells(2, 1, "z");
    EXPECT_EQ(table.Cells(2, 1), "z");
}

// --- redraw locking ------------------------------------------------------------------------

// A lock holds back cell notices only: a change of shape goes out at once as its own pair, so
// that the view keeps its current cell and widths (a reset would tell it "new table").
TEST_F(GridTableTest, UnderALockShapeChangesKeepTheirOwnPairAndNothingResets)
{
    Fill(table, {{"a"}});
    const SignalLog log(&table);
    {
        const TRedrawLock outer(table);
        const TRedrawLock inner(table);
        table.SetColCount(4);
        table.SetRowCount(50);
        for (int row = 0; row < 50; ++row)
            table.SetCells(row % 4, row, std::string("v").append(std::to_string(row)));
        // The held cell notice goes out before the columns shift, since its column numbers are
        // only right for the table as it was before. Nothing is pending after that, so neither the
        // move nor the release of the locks adds another.
        table.InsertColumn(0);
        table.MoveRow(3, 7);
        EXPECT_EQ(log.DataChanged.count(), 1); // the edits, told before the column came in
    }
    EXPECT_EQ(log.ModelReset.count(), 0);
    // Growing from 1 to 4 columns is one signal and the single inserted column is the other.
    EXPECT_EQ(log.ColumnsInserted.count(), 2);
    EXPECT_EQ(log.RowsInserted.count(), 1);
    EXPECT_EQ(log.RowsMoved.count(), 1);
    EXPECT_EQ(log.DataChanged.count(), 1);
    EXPECT_EQ(table.rowCount(), 50);
    EXPECT_EQ(table.columnCount(), 5);
    // The text v3 was written at column 3, row 3. The column inserted at the front takes it to
    // column 4, and the row move takes it to row 7.
    EXPECT_EQ(table.Cells(4, 7), "v3");
}

// The guard unlocks also when an error leaves its scope.
TEST_F(GridTableTest, RedrawLockIsReleasedByAnError)
{
    Fill(table, {{"a", "b"}});
    const SignalLog log(&table);
    EXPECT_EQ(ErrorMessage<EGridError>([&] {
                  // The error leaves this function with the guard still in scope, and unwinding
                  // destroys the guard. That releases the lock and sends the notice held for the
                  // first edit, which stays made.
                  const TRedrawLock lock(table);
                  table.SetCells(0, 0, "x");
                  table.SetCells(5, 0, "y");
              }),
              "Index Out of range Cell[Col=5 Row=0]");
    EXPECT_EQ(log.DataChanged.count(), 1);
    table.SetCells(1, 0, "z");
    // A second notice sent at once shows that no lock was left behind.
    EXPECT_EQ(log.DataChanged.count(), 2);
}

TEST_F(GridTableTest, CellEditsUnderALockBecomeOneDataChangeAtTheLastUnlock)
{
    Fill(table, {{"a", "b"}, {"c", "d"}, {"e", "f"}});
    const SignalLog log(&table);
    table.LockRedraw();
    // Locks are counted, so the first unlock below only undoes this one and still sends nothing.
    table.LockRedraw();
    table.SetCells(0, 0, "x");
    table.ClearRow(2);
    table.UnlockRedraw();
    EXPECT_EQ(log.Total(), 0);
    table.UnlockRedraw();
    ASSERT_EQ(log.DataChanged.count(), 1);
    EXPECT_EQ(log.Total(), 1);
    // The one notice covers both edits.
    EXPECT_EQ(log.DataChanged[0][0].value<QModelIndex>(), table.index(0, 0));
    // The notice is the smallest rectangle around both edits, from cell (0, 0) to the end of row
    // 2, so it also covers row 1, which was not edited.
    EXPECT_EQ(log.DataChanged[0][1].value<QModelIndex>(), table.index(2, 1));
}

TEST_F(GridTableTest, UnlockWithoutLockSendsNothing)
{
    Fill(table, {{"a"}});
    const SignalLog log(&table);
    // An unlock without a lock must not be counted. If it took the count to minus one, the pair
    // after it would end at minus one again rather than at zero.
    table.UnlockRedraw();
    table.LockRedraw();
    table.UnlockRedraw();
    EXPECT_EQ(log.Total(), 0);
    table.SetCells(0, 0, "b"); // not locked any more: notified at once
    EXPECT_EQ(log.DataChanged.count(), 1);
}

// --- steps ---------------------------------------------------------------------------------

struct StepCase {
    const char* name;
    std::function<void(TGridTable&)> action;
    std::vector<std::string> steps; // the names of the undo steps it makes
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class GridSteps : public ::testing::TestWithParam<StepCase> {
protected:
    TGridTable table;
    ModelChecker checker{&table};
    StepLog steps{table};
};

// The whole list of names is compared, so an extra step fails a case just as a missing one does,
// and an empty list means the action must leave nothing to undo.
TEST_P(GridSteps, EveryChangeIsOneStepAndNoNoOpIsAny)
{
    // The third row is empty on purpose: clearing it, or writing an empty text into it, has to
    // count as no change.
    Fill(table, {{"a", "b"}, {"c", "d"}, {"", ""}});
    GetParam().action(table);
    EXPECT_EQ(steps.Names(), GetParam().steps);
}

using Names = std::vector<std::string>;

// Names follow the operation. MoveRow and MoveColumn speak of one line and MoveLines of several,
// while insertions and removals use the plural even for one. Emptying cells is told apart from
// writing a text into them. Writing the text already there, setting the same count and permuting
// into the same order make no step, and neither does switching the header row, which changes no
// text.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridSteps,
    ::testing::Values(
        StepCase{"SetCellsNewText", [](TGridTable& t) { t.SetCells(0, 0, "x"); }, Names{"Edit cell"}},
        StepCase{"SetCellsSameText", [](TGridTable& t) { t.SetCells(0, 0, "a"); }, Names{}},
        StepCase{"SetCellsEmptyOnEmpty", [](TGridTable& t) { t.SetCells(1, 2, ""); }, Names{}},
        StepCase{"SetDataNewText", [](TGridTable& t) { t.setData(t.index(1, 1), QStringLiteral("x"), Qt::EditRole); }, Names{"Edit cell"}},
        StepCase{"SetDataSameText", [](TGridTable& t) { t.setData(t.index(1, 1), QStringLiteral("d"), Qt::EditRole); }, Names{}},
        StepCase{"RowCountGrows", [](TGridTable& t) { t.SetRowCount(4); }, Names{"Insert rows"}},
        StepCase{"RowCountShrinks", [](TGridTable& t) { t.SetRowCount(1); }, Names{"Remove rows"}},
        StepCase{"RowCountUnchanged", [](TGridTable& t) { t.SetRowCount(3); }, Names{}},
        StepCase{"ColCountGrows", [](TGridTable& t) { t.SetColCount(3); }, Names{"Insert columns"}},
        StepCase{"ColCountUnchanged", [](TGridTable& t) { t.SetColCount(2); }, Names{}},
        StepCase{"MoveRow", [](TGridTable& t) { t.MoveRow(0, 1); }, Names{"Move row"}},
        StepCase{"MoveColumn", [](TGridTable& t) { t.MoveColumn(1, 0); }, Names{"Move column"}},
        StepCase{"MoveRows", [](TGridTable& t) { t.MoveLines(TAxis::Rows, 0, 2, 1); }, Names{"Move rows"}},
        StepCase{"InsertRow", [](TGridTable& t) { t.InsertRow(3); }, Names{"Insert rows"}},
        StepCase{"InsertColumn", [](TGridTable& t) { t.InsertColumn(0); }, Names{"Insert columns"}},
        StepCase{"DeleteRow", [](TGridTable& t) { t.DeleteRow(2); }, Names{"Remove rows"}},
        StepCase{"DeleteColumn", [](TGridTable& t) { t.DeleteColumn(1); }, Names{"Remove columns"}},
        StepCase{"RowTextsChanged", [](TGridTable& t) { t.SetRowTexts(1, {"c", "z"}); }, Names{"Edit cells"}},
        StepCase{"RowTextsSame", [](TGridTable& t) { t.SetRowTexts(1, {"c", "d"}); }, Names{}},
        StepCase{"ClearFullRow", [](TGridTable& t) { t.ClearRow(0); }, Names{"Clear cells"}},
        StepCase{"ClearEmptyRow", [](TGridTable& t) { t.ClearRow(2); }, Names{}},
        StepCase{"FillWithText", [](TGridTable& t) { t.FillRect({0, 0, 1, 2}, "f"); }, Names{"Edit cells"}},
        StepCase{"PermuteIdentity", [](TGridTable& t) { t.PermuteRows(0, {0, 1, 2}); }, Names{}},
        StepCase{"Permute", [](TGridTable& t) { t.PermuteRows(0, {2, 0, 1}); }, Names{"Sort"}},
        StepCase{"HeaderToggleIsNoStep", [](TGridTable& t) { t.SetFixedRows(1); }, Names{}},
        StepCase{"ChangeUnderLock",
                 [](TGridTable& t) {
                     // The lock holds back what the view is told; the undo step must still be
                     // recorded.
                     const TRedrawLock lock(t);
                     t.SetCells(1, 0, "q");
                 },
                 Names{"Edit cell"}},
        StepCase{"ChangesInAScopeAreOneStepNamedByTheOutermost",
                 [](TGridTable& t) {
                     const TChangeStepScope outer(t, QStringLiteral("Remove rows"));
                     // The inner scope is destroyed first and must not close the step or give it
                     // its name. The removal, the edit and the insertion all belong to the outer
                     // scope.
                     const TChangeStepScope inner(t, QStringLiteral("ignored"));
                     t.DeleteRow(0);
                     t.SetCells(0, 0, "x");
                     t.InsertColumn(1);
                 },
                 Names{"Remove rows"}},
        StepCase{"AnErrorInAScopeKeepsWhatWasDone",
                 [](TGridTable& t) {
                     try {
                         const TChangeStepScope scope(t, QStringLiteral("Paste"));
                         t.SetCells(0, 0, "x");
                         // Column 9, row 9 lies outside the table of 2 columns and 3 rows, so this
                         // throws. The scope is destroyed before the handler runs and closes its
                         // step with the first edit in it. That edit is not taken back, so it
                         // needs the step to be undoable.
                         t.SetCells(9, 9, "y");
                     } catch (const EGridError&) {
                     }
                 },
                 Names{"Paste"}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillon::grid
