// The row filter between the table and the grid: it shows the header and the rows that pass,
// maps its rows to the table's, keeps its shown rows through removals and their undoing, never
// hides a row from a save, and turns each change of the table into the notifications of the
// shown rows it touches: no reset where the rows can be named.

#include <functional>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "FailingAllocations.h"
#include "tests/support/RecordingProgress.h"
#include "tests/grid/GridTestSupport.h"
#include "grid/files/GridFile.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/model/GridTable.h"
#include "view/RowFilterModel.h"

namespace quillon::view {
namespace {

using grid::TAxis;
using grid::TGridTable;
using grid::TRowFilter;
using grid::testing_support::Fill;
using grid::testing_support::ModelChecker;
using grid::testing_support::ReadWholeFile;
using grid::testing_support::SignalLog;
using grid::testing_support::StepLog;
using grid::testing_support::TableOf;
using grid::testing_support::TempFolder;
using Names = std::vector<std::string>;

class RowFilterModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fill(table, {{"name", "city"}, {"Anna", "Köln"}, {"Bert", "Berlin"}, {"Cleo", "KÖLN"}, {"Dirk", "Bonn"},
                     {"Ella", "köln-Süd"}});
        table.SetFixedRows(1);
    }
    Names ShownNames()
    {
        Names names;
        for (int row = 0; row < filter.rowCount(); ++row)
            names.push_back(filter.data(filter.index(row, 0), Qt::DisplayRole).toString().toStdString());
        return names;
    }

    TGridTable table;
    TRowFilterModel filter{table};
    ModelChecker tableChecker{&table};
    ModelChecker filterChecker{&filter};
};

