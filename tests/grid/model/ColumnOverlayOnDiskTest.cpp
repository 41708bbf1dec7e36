// Column writes to a table left in its file (clear, fill, paste, Replace all, a fill of a
// rectangle) copy no row into memory: the same file loaded whole and left on disk read alike
// and save the same bytes through the same edits with sorts, moves, inserts and removals of
// rows and columns between them, and through their undoing and redoing. A write that the
// memory left cannot hold is refused before anything changes, naming both figures.

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/files/MemoryEstimate.h"
#include "grid/sort/RowSort.h"
#include "grid/changes/StepSize.h"
#include "grid/files/TableOnDisk.h"
#include "grid/changes/ChangeStep.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/search/CellReplacer.h"

namespace quillon::grid {
namespace {

using testing_support::ReadWholeFile;
using testing_support::StepLog;
using testing_support::TableOf;
using testing_support::TempFolder;
using testing_support::Visible;
using testing_support::WriteWholeFile;

constexpr int FileRows = 60;

// A header and rows of four columns, some short, some with quoted delimiters and line breaks,
// some numbers to sort by.
std::string FileText()
{
    std::string csv = "id,name,city,note\r\n";
    for (int row = 0; row < FileRows; ++row) {
        csv += std::to_string((row * 37) % 61) + ",n" + std::to_string(row % 7);
        if (row % 5 != 4)
            csv += row % 3 == 0 ? ",\"a,\r\nb\"" : ",city" + std::to_string(row % 4);
        if (row % 6 == 0)
            csv += ",note";
        csv += "\r\n";
    }
    return csv;
}

class ColumnWritesOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_folder.File("in.csv");
        WriteWholeFile(m_path, FileText());
        {
            const TLeaveOnDisk never(std::numeric_limits<std::uint64_t>::max());
            OpenGridFile(m_whole, m_path, ',', std::nullopt);
        }
        {
            const TLeaveOnDisk always(0);
            OpenGridFile(m_disk, m_path, ',', std::nullopt);
        }
        ASSERT_FALSE(m_whole.Rows().OnFile());
        ASSERT_TRUE(m_disk.Rows().OnFile());
    }

    void Both(const std::function<void(TGridTable&)>& operation)
    {
        operation(m_whole);
        operation(m_disk);
    }

    // Read alike, and saved alike byte for byte.
    void ExpectAlike(const std::string& when)
    {
        ASSERT_EQ(m_disk.RowCount(), m_whole.RowCount()) << when;
        ASSERT_EQ(Visible(TableOf(m_disk)), Visible(TableOf(m_whole))) << when;
        SaveGridToFile(m_whole, ',', m_folder.File("whole.csv"));
        SaveGridToFile(m_disk, ',', m_folder.File("disk.csv"));
        ASSERT_EQ(ReadWholeFile(m_folder.File("disk.csv")), ReadWholeFile(m_folder.File("whole.csv"))) << when;
    }

    [[nodiscard]] std::size_t HeldRows() const { return m_disk.Rows().Held().size(); }

    TempFolder m_folder;
    std::string m_path;
    TGridTable m_whole;
    TGridTable m_disk;
};

void ReplaceInColumn(TGridTable& table, int col, const char* text, const char* by)
{
    const TCellReplacer replacer(text, by, true, false);
    const TChangeStepScope step(table, "Replace all");
    (void)ReplaceAll(table, replacer, {col, 0, col, table.RowCount() - 1});
}

std::vector<std::string> Pasted(int count)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(i % 4 == 0 ? std::string() : "p" + std::to_string(i));
    return texts;
}

struct TColumnWrite {
    const char* Name;
    std::function<void(TGridTable&)> Write;
};

void PrintTo(const TColumnWrite& c, std::ostream* os)
{
    *os << c.Name;
}

