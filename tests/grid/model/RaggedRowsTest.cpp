// Rows shorter than the table: a file whose first line is much wider than the rest keeps its
// short rows short, and every operation reads and writes such a table exactly as if its rows
// were padded with empty cells.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"
#include "tests/grid/model/TwinTables.h"

namespace quillon::grid {
namespace {

using testing_support::Fill;
using testing_support::RandomOperation;
using testing_support::ReadWholeFile;
using testing_support::StepLog;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

TEST(RaggedRows, AWideFirstLineLeavesTheShortRowsBelowItShort)
{
    TempFolder folder;
    const std::string path = folder.File("wide.csv");
    // A hundred thousand commas separate 100,001 empty cells, which gives the column count
    // expected below.
    std::string text(100000, ',');
    text += "\r\n";
    for (int row = 0; row < 10000; ++row)
        text += "x\r\n";
    WriteWholeFile(path, text);

    TGridTable table;
    LoadGridFromFile(table, path, ',');
    EXPECT_EQ(table.ColCount(), 100001);
    EXPECT_EQ(table.RowCount(), 10001);
    EXPECT_EQ(table.Cells(0, 10000), "x");
    // The last row holds one cell of its own, so this reads far past its end and must give an
    // empty text.
    EXPECT_EQ(table.Cells(100000, 10000), "");
    // Padded, the short rows would take 4 GB.
    EXPECT_LT(table.MemoryBytes(), std::size_t(2) << 20);
}

TEST(RaggedRows, SavingWritesEveryRowAsWideAsTheTable)
{
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    // The rows hold 4, 1, 0 and 2 cells. The blank line counts as a row, so it is saved as three
    // delimiters with nothing between them.
    WriteWholeFile(path, "a,b,c,d\r\ne\r\n\r\nf,g\r\n");
    TGridTable table;
    LoadGridFromFile(table, path, ',');
    const std::string out = folder.File("out.csv");
    SaveGridToFile(table, ';', out);
    EXPECT_EQ(ReadWholeFile(out), "a;b;c;d\r\ne;;;\r\n;;;\r\nf;g;;\r\n");
}

// A table whose rows end where the random widths say, next to the same cells padded.
struct TablePair {
    Table Cells;
    // Kept apart from the rows because they may all happen to end before the last column.
    int Width = 0;
};

TablePair RandomRaggedCells(std::mt19937& random, int cols, int rows)
{
    TablePair pair{{}, cols};
    for (int row = 0; row < rows; ++row) {
        // The remainder runs from 0 to cols, so with 7 columns a row may hold no cell at all or
        // all seven.
        const int width = static_cast<int>(random() % static_cast<unsigned>(cols + 1));
        std::vector<std::string> cells;
        for (int col = 0; col < width; ++col)
            cells.push_back(random() % 3 == 0 ? std::string() : std::string("r").append(std::to_string(row)).append("c").append(std::to_string(col)));
        pair.Cells.push_back(cells);
    }
    return pair;
}

void FillRagged(TGridTable& table, const Table& cells, int width)
{
    csv::TRowList rows(cells.size());
    for (std::size_t row = 0; row < cells.size(); ++row)
        for (const std::string& text : cells[row])
            rows[row].AppendNewCell(text);
    // The rows are moved into the table, so the width has to come from the caller and not from the
    // longest row.
    table.AdoptRows(std::move(rows), width);
}

// The parameter seeds the generator, so a failing case can be run again by its number.
class RaggedOperations : public ::testing::TestWithParam<unsigned> {};

TEST_P(RaggedOperations, ReadWriteAndUndoAsIfTheRowsWerePadded)
{
    std::mt19937 random(GetParam());
    const TablePair start = RandomRaggedCells(random, 7, 12);
    TGridTable ragged;
    TGridTable padded;
    FillRagged(ragged, start.Cells, start.Width);
    Fill(padded, start.Cells, start.Width);
    const Table original = TableOf(padded);
    ASSERT_EQ(TableOf(ragged), original);
    // The logs start once both tables are filled, so undoing every logged step has to end at the
    // original cells.
    StepLog raggedSteps(ragged);
    StepLog paddedSteps(padded);

    for (int step = 0; step < 60; ++step) {
        RandomOperation(random, ragged, padded);
        ASSERT_EQ(ragged.ColCount(), padded.ColCount()) << "step " << step;
        ASSERT_EQ(TableOf(ragged), TableOf(padded)) << "step " << step;
        // Comparing cells within the table's columns could miss a row that kept cells beyond the
        // last one, so the widths are checked too.
        for (const csv::TCSVRow& row : ragged.Rows().Held())
            ASSERT_LE(row.Width(), ragged.ColCount()) << "step " << step;
    }
    ASSERT_EQ(raggedSteps.Steps.size(), paddedSteps.Steps.size());
    // Steps are undone newest first. The test comes before the decrement, so the unsigned index
    // ends at 0 and an empty log skips the loop.
    for (std::size_t i = raggedSteps.Steps.size(); i-- > 0;) {
        raggedSteps.Steps[i]->Undo(ragged);
        paddedSteps.Steps[i]->Undo(padded);
        ASSERT_EQ(TableOf(ragged), TableOf(padded)) << "undoing step " << i;
    }
    EXPECT_EQ(TableOf(ragged), original);
}

// The end of the range is left out, so the seeds are 1 to 40.
INSTANTIATE_TEST_SUITE_P(RaggedRows, RaggedOperations, ::testing::Range(1u, 41u));

TEST(RaggedRows, MovingAColumnPastShortRowsLeavesThemShort)
{
    TGridTable table;
    FillRagged(table, {{"a", "b", "c", "d", "e", "f"}, {"x"}, {"y", "z"}}, 6);
    // "e" goes from column 4 to 1, and "b", "c" and "d" each shift one to the right. The row "x"
    // ends before column 1, so it has nothing to shift.
    table.MoveColumn(4, 1);
    EXPECT_EQ(table.Rows()[1].Width(), 1);
    EXPECT_EQ(table.Rows()[2].Width(), 3); // "y", "", "z": the moved empty cell lies before text
    EXPECT_EQ(TableOf(table), (Table{{"a", "e", "b", "c", "d", "f"}, {"x", "", "", "", "", ""}, {"y", "", "z", "", "", ""}}));
}

} // namespace
} // namespace quillon::grid
