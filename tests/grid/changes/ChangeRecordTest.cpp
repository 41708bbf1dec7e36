// The table's change record: every kind of change, made, taken back and made again, leaves
// exactly the table it should, with one notification pair each time (QAbstractItemModelTester
// watching), and a long mix of steps undone to the start gives the loaded file back byte for
// byte.

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/files/GridFile.h"
#include "grid/changes/RecordedChange.h"
#include "grid/model/ChangeJournal.h"
#include "grid/model/GridTable.h"

namespace quillon::grid {
namespace {

using testing_support::Fill;
using testing_support::HasByteOrderMark;
using testing_support::ModelChecker;
using testing_support::ReadWholeFile;
using testing_support::SetColumnTexts;
using testing_support::SignalLog;
using testing_support::StepLog;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::TempFolder;
using testing_support::Visible;
using testing_support::WriteWholeFile;
using Names = std::vector<std::string>;

// 4 columns x 5 rows of named cells.
Table NamedCells()
{
    // The qualified name reaches the two-argument helper, which takes columns before rows.
    return testing_support::NamedCells(4, 5);
}

// Everything a change may alter, as one comparable value.
struct TState {
    // Holds the header row too, since TableOf walks all rows of the table.
    Table Cells;
    int FixedRows = 0;
    bool ByteOrderMark = false;
    // The row count the view sees, which leaves out the header: five rows with one fixed give 4.
    // Comparing it beside Cells catches a header that came back as a body row, or the other way
    // round.
    int ModelRows = 0;
    bool operator==(const TState&) const = default;
};

// googletest finds this through the argument's namespace, so it has to stay in the same namespace
// as TState for failures to print readable tables.
void PrintTo(const TState& state, std::ostream* os)
{
    *os << Visible(state.Cells) << " fixed " << state.FixedRows << (state.ByteOrderMark ? " bom" : "") << " model rows "
        << state.ModelRows;
}

// Lets lists of notifications be compared whatever their order. Repeats are kept, so a
// notification sent twice still differs from one sent once.
Names Sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The values follow the order in which TState declares its fields; a new field needs its value at
// the same place here.
TState StateOf(const TGridTable& table)
{
    return {TableOf(table), table.FixedRows(), HasByteOrderMark(table), table.rowCount()};
}

// Notification pairs a log holds: every "about to" and every reset begin.
qsizetype Pairs(const SignalLog& log)
{
    // Only the opening half of a pair is counted. dataChanged and headerDataChanged have no
    // opening half, so a plain cell edit counts as 0 and a row insertion as 1.
    return log.LayoutAboutToBeChanged.count() + log.ModelAboutToBeReset.count() + log.RowsAboutToBeInserted.count()
        + log.RowsAboutToBeRemoved.count() + log.RowsAboutToBeMoved.count() + log.ColumnsAboutToBeInserted.count()
        + log.ColumnsAboutToBeRemoved.count() + log.ColumnsAboutToBeMoved.count();
}

// Three rows of two columns, the second column empty. Both dimensions differ from the tables it
// replaces, so undoing the replacement has to restore the shape as well as the texts.
TTableContent SmallTable()
{
    TTableContent content;
    content.ColCount = 2;
    for (const char* text : {"n1", "n2", "n3"}) {
        csv::TCSVRow row;
        row.AppendNewCell(text);
        row.AppendNewCell("");
        content.Rows.Held().push_back(row);
    }
    return content;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The step is the name of the single step the change must record.
struct ChangeCase {
    const char* name;
    // Set before the change is made and before the state to return to is taken; 0 leaves the table
    // as Fill made it.
    int fixedRows;
    std::function<void(TGridTable&)> change;
    const char* step;
    Names notices; // what making the change tells the view, as SignalLog::Names gives them
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// The table is declared first because the checker and the step log both refer to it: members are
// destroyed in reverse order, and the log's destructor still calls the table to detach itself.
class ChangeRecord : public ::testing::TestWithParam<ChangeCase> {
protected:
    TGridTable table;
    ModelChecker checker{&table};
    StepLog steps{table};
};

TEST_P(ChangeRecord, MakesUndoesAndRedoesItWithOnePairEachTime)
{
    const ChangeCase& c = GetParam();
    // The recorder is already attached here, yet neither the filling nor the header setting may
    // leave a step, since exactly one step name is expected after the change.
    Fill(table, NamedCells());
    if (c.fixedRows > 0)
        table.SetFixedRows(c.fixedRows);
    const TState before = StateOf(table);

    // Created only now, so that it holds the notifications of the change and none from the
    // preparation.
    SignalLog made(&table);
    c.change(table);
    const TState after = StateOf(table);
    // A change that altered nothing would make the undo and redo checks below pass without proving
    // anything.
    ASSERT_NE(after, before);
    EXPECT_EQ(Sorted(made.Names()), Sorted(c.notices));
    ASSERT_EQ(steps.Names(), Names{c.step});
    const qsizetype pairs = Pairs(made);
    // Either 0, for changes that only alter texts, or 1. Two pairs would mean the view was told of
    // one change in two parts.
    EXPECT_LE(pairs, 1);

    const SignalLog undone(&table);
    steps.Steps[0]->Undo(table);
    EXPECT_EQ(StateOf(table), before);
    // Only the number of pairs is compared, not the names, because undoing can send the opposite
    // kind: an insertion is taken back by a removal.
    EXPECT_EQ(Pairs(undone), pairs);

    const SignalLog redone(&table);
    steps.Steps[0]->Redo(table);
    EXPECT_EQ(StateOf(table), after);
    EXPECT_EQ(Pairs(redone), pairs);
    EXPECT_EQ(steps.Steps.size(), 1u); // taking back and making again records nothing
}

// One entry stands for one notification. A filled rectangle such as {1, 1, 2, 3}, two columns by
// three rows, must therefore send a single dataChanged and not six.
const Names DataChanged{"dataChanged"};
const Names HeaderChanged{"headerDataChanged"};
const Names RowsInserted{"rowsAboutToBeInserted", "rowsInserted"};
const Names RowsRemoved{"rowsAboutToBeRemoved", "rowsRemoved"};
const Names RowsMoved{"rowsAboutToBeMoved", "rowsMoved"};
const Names ColumnsInserted{"columnsAboutToBeInserted", "columnsInserted"};
const Names ColumnsRemoved{"columnsAboutToBeRemoved", "columnsRemoved"};
const Names ColumnsMoved{"columnsAboutToBeMoved", "columnsMoved"};
const Names Layout{"layoutAboutToBeChanged", "layoutChanged"};
const Names Reset{"modelAboutToBeReset", "modelReset"};

// Takes the first list by value, so the shared constants stay as they are.
Names With(Names names, const Names& more)
{
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

// Row numbers count from the top of the table with the header included: with one fixed row, row 0
// is the header and row 1 the first of the body. InsertLines and DeleteLines take a first line and
// a count. PermuteRows takes a first row and one entry for each row concerned, so {1, 0} from row
// 0 swaps the header with the row below and leaves the other three alone.
INSTANTIATE_TEST_SUITE_P(
    Grid, ChangeRecord,
    ::testing::Values(
        ChangeCase{"EditCell", 0, [](TGridTable& t) { t.SetCells(1, 2, "x"); }, "Edit cell", DataChanged},
        ChangeCase{"EditHeaderCell", 1, [](TGridTable& t) { t.SetCells(1, 0, "x"); }, "Edit cell", HeaderChanged},
        ChangeCase{"FillRectangle", 0, [](TGridTable& t) { t.FillRect({1, 1, 2, 3}, "f"); }, "Edit cells", DataChanged},
        ChangeCase{"ClearAcrossTheHeader", 1, [](TGridTable& t) { t.FillRect({0, 0, 1, 2}, ""); }, "Clear cells",
                   With(DataChanged, HeaderChanged)},
        ChangeCase{"ColumnTexts", 0, [](TGridTable& t) { SetColumnTexts(t, 2, 1, {"a", "", "longer text"}); },
                   "Edit cells", DataChanged},
        ChangeCase{"CellListNamingACellTwice", 0,
                   [](TGridTable& t) {
                       csv::TCSVRow texts;
                       for (const char* text : {"first", "other", "last"})
                           texts.AppendNewCell(text);
                       // Texts go with cells by position, so column 1 of row 2 is named with
                       // "first" and again with "last". Undo has to bring back "r2c1", the text
                       // from before both, and not "first".
                       t.SetCellList({{1, 2}, {3, 1}, {1, 2}}, std::move(texts));
                   },
                   "Edit cells", DataChanged},
        ChangeCase{"RectangleTexts", 0, [](TGridTable& t) { t.SetRectTexts({2, 3, 3, 4}, {"a", "b", "c", "d"}); },
                   "Edit cells", DataChanged},
        ChangeCase{"InsertRows", 0, [](TGridTable& t) { t.InsertLines(TAxis::Rows, 2, 3); }, "Insert rows", RowsInserted},
        ChangeCase{"AppendRows", 1, [](TGridTable& t) { t.SetRowCount(7); }, "Insert rows", RowsInserted},
        ChangeCase{"InsertRowsAboveTheHeader", 1, [](TGridTable& t) { t.InsertLines(TAxis::Rows, 0, 2); },
                   "Insert rows", With(RowsInserted, HeaderChanged)},
        ChangeCase{"InsertColumns", 1, [](TGridTable& t) { t.InsertLines(TAxis::Columns, 1, 2); }, "Insert columns",
                   ColumnsInserted},
        ChangeCase{"AppendColumns", 0, [](TGridTable& t) { t.SetColCount(6); }, "Insert columns", ColumnsInserted},
        ChangeCase{"RemoveRows", 0, [](TGridTable& t) { t.DeleteLines(TAxis::Rows, 1, 3); }, "Remove rows", RowsRemoved},
        ChangeCase{"RemoveRowsUnderTheHeader", 1, [](TGridTable& t) { t.DeleteLines(TAxis::Rows, 2, 3); },
                   "Remove rows", RowsRemoved},
        // The header row leaves with the span and comes back with it.
        ChangeCase{"RemoveRowsWithTheHeader", 1, [](TGridTable& t) { t.DeleteLines(TAxis::Rows, 0, 2); },
                   "Remove rows", RowsRemoved},
        ChangeCase{"RemoveEveryRow", 1, [](TGridTable& t) { t.SetRowCount(0); }, "Remove rows", RowsRemoved},
        ChangeCase{"RemoveColumns", 0, [](TGridTable& t) { t.DeleteLines(TAxis::Columns, 1, 2); }, "Remove columns",
                   ColumnsRemoved},
        ChangeCase{"RemoveEveryColumn", 1, [](TGridTable& t) { t.SetColCount(0); }, "Remove columns", ColumnsRemoved},
        ChangeCase{"MoveRowsDown", 0, [](TGridTable& t) { t.MoveLines(TAxis::Rows, 0, 2, 3); }, "Move rows", RowsMoved},
        ChangeCase{"MoveRowsUpUnderTheHeader", 1, [](TGridTable& t) { t.MoveLines(TAxis::Rows, 3, 2, 1); }, "Move rows",
                   RowsMoved},
        ChangeCase{"MoveARowIntoTheHeader", 1, [](TGridTable& t) { t.MoveRow(2, 0); }, "Move row",
                   With(Layout, HeaderChanged)},
        ChangeCase{"MoveColumnsLeft", 0, [](TGridTable& t) { t.MoveLines(TAxis::Columns, 2, 2, 0); }, "Move columns",
                   ColumnsMoved},
        ChangeCase{"MoveAColumnUnderTheHeader", 1, [](TGridTable& t) { t.MoveColumn(0, 3); }, "Move column",
                   With(ColumnsMoved, HeaderChanged)},
        // Rows keep their places and take other texts: changed cells, not moved rows.
        ChangeCase{"PermuteEveryRow", 0, [](TGridTable& t) { t.PermuteRows(0, {4, 2, 0, 3, 1}); }, "Sort", DataChanged},
        ChangeCase{"PermuteTheBody", 1, [](TGridTable& t) { t.PermuteRows(1, {3, 2, 1, 0}); }, "Sort", DataChanged},
        ChangeCase{"PermuteWithTheHeaderRow", 1, [](TGridTable& t) { t.PermuteRows(0, {1, 0}); }, "Sort",
                   With(DataChanged, HeaderChanged)},
        ChangeCase{"ReplaceTheTable", 1, [](TGridTable& t) { t.ReplaceTable(SmallTable()); }, "Replace table", Reset}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Showing or hiding the header row is the user's choice of looks and no step: taking a change
// back leaves it as the user last set it. Only a header row that a removal took along shows as
// the header again when it comes back.
class ChangeRecordHeader : public ::testing::Test {
protected:
    // Runs with the checker and the step log already attached. The tests index Steps from 0 for
    // their own changes, which holds because this preparation records no step.
    void SetUp() override
    {
        Fill(table, NamedCells());
        table.SetFixedRows(1);
    }

    TGridTable table;
    ModelChecker checker{&table};
    StepLog steps{table};
};

TEST_F(ChangeRecordHeader, UndoLeavesTheHeaderAsTheUserSetIt)
{
    table.DeleteLines(TAxis::Rows, 2, 2);
    table.InsertLines(TAxis::Rows, 0, 1);
    table.SetFixedRows(0);

    // Undone newest first, since the insertion's row number is valid only in the table the removal
    // left. The header was switched off after both steps, and must stay off through both.
    steps.Steps[1]->Undo(table);
    steps.Steps[0]->Undo(table);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(TableOf(table), NamedCells());

    // The step is made again with no header and taken back with one. The setting in force at the
    // undo must win over the one at the redo.
    steps.Steps[0]->Redo(table);
    table.SetFixedRows(1);
    steps.Steps[0]->Undo(table);
    EXPECT_EQ(table.FixedRows(), 1);
}

TEST_F(ChangeRecordHeader, ARemovedHeaderRowComesBackAsTheHeader)
{
    // Takes the header and the row below it. The header setting drops to 0, so the row that moves
    // up to the top does not become a header by itself.
    table.DeleteLines(TAxis::Rows, 0, 2);
    ASSERT_EQ(table.FixedRows(), 0);
    table.SetFixedRows(1); // the user shows a header again: another row

    // The returning row takes the header's place from "r2c0", which goes back to the body. The
    // setting must end at 1 and not add up to 2.
    steps.Steps[0]->Undo(table);
    EXPECT_EQ(table.FixedRows(), 1);
    EXPECT_EQ(TableOf(table), NamedCells());
    EXPECT_EQ(table.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "r0c0");
    // Five rows, less the one shown as header.
    EXPECT_EQ(table.rowCount(), 4);
}

// A removal holds the rows it took; a permutation one integer per row; an insertion nothing
// while its lines are in the table.
TEST(ChangeRecordMemory, StepsHoldOnlyWhatTheyNeed)
{
    TGridTable table;
    Fill(table, NamedCells());
    StepLog steps(table);
    table.InsertLines(TAxis::Rows, 0, 1000);
    // Reverses all 1005 rows, the 5 filled ones and the 1000 inserted, so the order is as long as
    // the table.
    table.PermuteRows(0, [] {
        std::vector<int> order(1005);
        for (int i = 0; i < 1005; ++i)
            order[static_cast<std::size_t>(i)] = 1004 - i;
        return order;
    }());
    // The long text stays in the table, so this step has to remain small: it keeps the text that
    // was replaced, not the new one. The removal that follows takes the 5000 characters out, and
    // they then count as its own.
    table.SetCells(0, 0, std::string(5000, 'x'));
    table.DeleteLines(TAxis::Rows, 0, 1005);
    ASSERT_EQ(steps.Steps.size(), 4u);
    EXPECT_LT(steps.Steps[0]->HeldBytes(), 500u);
    // With ints of 4 bytes the order takes 4020 bytes, so the step must hold from 4020 to 4519. A
    // second copy of the order would go over.
    EXPECT_GE(steps.Steps[1]->HeldBytes(), 1005 * sizeof(int));
    EXPECT_LT(steps.Steps[1]->HeldBytes(), 1005 * sizeof(int) + 500);
    EXPECT_LT(steps.Steps[2]->HeldBytes(), 500u); // the old text was empty
    // At least the long text plus one row object for each of the 1005 rows removed.
    EXPECT_GE(steps.Steps[3]->HeldBytes(), 5000u + 1005 * sizeof(csv::TCSVRow));
}

// What the journal is handed: a sort's order stays where the change keeps it, shared, and the
// record still makes the same order again.
class TCapturedJournal final : public IChangeJournal {
public:
    bool Recording() const override { return true; }
    void StepBegun(const QString&) override {}
    // Moves the record in, so the tail's owner comes along and the tail can still be read once
    // PermuteRows has returned.
    void ChangeMade(TChangeRecord record) override { Records.push_back(std::move(record)); }
    void StepEnded() override {}
    void HeaderRowSet(bool) override {}
    std::vector<TChangeRecord> Records;
};

TEST(ChangeRecordMemory, ASortsRecordSharesItsOrder)
{
    TGridTable table;
    Fill(table, testing_support::NamedCells(2, 1000));
    TGridTable again;
    Fill(again, testing_support::NamedCells(2, 1000));
    TCapturedJournal journal;
    table.SetJournal(&journal);
    std::vector<int> order(1000);
    // 7 and 1000 have no common factor, so each row number appears exactly once: 142 gives 994 and
    // 143 gives 1. The order is also not its own inverse, so applying it the wrong way round would
    // show.
    for (int i = 0; i < 1000; ++i)
        order[static_cast<std::size_t>(i)] = (i * 7) % 1000;
    // Passed without a move, because the order's size is needed again below.
    table.PermuteRows(0, order);
    ASSERT_EQ(journal.Records.size(), 1u);
    const TChangeRecord& record = journal.Records.front();
    // The record's own bytes stay within 16 however long the order is; the 1000 row numbers are in
    // the tail, kept alive by its owner.
    EXPECT_LE(record.Bytes.size(), 16u);
    EXPECT_EQ(record.Tail.size(), order.size() * sizeof(int));
    EXPECT_NE(record.TailOwner, nullptr);
    // The second table never saw the sort, so the two can only end alike if the record carries the
    // whole order.
    MakeRecordedChange(again, record.Whole());
    EXPECT_EQ(TableOf(again), TableOf(table));
}

TEST(ChangeRecordSequence, UndoneToTheStartGivesTheLoadedFileBackByteForByte)
{
    TempFolder dir;
    // Four rows of three columns, with what a careless round trip loses: a byte-order mark, a line
    // break inside a cell, doubled quotes and an empty last cell. Only cells that need quotes have
    // them, because the comparison is with bytes the save writes afresh.
    const std::string original =
        "\xEF\xBB\xBFname,city,note\r\n"
        "Anna,M\xC3\xBCnchen,\"line one\r\nline two\"\r\n"
        "\"Smith, J\",\"say \"\"hi\"\"\",\r\n"
        "Bo,Oslo,x\r\n";
    WriteWholeFile(dir.File("in.csv"), original);
    TGridTable table;
    ModelChecker checker(&table);
    LoadGridFromFile(table, dir.File("in.csv"), ',');
    // Attached after the load, so the first step is the first edit.
    StepLog steps(table);

    table.SetCells(1, 1, "Paris");
    table.InsertLines(TAxis::Rows, 2, 3);
    table.FillRect({0, 2, 2, 3}, "fill");
    table.MoveLines(TAxis::Columns, 0, 2, 1);
    table.DeleteLines(TAxis::Rows, 0, 2);
    // Four rows plus three inserted less two removed leave five, so the order names each of 0 to 4
    // once.
    table.PermuteRows(0, {2, 0, 4, 1, 3});
    {
        // The three changes inside the block become one step, closed when the scope ends; the row
        // count below must therefore be set outside it.
        const TChangeStepScope step(table, QStringLiteral("Several"));
        table.InsertColumn(0);
        SetColumnTexts(table, 0, 0, {"a", "b"});
        table.DeleteColumn(3);
    }
    table.SetRowCount(1);
    table.SetColCount(7);
    table.MoveRow(0, 0); // nothing: no step
    table.ReplaceTable(SmallTable());
    table.SetCells(0, 2, "last");
    // Six single changes, one for the block, two for the row and column counts, the replacement
    // and the last edit make eleven; moving a row onto itself adds none.
    ASSERT_EQ(steps.Steps.size(), 11u);
    const TState end = StateOf(table);

    // Newest first, because a step can only be taken back from the table as it stood right after
    // that step.
    for (auto step = steps.Steps.rbegin(); step != steps.Steps.rend(); ++step)
        (*step)->Undo(table);
    SaveGridToFile(table, ',', dir.File("undone.csv"));
    // Compared in readable form, so a failure shows the byte-order mark and line ends as text.
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("undone.csv"))), Visible(original));

    // Oldest first this time, each step again starting from the table it was first made on.
    for (const auto& step : steps.Steps)
        step->Redo(table);
    EXPECT_EQ(StateOf(table), end);
}

} // namespace
} // namespace quillon::grid