const TColumnWrite ColumnWrites[] = {
    {"ClearColumn", [](TGridTable& t) { t.FillRect({2, 0, 2, t.RowCount() - 1}, {}); }},
    {"FillColumn", [](TGridTable& t) { t.FillRect({1, 1, 1, t.RowCount() - 1}, "filled"); }},
    {"FillRectangle", [](TGridTable& t) { t.FillRect({1, 10, 3, 40}, "box"); }},
    {"PasteColumn", [](TGridTable& t) { t.SetRectTexts({3, 5, 3, 54}, Pasted(50)); }},
    {"ReplaceAllInColumn", [](TGridTable& t) { ReplaceInColumn(t, 2, "city", "town"); }},
};

class ColumnWriteOnDisk : public ColumnWritesOnDisk, public ::testing::WithParamInterface<TColumnWrite> {};

TEST_P(ColumnWriteOnDisk, HoldsNoRowAndReadsSavesUndoesAndRedoesAsTheLoadedTable)
{
    const auto write = GetParam().Write;
    const std::string original = Visible(TableOf(m_whole));
    StepLog wholeSteps(m_whole);
    StepLog diskSteps(m_disk);

    Both(write);
    ExpectAlike("written");
    EXPECT_EQ(HeldRows(), 0U) << "the column's cells went into rows held in memory";
    Both([](TGridTable& t) { t.PermuteRows(1, SortedRowOrder(t.Rows(), 1, 0, false)); });
    ExpectAlike("sorted");
    Both(write);
    ExpectAlike("written again after the sort");
    Both([](TGridTable& t) { t.MoveLines(TAxis::Rows, 3, 5, 30); });
    Both([](TGridTable& t) { t.DeleteLines(TAxis::Rows, 12, 4); });
    Both([](TGridTable& t) { t.MoveLines(TAxis::Columns, 2, 1, 0); });
    ExpectAlike("rows and a column moved, rows removed");
    EXPECT_EQ(HeldRows(), 0U);
    Both([](TGridTable& t) { t.InsertLines(TAxis::Rows, 20, 2); });
    Both(write);
    ExpectAlike("written over inserted rows");
    EXPECT_EQ(HeldRows(), 2U) << "only the inserted rows are held";
    Both([](TGridTable& t) { t.DeleteLines(TAxis::Columns, 1, 1); });
    Both([](TGridTable& t) { t.PermuteRows(1, SortedRowOrder(t.Rows(), 1, 0, true)); });
    ExpectAlike("a column removed, sorted back");

    ASSERT_EQ(diskSteps.Steps.size(), wholeSteps.Steps.size());
    for (std::size_t i = diskSteps.Steps.size(); i-- > 0;) {
        wholeSteps.Steps[i]->Undo(m_whole);
        diskSteps.Steps[i]->Undo(m_disk);
        ExpectAlike("undoing step " + std::to_string(i));
    }
    EXPECT_EQ(Visible(TableOf(m_disk)), original);
    for (std::size_t i = 0; i < diskSteps.Steps.size(); ++i) {
        wholeSteps.Steps[i]->Redo(m_whole);
        diskSteps.Steps[i]->Redo(m_disk);
        ExpectAlike("redoing step " + std::to_string(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Overlay, ColumnWriteOnDisk, ::testing::ValuesIn(ColumnWrites),
                         [](const ::testing::TestParamInfo<TColumnWrite>& info) { return std::string(info.param.Name); });

// A column cleared, the rows sorted, both undone, then saved: the file's texts, as the
// untouched table saves them.
TEST_F(ColumnWritesOnDisk, ASortAfterAClearUndoneWithItSavesTheFileAsItWas)
{
    StepLog diskSteps(m_disk);
    m_disk.FillRect({1, 0, 1, m_disk.RowCount() - 1}, {});
    m_disk.PermuteRows(1, SortedRowOrder(m_disk.Rows(), 1, 0, true));
    EXPECT_EQ(m_disk.Cells(1, 30), "");
    ASSERT_EQ(diskSteps.Steps.size(), 2U);
    diskSteps.Steps[1]->Undo(m_disk);
    EXPECT_EQ(m_disk.Cells(1, 30), "");
    diskSteps.Steps[0]->Undo(m_disk);
    EXPECT_EQ(HeldRows(), 0U);
    SaveGridToFile(m_disk, ',', m_folder.File("out.csv"));
    SaveGridToFile(m_whole, ',', m_folder.File("untouched.csv"));
    EXPECT_EQ(ReadWholeFile(m_folder.File("out.csv")), ReadWholeFile(m_folder.File("untouched.csv")));
}

// The rows of a sorted table lie all over the file, yet a column cleared down them all is one
// run of the file's rows, and a step the size of that.
TEST_F(ColumnWritesOnDisk, AClearDownASortedTableIsOneRun)
{
    StepLog diskSteps(m_disk);
    m_disk.PermuteRows(0, SortedRowOrder(m_disk.Rows(), 0, 1, false));
    const TCellRange column{2, 0, 2, m_disk.RowCount() - 1};
    const TGridTable::TOverlayWriteSize size = m_disk.OverlayWriteSize(column, 0, true);
    m_disk.FillRect(column, {});
    EXPECT_EQ(m_disk.Rows().OverlayOf(2).RunCount(), 1U);
    ASSERT_EQ(diskSteps.Steps.size(), 2U);
    EXPECT_LE(diskSteps.Steps[1]->HeldBytes(), 1024U);
    EXPECT_LE(size.Held, diskSteps.Steps[1]->HeldBytes());
    EXPECT_LT(size.Peak, 1024U) << "a run a row counted";
    for (int row = 0; row < m_disk.RowCount(); ++row)
        ASSERT_EQ(m_disk.Cells(2, row), "") << row;
    diskSteps.Steps[1]->Undo(m_disk);
    EXPECT_TRUE(m_disk.Rows().OverlayOf(2).empty());
}

// A row copied into memory after a clear holds the cleared cell: undoing the clear gives it
// the file's text back, and redoing it clears it again.
TEST_F(ColumnWritesOnDisk, ARowCopiedIntoMemoryAfterAClearFollowsItsUndoAndRedo)
{
    StepLog wholeSteps(m_whole);
    StepLog diskSteps(m_disk);
    Both([](TGridTable& t) { t.FillRect({2, 0, 2, t.RowCount() - 1}, "cleared"); });
    Both([](TGridTable& t) { t.SetCells(0, 7, "edited"); });
    EXPECT_EQ(HeldRows(), 1U);
    EXPECT_EQ(m_disk.Cells(2, 7), "cleared");
    ASSERT_EQ(diskSteps.Steps.size(), 2U);
    for (std::size_t i = 2; i-- > 0;) {
        wholeSteps.Steps[i]->Undo(m_whole);
        diskSteps.Steps[i]->Undo(m_disk);
        ExpectAlike("undoing step " + std::to_string(i));
    }
    EXPECT_EQ(m_disk.Cells(2, 7), m_whole.Cells(2, 7));
    wholeSteps.Steps[0]->Redo(m_whole);
    diskSteps.Steps[0]->Redo(m_disk);
    ExpectAlike("the clear made again");
    EXPECT_EQ(m_disk.Cells(2, 7), "cleared");
}

// A list of cells that names one cell twice leaves the last text there, and its undo gives back
// the text from before (not the first of the two), on disk as in memory.
TEST_F(ColumnWritesOnDisk, ACellNamedTwiceInAListUndoesToItsOldText)
{
    StepLog wholeSteps(m_whole);
    StepLog diskSteps(m_disk);
    const std::string before(m_disk.Cells(2, 7));
    Both([](TGridTable& t) {
        csv::TCSVRow texts;
        for (const char* text : {"first", "other", "last"})
            texts.AppendNewCell(text);
        t.SetCellList({{2, 7}, {1, 3}, {2, 7}}, std::move(texts));
    });
    EXPECT_EQ(m_disk.Cells(2, 7), "last");
    ExpectAlike("the list written");
    ASSERT_EQ(diskSteps.Steps.size(), 1U);
    wholeSteps.Steps[0]->Undo(m_whole);
    diskSteps.Steps[0]->Undo(m_disk);
    EXPECT_EQ(m_disk.Cells(2, 7), before);
    ExpectAlike("the list undone");
    wholeSteps.Steps[0]->Redo(m_whole);
    diskSteps.Steps[0]->Redo(m_disk);
    EXPECT_EQ(m_disk.Cells(2, 7), "last");
    ExpectAlike("the list made again");
}

// A column removed with its overlay and put back brings its texts along, for the rows held
// since too.
TEST_F(ColumnWritesOnDisk, AColumnRemovedAndPutBackKeepsItsOverlay)
{
    StepLog wholeSteps(m_whole);
    StepLog diskSteps(m_disk);
    Both([](TGridTable& t) { t.FillRect({1, 0, 1, t.RowCount() - 1}, "over"); });
    Both([](TGridTable& t) { t.DeleteLines(TAxis::Columns, 1, 1); });
    Both([](TGridTable& t) { t.SetCells(0, 9, "held since"); });
    Both([](TGridTable& t) { t.DuplicateLine(TAxis::Columns, 0, 2); });
    ASSERT_EQ(diskSteps.Steps.size(), 4U);
    for (std::size_t i = 4; i-- > 0;) {
        wholeSteps.Steps[i]->Undo(m_whole);
        diskSteps.Steps[i]->Undo(m_disk);
        ExpectAlike("undoing step " + std::to_string(i));
        if (i == 1)
            EXPECT_EQ(m_disk.Cells(1, 9), "over");
    }
}

// A clear that the memory left cannot hold changes nothing and says what it needs and what
// is left; with enough left it is made.
TEST_F(ColumnWritesOnDisk, AWriteTooLargeForTheMemoryLeftIsRefusedBeforeAnythingChanges)
{
    StepLog diskSteps(m_disk);
    const std::string before = Visible(TableOf(m_disk));
    const TCellRange column{2, 0, 2, m_disk.RowCount() - 1};
    const std::size_t needed = m_disk.OverlayWriteSize(column, 0, true).Peak;
    ASSERT_GT(needed, 0U);
    const auto megabytes = [](std::uint64_t bytes) { return std::to_string((bytes + 999999) / 1000000) + " MB"; };
    {
        const TAssumedMemory shortOf(needed - 1);
        try {
            m_disk.FillRect(column, {});
            FAIL() << "the clear was made";
        } catch (const EGridError& error) {
            EXPECT_EQ(std::string(error.what()), "This change needs about " + megabytes(needed)
                                                     + " of memory, but only " + megabytes(needed - 1) + " is left.");
        }
        const TAssumedMemory none(0);
        try {
            m_disk.SetRectTexts({3, 0, 3, 1}, {"a", "b"});
            FAIL() << "the paste was made";
        } catch (const EGridError& error) {
            EXPECT_NE(std::string(error.what()).find("but only 0 MB is left."), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(Visible(TableOf(m_disk)), before);
    EXPECT_TRUE(diskSteps.Steps.empty());
    EXPECT_EQ(HeldRows(), 0U);
    {
        const TAssumedMemory enough(needed);
        m_disk.FillRect(column, {});
    }
    EXPECT_EQ(m_disk.Cells(2, 1), "");
    EXPECT_EQ(diskSteps.Steps.size(), 1U);
}

// The shown runs of a selection under a filter are cleared one change each: when the memory
// left holds one but not all, none is made.
TEST_F(ColumnWritesOnDisk, ClearsThatTheMemoryLeftCannotHoldTogetherAreRefusedTogether)
{
    m_disk.PermuteRows(0, SortedRowOrder(m_disk.Rows(), 0, 1, false));
    const std::vector<TCellRange> runs{{1, 2, 3, 20}, {1, 30, 3, 50}};
    const std::size_t first = m_disk.OverlayWriteSize(runs[0], 0, true).Peak;
    const std::size_t both = first + m_disk.OverlayWriteSize(runs[1], 0, true).Peak;
    {
        const TAssumedMemory forOne(first);
        EXPECT_THROW(CheckMemoryForClears(m_disk, runs), EGridError);
    }
    const TAssumedMemory forBoth(both);
    EXPECT_NO_THROW(CheckMemoryForClears(m_disk, runs));
}

} // namespace
} // namespace quillon::grid