TEST_F(RowFilterModel, ShowsTheRowsThatHoldTheTextCaseIgnored)
{
    filter.SetRowFilter(TRowFilter{"köln", 1});
    EXPECT_EQ(ShownNames(), (Names{"Anna", "Cleo", "Ella"}));
    EXPECT_EQ(filter.ShownRowCount(), 3);
    EXPECT_EQ(filter.TableRowOf(1), 3);
    EXPECT_EQ(filter.ModelRowOf(3), 1);
    EXPECT_EQ(filter.ModelRowOf(4), 2); // hidden: the next shown row
    EXPECT_EQ(filter.headerData(1, Qt::Vertical, Qt::DisplayRole).toInt(), 4); // the table's row number
    EXPECT_EQ(filter.ShownRowsIn(0, 4), (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(filter.IsRowShown(0)); // the header always
    EXPECT_EQ(table.rowCount(), 5); // the table's model shows every row

    filter.SetRowFilter(TRowFilter{"b", -1}); // any column
    EXPECT_EQ(ShownNames(), (Names{"Bert", "Dirk"}));
    filter.SetRowFilter(TRowFilter{"b", 0}); // the names only
    EXPECT_EQ(ShownNames(), (Names{"Bert"}));
    filter.SetRowFilter(std::nullopt);
    EXPECT_EQ(filter.rowCount(), 5);
    EXPECT_EQ(filter.TableRowOf(4), 5);
}

TEST_F(RowFilterModel, EditsReachTheRowShownAndSavesWriteEveryRow)
{
    filter.SetRowFilter(TRowFilter{"köln", 1});
    ASSERT_TRUE(filter.setData(filter.index(1, 0), QStringLiteral("Clara"), Qt::EditRole));
    EXPECT_EQ(table.Cells(0, 3), "Clara");
    TempFolder dir;
    grid::SaveGridToFile(table, ',', dir.File("all.csv"));
    EXPECT_EQ(ReadWholeFile(dir.File("all.csv")),
              "name,city\r\nAnna,Köln\r\nBert,Berlin\r\nClara,KÖLN\r\nDirk,Bonn\r\nElla,köln-Süd\r\n");
}

TEST_F(RowFilterModel, RemovedRowsComeBackShownWhenUndone)
{
    filter.SetRowFilter(TRowFilter{"köln", 1});
    StepLog log(table);
    table.DeleteLines(TAxis::Rows, 3, 1); // Cleo
    EXPECT_EQ(ShownNames(), (Names{"Anna", "Ella"}));
    EXPECT_EQ(table.RowCount(), 5);
    table.DeleteLines(TAxis::Rows, 1, 1); // Anna
    EXPECT_EQ(ShownNames(), (Names{"Ella"}));
    ASSERT_EQ(log.Steps.size(), 2U);
    log.Steps[1]->Undo(table);
    log.Steps[0]->Undo(table);
    EXPECT_EQ(ShownNames(), (Names{"Anna", "Cleo", "Ella"}));
    EXPECT_EQ(table.RowCount(), 6);

    // Other changes of the rows filter again.
    table.MoveLines(TAxis::Rows, 5, 1, 1);
    EXPECT_EQ(ShownNames(), (Names{"Ella", "Anna", "Cleo"}));
}

// The filter changed after the removal: the rows put back do not pass it and stay hidden,
// in the table and written by a save, while the shown rows keep their places.
TEST_F(RowFilterModel, RowsPutBackThatDoNotPassStayHidden)
{
    filter.SetRowFilter(TRowFilter{"köln", 1});
    StepLog log(table);
    table.DeleteLines(TAxis::Rows, 1, 3); // Anna, Bert, Cleo
    filter.SetRowFilter(TRowFilter{"b", -1});
    EXPECT_EQ(ShownNames(), (Names{"Dirk"}));
    log.Steps[0]->Undo(table);
    EXPECT_EQ(ShownNames(), (Names{"Bert", "Dirk"})); // Anna and Cleo hidden
    EXPECT_EQ(filter.TableRowOf(0), 2);
    EXPECT_EQ(filter.TableRowOf(1), 4);
    EXPECT_EQ(TableOf(table).size(), 6U);
    EXPECT_EQ(filter.PassingRowCount(), 2);
}

TEST_F(RowFilterModel, TheFirstRowStaysShownWhenItIsNoFixedHeader)
{
    table.SetFixedRows(0);
    filter.SetRowFilter(TRowFilter{"köln", 1});
    EXPECT_EQ(ShownNames(), (Names{"name", "Anna", "Cleo", "Ella"}));
    EXPECT_EQ(filter.PassingRowCount(), 3);
    filter.SetRowFilter(TRowFilter{"nowhere", -1});
    EXPECT_EQ(ShownNames(), (Names{"name"}));
    EXPECT_EQ(filter.PassingRowCount(), 0);

    // The row that comes first takes the header's place, whether it passes or not.
    filter.SetRowFilter(TRowFilter{"köln", 1});
    StepLog log(table);
    table.DeleteLines(TAxis::Rows, 0, 1);
    EXPECT_EQ(ShownNames(), (Names{"Anna", "Cleo", "Ella"}));
    table.DeleteLines(TAxis::Rows, 0, 1);
    EXPECT_EQ(ShownNames(), (Names{"Bert", "Cleo", "Ella"}));
    log.Steps[1]->Undo(table);
    log.Steps[0]->Undo(table);
    EXPECT_EQ(ShownNames(), (Names{"name", "Anna", "Cleo", "Ella"}));

    // Fixing the header keeps it out of the model rows.
    table.SetFixedRows(1);
    EXPECT_EQ(ShownNames(), (Names{"Anna", "Cleo", "Ella"}));
}

// A removal that takes the header row along leaves the next row first, shown for that alone;
// put back below the header again, it has to pass like any other.
TEST_F(RowFilterModel, ARowShownForBeingFirstIsHiddenWhenTheHeaderComesBack)
{
    filter.SetRowFilter(TRowFilter{"köln", 1});
    StepLog log(table);
    table.DeleteLines(TAxis::Rows, 0, 2); // the header and Anna
    ASSERT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(ShownNames(), (Names{"Bert", "Cleo", "Ella"}));
    log.Steps[0]->Undo(table);
    EXPECT_EQ(table.FixedRows(), 1);
    EXPECT_EQ(ShownNames(), (Names{"Anna", "Cleo", "Ella"}));
}

// The memory runs out as the shown rows grow: the filter goes off and every row is shown,
// rather than the grid being left half told.
TEST_F(RowFilterModel, ShownRowsThatCannotBeHeldAnyMoreTurnTheFilterOff)
{
    grid::testing_support::Table cells{{"name"}};
    for (int row = 0; row < 20000; ++row)
        cells.push_back({"row " + std::to_string(row)});
    Fill(table, cells);
    table.SetFixedRows(1);
    filter.SetRowFilter(TRowFilter{"row", -1});
    ASSERT_EQ(filter.rowCount(), 20000);
    {
        const testing_support::TFailingAllocations failing(64 * 1024);
        table.SetFixedRows(0); // the header row joins the shown rows
    }
    EXPECT_FALSE(filter.IsFiltered());
    EXPECT_EQ(filter.rowCount(), 20001);
    EXPECT_EQ(filter.data(filter.index(0, 0), Qt::DisplayRole).toString(), "name");
}

// What the table and the filter tell their views when the user changes the table under a
// filter ("köln" in the city: Anna, Cleo and Ella of the five rows below the header).
struct TFilteredChange {
    const char* Name;
    std::function<void(TGridTable&)> Change;
    Names TableSends;
    Names FilterSends;
    Names ShownAfter;
};

void PrintTo(const TFilteredChange& change, std::ostream* os)
{
    *os << change.Name;
}

// Remove rows on a selection of table rows 1 to 3: the shown runs, from the last.
void RemoveShownRowsOneToThree(TGridTable& table)
{
    const grid::TChangeStepScope step(table, QStringLiteral("Remove rows"));
    table.DeleteLines(TAxis::Rows, 3, 1);
    table.DeleteLines(TAxis::Rows, 1, 1);
}

const Names RowsRemoved{"rowsAboutToBeRemoved", "rowsRemoved"};
const Names RowsInserted{"rowsAboutToBeInserted", "rowsInserted"};
const Names Layout{"layoutAboutToBeChanged", "layoutChanged"};
const Names Reset{"modelAboutToBeReset", "modelReset"};

Names Twice(const Names& names)
{
    Names twice;
    for (const std::string& name : names)
        twice.insert(twice.end(), 2, name);
    return twice;
}

Names Plus(Names names, const Names& more)
{
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

const TFilteredChange UserChanges[] = {
    {"RemoveShownRowsAroundAHiddenOne", RemoveShownRowsOneToThree, Twice(RowsRemoved), Twice(RowsRemoved), {"Ella"}},
    {"RemoveAHiddenRow", [](TGridTable& table) { table.DeleteLines(TAxis::Rows, 2, 1); }, RowsRemoved, {},
     {"Anna", "Cleo", "Ella"}},
    {"UndoTheRemoval",
     [](TGridTable& table) {
         StepLog log(table);
         RemoveShownRowsOneToThree(table);
         log.Steps.back()->Undo(table);
     },
     Twice(Plus(RowsInserted, RowsRemoved)), Twice(Plus(RowsInserted, RowsRemoved)), {"Anna", "Cleo", "Ella"}},
    {"InsertAnEmptyRow", [](TGridTable& table) { table.InsertLines(TAxis::Rows, 2, 1); }, RowsInserted, {},
     {"Anna", "Cleo", "Ella"}},
    {"DuplicateAShownRow", [](TGridTable& table) { table.DuplicateLine(TAxis::Rows, 3, 4); }, RowsInserted,
     RowsInserted, {"Anna", "Cleo", "Cleo", "Ella"}},
    {"MoveARow", [](TGridTable& table) { table.MoveLines(TAxis::Rows, 5, 1, 1); },
     {"rowsAboutToBeMoved", "rowsMoved"}, Layout, {"Ella", "Anna", "Cleo"}},
    {"SortSwappingAShownAndAHiddenRow", [](TGridTable& table) { table.PermuteRows(1, {1, 0, 2, 3, 4}); },
     {"dataChanged"}, Plus({"dataChanged"}, Layout), {"Anna", "Cleo", "Ella"}},
    {"SortLeavingTheShownPlacesAsTheyWere", [](TGridTable& table) { table.PermuteRows(1, {4, 3, 2, 1, 0}); },
     {"dataChanged"}, {"dataChanged"}, {"Ella", "Cleo", "Anna"}},
    {"EditACellSoThatItsRowNoLongerPasses", [](TGridTable& table) { table.SetCells(1, 3, "Bonn"); }, {"dataChanged"},
     {"dataChanged"}, {"Anna", "Cleo", "Ella"}},
    {"EditAHiddenCell", [](TGridTable& table) { table.SetCells(0, 2, "Bernd"); }, {"dataChanged"}, {},
     {"Anna", "Cleo", "Ella"}},
    {"ClearTheShownCellsOfASelection",
     [](TGridTable& table) {
         const grid::TChangeStepScope step(table, QStringLiteral("Clear cells"));
         for (const int row : {1, 3, 5})
             table.FillRect({0, row, 1, row}, {});
     },
     {"dataChanged", "dataChanged", "dataChanged"}, {"dataChanged", "dataChanged", "dataChanged"}, {"", "", ""}},
    {"TheHeaderRowBecomesARow", [](TGridTable& table) { table.SetFixedRows(0); },
     Plus({"headerDataChanged"}, RowsInserted), Plus({"headerDataChanged"}, RowsInserted),
     {"name", "Anna", "Cleo", "Ella"}},
    {"AddAColumn", [](TGridTable& table) { table.InsertLines(TAxis::Columns, 1, 1); },
     {"columnsAboutToBeInserted", "columnsInserted"}, {"columnsAboutToBeInserted", "columnsInserted"},
     {"Anna", "Cleo", "Ella"}},
    {"ANewTable", [](TGridTable& table) { table.ReplaceTable({}); }, Reset, Reset, {}},
};

class FilteredChanges : public RowFilterModel, public ::testing::WithParamInterface<TFilteredChange> {};

TEST_P(FilteredChanges, TellTheShownRowsTheyTouchAndResetOnlyForANewTable)
{
    filter.SetRowFilter(TRowFilter{"köln", 1});
    const SignalLog tableLog(&table);
    const SignalLog filterLog(&filter);
    GetParam().Change(table);
    EXPECT_EQ(tableLog.Names(), GetParam().TableSends);
    EXPECT_EQ(filterLog.Names(), GetParam().FilterSends);
    EXPECT_EQ(ShownNames(), GetParam().ShownAfter);
}

INSTANTIATE_TEST_SUITE_P(UserActions, FilteredChanges, ::testing::ValuesIn(UserChanges),
                         [](const ::testing::TestParamInfo<TFilteredChange>& info) { return info.param.Name; });

// Filtering again is a long run on a big table: it reports to the progress it is given, and
// a cancel there turns the filter off and shows every row rather than part of a row set.
struct TRefilterCase {
    const char* Name;
    std::function<void(TGridTable&)> Change;
    Names ShownAfter; // every row, in the order the change left them
};

void PrintTo(const TRefilterCase& change, std::ostream* os)
{
    *os << change.Name;
}

const TRefilterCase RefilterCases[] = {
    {"MoveARow", [](TGridTable& table) { table.MoveLines(TAxis::Rows, 5, 1, 1); },
     {"Ella", "Anna", "Bert", "Cleo", "Dirk"}},
    {"Sort", [](TGridTable& table) { table.PermuteRows(1, {4, 3, 2, 1, 0}); }, {"Ella", "Dirk", "Cleo", "Bert", "Anna"}},
    {"TheHeaderRowBecomesARow", [](TGridTable& table) { table.SetFixedRows(0); },
     {"name", "Anna", "Bert", "Cleo", "Dirk", "Ella"}},
    {"ANewTable", [](TGridTable& table) { Fill(table, {{"x"}, {"köln"}, {"y"}}); }, {"köln", "y"}},
};

class CancelledRefilter : public RowFilterModel, public ::testing::WithParamInterface<TRefilterCase> {};

TEST_P(CancelledRefilter, TurnsTheFilterOffAndShowsEveryRow)
{
    filter.SetRowFilter(TRowFilter{"köln", 1});
    ASSERT_EQ(ShownNames(), (Names{"Anna", "Cleo", "Ella"}));
    int started = 0;
    filter.SetRefilterProgress([&started] {
        ++started;
        return std::make_unique<testing::TRecordingProgress>(1);
    });
    const QSignalSpy dropped(&filter, &TRowFilterModel::FilterDropped);
    GetParam().Change(table);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(filter.IsFiltered());
    EXPECT_EQ(ShownNames(), GetParam().ShownAfter);
    EXPECT_EQ(dropped.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(UserActions, CancelledRefilter, ::testing::ValuesIn(RefilterCases),
                         [](const ::testing::TestParamInfo<TRefilterCase>& info) { return info.param.Name; });

// Run to its end, filtering again reports its rows and keeps the filter.
TEST_F(RowFilterModel, FilteringAgainReportsItsRows)
{
    filter.SetRowFilter(TRowFilter{"köln", 1});
    testing::TReports reports;
    filter.SetRefilterProgress([&reports] {
        class TKeeping final : public io::IProgress {
        public:
            explicit TKeeping(testing::TReports& reports) : m_reports(reports) {}
            void Advance(std::uint64_t done, std::uint64_t total) override { m_reports.emplace_back(done, total); }

        private:
            testing::TReports& m_reports;
        };
        return std::make_unique<TKeeping>(reports);
    });
    table.PermuteRows(1, {1, 0, 2, 3, 4});
    EXPECT_TRUE(filter.IsFiltered());
    EXPECT_EQ(ShownNames(), (Names{"Anna", "Cleo", "Ella"}));
    EXPECT_FALSE(reports.empty());
}

} // namespace
} // namespace quillon::view
