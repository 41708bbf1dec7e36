// The row filter: the model shows the header and the rows that pass, maps its rows to the
// table's, keeps its shown rows through removals and their undoing, and never hides a row
// from a save.

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/GridFile.h"
#include "grid/model/GridTable.h"

namespace quillon::grid {
namespace {

using testing_support::Fill;
using testing_support::ModelChecker;
using testing_support::ReadWholeFile;
using testing_support::StepLog;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::TempFolder;

class RowFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fill(table, {{"name", "city"}, {"Anna", "Köln"}, {"Bert", "Berlin"}, {"Cleo", "KÖLN"}, {"Dirk", "Bonn"},
                     {"Ella", "köln-Süd"}});
        table.SetFixedRows(1);
    }
    std::vector<std::string> ShownNames()
    {
        std::vector<std::string> names;
        for (int row = 0; row < table.rowCount(); ++row)
            names.push_back(table.data(table.index(row, 0), Qt::DisplayRole).toString().toStdString());
        return names;
    }

    TGridTable table;
    ModelChecker checker{&table};
};

TEST_F(RowFilterTest, ShowsTheRowsThatHoldTheTextCaseIgnored)
{
    table.SetRowFilter(TRowFilter{"köln", 1});
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Anna", "Cleo", "Ella"}));
    EXPECT_EQ(table.ShownRowCount(), 3);
    EXPECT_EQ(table.TableRowOf(1), 3);
    EXPECT_EQ(table.ModelRowOf(3), 1);
    EXPECT_EQ(table.ModelRowOf(4), 2); // hidden: the next shown row
    EXPECT_EQ(table.headerData(1, Qt::Vertical, Qt::DisplayRole).toInt(), 4); // the table's row number
    EXPECT_EQ(table.ShownRowsIn(0, 4), (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(table.IsRowShown(0)); // the header always

    table.SetRowFilter(TRowFilter{"b", -1}); // any column
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Bert", "Dirk"}));
    table.SetRowFilter(TRowFilter{"b", 0}); // the names only
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Bert"}));
    table.SetRowFilter(std::nullopt);
    EXPECT_EQ(table.rowCount(), 5);
    EXPECT_EQ(table.TableRowOf(4), 5);
}

TEST_F(RowFilterTest, EditsReachTheRowShownAndSavesWriteEveryRow)
{
    table.SetRowFilter(TRowFilter{"köln", 1});
    ASSERT_TRUE(table.setData(table.index(1, 0), QStringLiteral("Clara"), Qt::EditRole));
    EXPECT_EQ(table.Cells(0, 3), "Clara");
    TempFolder dir;
    SaveGridToFile(table, ',', dir.File("all.csv"));
    EXPECT_EQ(ReadWholeFile(dir.File("all.csv")),
              "name,city\r\nAnna,Köln\r\nBert,Berlin\r\nClara,KÖLN\r\nDirk,Bonn\r\nElla,köln-Süd\r\n");
}

TEST_F(RowFilterTest, RemovedRowsComeBackShownWhenUndone)
{
    table.SetRowFilter(TRowFilter{"köln", 1});
    StepLog log(table);
    table.DeleteLines(TAxis::Rows, 3, 1); // Cleo
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Anna", "Ella"}));
    EXPECT_EQ(table.RowCount(), 5);
    table.DeleteLines(TAxis::Rows, 1, 1); // Anna
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Ella"}));
    ASSERT_EQ(log.Steps.size(), 2U);
    log.Steps[1]->Undo(table);
    log.Steps[0]->Undo(table);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Anna", "Cleo", "Ella"}));
    EXPECT_EQ(table.RowCount(), 6);

    // Other changes of the rows filter again.
    table.MoveLines(TAxis::Rows, 5, 1, 1);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Ella", "Anna", "Cleo"}));
}

// The filter changed after the removal: the rows put back do not pass it and stay hidden,
// in the table and written by a save, while the shown rows keep their places.
TEST_F(RowFilterTest, RowsPutBackThatDoNotPassStayHidden)
{
    table.SetRowFilter(TRowFilter{"köln", 1});
    StepLog log(table);
    table.DeleteLines(TAxis::Rows, 1, 3); // Anna, Bert, Cleo
    table.SetRowFilter(TRowFilter{"b", -1});
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Dirk"}));
    log.Steps[0]->Undo(table);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Bert", "Dirk"})); // Anna and Cleo hidden
    EXPECT_EQ(table.TableRowOf(0), 2);
    EXPECT_EQ(table.TableRowOf(1), 4);
    EXPECT_EQ(TableOf(table).size(), 6U);
    EXPECT_EQ(table.PassingRowCount(), 2);
}

TEST_F(RowFilterTest, TheFirstRowStaysShownWhenItIsNoFixedHeader)
{
    table.SetFixedRows(0);
    table.SetRowFilter(TRowFilter{"köln", 1});
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"name", "Anna", "Cleo", "Ella"}));
    EXPECT_EQ(table.PassingRowCount(), 3);
    table.SetRowFilter(TRowFilter{"nowhere", -1});
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"name"}));
    EXPECT_EQ(table.PassingRowCount(), 0);

    // The row that comes first takes the header's place, whether it passes or not.
    table.SetRowFilter(TRowFilter{"köln", 1});
    StepLog log(table);
    table.DeleteLines(TAxis::Rows, 0, 1);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Anna", "Cleo", "Ella"}));
    table.DeleteLines(TAxis::Rows, 0, 1);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Bert", "Cleo", "Ella"}));
    log.Steps[1]->Undo(table);
    log.Steps[0]->Undo(table);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"name", "Anna", "Cleo", "Ella"}));

    // Fixing the header keeps it out of the model rows.
    table.SetFixedRows(1);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Anna", "Cleo", "Ella"}));
}

} // namespace
} // namespace quillon::grid
