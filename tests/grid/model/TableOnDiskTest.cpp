// A table left on disk: the same file opened whole and left on disk reads alike, and stays
// alike through every change, its undoing and redoing, the sorts, the searches and the save,
// while it holds a fraction of the memory. A file that another program changes is noticed.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <chrono>

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "io/Cancelled.h"
#include "grid/DuplicateRows.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/files/TableOnDisk.h"
#include "text/TextEncoding.h"
#include "grid/search/CellFinder.h"
#include "grid/search/CellReplacer.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/search/RowFilter.h"
#include "tests/grid/model/TwinTables.h"
#include "tests/support/RecordingProgress.h"

namespace quillon::grid {
namespace {

using testing_support::ErrorMessage;
using testing_support::RandomOperation;
using testing_support::ReadWholeFile;
using testing_support::StepLog;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// Rows of random widths: plain and quoted cells, line breaks and delimiters inside quotes,
// numbers, repeated texts (for ties and duplicates), empty lines; CR LF or LF row ends.
std::string RandomCsv(std::mt19937& random, int rows, int cols)
{
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    const std::string end = random() % 2 == 0 ? "\r\n" : "\n";
    const char* words[] = {"a", "B", "b", "file10", "file2", "12", "-3.5", "x y", "", "A"};
    std::string text;
    for (int row = 0; row < rows; ++row) {
        const int width = pick(cols + 1);
        for (int col = 0; col < width; ++col) {
            if (col > 0)
                text += ',';
            switch (pick(6)) {
            case 0:
                text += "\"q,\"\"" + std::to_string(pick(4)) + end + "z\"";
                break;
            case 1:
                text += std::to_string(pick(50));
                break;
            default:
                text += words[pick(10)];
            }
        }
        text += end;
    }
    return text;
}

// The file opened whole into `whole` and left on disk in `disk`.
void OpenBoth(const std::string& path, TGridTable& whole, TGridTable& disk)
{
    {
        const TLeaveOnDisk never(std::numeric_limits<std::uint64_t>::max());
        OpenGridFile(whole, path, ',', std::nullopt);
    }
    {
        const TLeaveOnDisk always(0);
        OpenGridFile(disk, path, ',', std::nullopt);
    }
    ASSERT_FALSE(whole.Rows().OnFile());
    ASSERT_TRUE(disk.Rows().OnFile());
}

// A file of `rows` random rows, opened both ways.
void OpenRandomBoth(unsigned seed, int rows, int cols, const TempFolder& folder, TGridTable& whole, TGridTable& disk)
{
    std::mt19937 random(seed);
    const std::string path = folder.File("in.csv");
    WriteWholeFile(path, RandomCsv(random, rows, cols));
    OpenBoth(path, whole, disk);
}

void ExpectAlike(const TGridTable& whole, const TGridTable& disk, const std::string& when)
{
    ASSERT_EQ(disk.ColCount(), whole.ColCount()) << when;
    ASSERT_EQ(disk.RowCount(), whole.RowCount()) << when;
    ASSERT_EQ(TableOf(disk), TableOf(whole)) << when;
}

class TableOnDiskOperations : public ::testing::TestWithParam<unsigned> {};

TEST_P(TableOnDiskOperations, ReadChangeUndoRedoAndSaveAsTheWholeTable)
{
    std::mt19937 random(GetParam());
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    WriteWholeFile(path, RandomCsv(random, 5 + static_cast<int>(random() % 40), 6));
    TGridTable whole;
    TGridTable disk;
    OpenBoth(path, whole, disk);
    ExpectAlike(whole, disk, "opened");
    const Table original = TableOf(whole);
    StepLog wholeSteps(whole);
    StepLog diskSteps(disk);

    for (int step = 0; step < 60; ++step) {
        RandomOperation(random, whole, disk);
        ExpectAlike(whole, disk, "step " + std::to_string(step));
    }
    SaveGridToFile(whole, ';', folder.File("whole.csv"));
    SaveGridToFile(disk, ';', folder.File("disk.csv"));
    EXPECT_EQ(ReadWholeFile(folder.File("disk.csv")), ReadWholeFile(folder.File("whole.csv")));

    ASSERT_EQ(diskSteps.Steps.size(), wholeSteps.Steps.size());
    for (std::size_t i = diskSteps.Steps.size(); i-- > 0;) {
        wholeSteps.Steps[i]->Undo(whole);
        diskSteps.Steps[i]->Undo(disk);
        ExpectAlike(whole, disk, "undoing step " + std::to_string(i));
    }
    EXPECT_EQ(TableOf(disk), original);
    for (std::size_t i = 0; i < diskSteps.Steps.size(); ++i) {
        wholeSteps.Steps[i]->Redo(whole);
        diskSteps.Steps[i]->Redo(disk);
        ExpectAlike(whole, disk, "redoing step " + std::to_string(i));
    }
}

INSTANTIATE_TEST_SUITE_P(TableOnDisk, TableOnDiskOperations, ::testing::Range(1u, 31u));

TEST(TableOnDisk, FindFilterAndDuplicatesSeeTheSameRows)
{
    TempFolder folder;
    TGridTable whole;
    TGridTable disk;
    OpenRandomBoth(7, 3000, 5, folder, whole, disk);
    for (TGridTable* table : {&whole, &disk}) {
        table->SetCells(2, 1500, "needle");
        table->MoveRow(1500, 10);
        table->PermuteRows(0, SortedRowOrder(table->Rows(), 0, 0, false));
    }
    const TCellMatcher matchers[] = {{"needle", true}, {"FILE1", false}, {"^x", false, true}, {"none", false}};
    for (const TCellMatcher& matcher : matchers) {
        for (const int start : {0, 1000, 2999}) {
            const auto inWhole = FindNextCell(whole.Rows(), whole.ColCount(), matcher, 0, start);
            const auto onDisk = FindNextCell(disk.Rows(), disk.ColCount(), matcher, 0, start);
            ASSERT_EQ(onDisk.has_value(), inWhole.has_value());
            if (inWhole) {
                EXPECT_EQ(onDisk->Col, inWhole->Col);
                EXPECT_EQ(onDisk->Row, inWhole->Row);
            }
        }
    }
    const TRowFilter filter{"b", 0, false};
    EXPECT_EQ(RowsPassing(disk.Rows(), 1, filter, disk.ColCount()), RowsPassing(whole.Rows(), 1, filter, whole.ColCount()));
    EXPECT_EQ(DuplicateRows(disk, 1), DuplicateRows(whole, 1));
}

// A regular expression gives up on the same cells of a table left on disk as of the table
// loaded whole, and Find, the filter and Replace all count them alike.
TEST(TableOnDisk, ARegexGivesUpOnTheSameCells)
{
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    const std::string backtracking = std::string(40, 'a') + "b";
    std::string csv = "name,code\n";
    for (int row = 0; row < 200; ++row)
        csv += (row % 50 == 7 ? backtracking : "n" + std::to_string(row)) + "," + (row % 3 == 0 ? "aa" : "c") + "\n";
    WriteWholeFile(path, csv);
    TGridTable whole;
    TGridTable disk;
    OpenBoth(path, whole, disk);
    const TRowFilter filter{"(a+)+$", -1, true};
    const TPassingRows passing = RowsPassing(whole.Rows(), 1, filter, whole.ColCount());
    EXPECT_EQ(passing.CellsGivenUp, 4U);
    EXPECT_EQ(RowsPassing(disk.Rows(), 1, filter, disk.ColCount()), passing);
    for (TGridTable* table : {&whole, &disk}) {
        const TCellMatcher matcher("(a+)+$", true, true);
        EXPECT_EQ(FindNextCell(table->Rows(), table->ColCount(), matcher, 0, 158), (TCellPosition{1, 160}));
        EXPECT_EQ(matcher.CellsGivenUp(), 1U);
        const TCellReplacer replacer("(a+)+$", "x", true, false, true);
        const TChangeStepScope step(*table, "Replace all");
        EXPECT_EQ(ReplaceAll(*table, replacer, {0, 0, 1, table->RowCount() - 1}), 67);
        EXPECT_EQ(replacer.CellsGivenUp(), 4U);
    }
    ExpectAlike(whole, disk, "after Replace all");
}

// A save of a table on disk is made a batch of rows at a time on the threads that read them:
// byte for byte the save of the same table loaded whole, in every format, over many batches
// with rows held in memory among them, a cell that begins as a byte-order mark does at the
// output's start and at a batch's, and a table of one empty cell.
TEST(TableOnDisk, SavesInBatchesWhatTheWholeTableSaves)
{
    std::mt19937 random(3);
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    const std::string mark = "\xEF\xBB\xBF";
    WriteWholeFile(path, RandomCsv(random, 2000, 6) + mark + "file,row\r\n" + RandomCsv(random, 3000, 6));
    TGridTable whole;
    TGridTable disk;
    OpenBoth(path, whole, disk);
    // Where the rows' batches begin: 1,024 rows each, these rows being short.
    const auto markBatchStarts = [&](TGridTable& table) {
        int fileRow = 0;
        while (table.Cells(0, fileRow) != mark + "file")
            ++fileRow;
        table.MoveRow(fileRow, 2048); // a row of the file
        for (const int row : {0, 1024, 3072}) // rows held in memory
            table.SetCells(0, row, mark + "held");
    };
    for (TGridTable* table : {&whole, &disk}) {
        table->MoveColumn(1, 4);
        table->DeleteRow(17);
        table->InsertRow(2500);
        table->SetCells(3, 2500, "new, \"quoted\"\nrow");
        markBatchStarts(*table);
    }
    ExpectAlike(whole, disk, "changed");
    const text::TTextFormat formats[] = {
        {text::TTextEncoding::Utf8(), text::TLineEnding::CrLf, false},
        {text::TTextEncoding::Utf8(true), text::TLineEnding::Lf, true},
        {*text::EncodingNamed("UTF-16 LE BOM"), text::TLineEnding::CrLf, false},
    };
    for (const bool sorted : {false, true}) {
        if (sorted) {
            whole.PermuteRows(1, SortedRowOrder(whole.Rows(), 1, 2, true));
            disk.PermuteRows(1, SortedRowOrder(disk.Rows(), 1, 2, true));
            markBatchStarts(whole);
            markBatchStarts(disk);
            ExpectAlike(whole, disk, "sorted");
        }
        for (const text::TTextFormat& format : formats) {
            SaveGridToFile(whole, ';', folder.File("whole.csv"), format);
            SaveGridToFile(disk, ';', folder.File("disk.csv"), format);
            ASSERT_EQ(ReadWholeFile(folder.File("disk.csv")), ReadWholeFile(folder.File("whole.csv")))
                << format.Encoding.Label() << (sorted ? ", sorted" : "");
        }
    }

    // Cancelled part way, the file saved last stays as it was; else the reports run to the end.
    const std::string before = ReadWholeFile(folder.File("disk.csv"));
    testing::TRecordingProgress cancelling(2);
    EXPECT_THROW(SaveGridToFile(disk, ',', folder.File("disk.csv"), cancelling), io::ECancelled);
    EXPECT_EQ(ReadWholeFile(folder.File("disk.csv")), before);
    testing::TRecordingProgress watching;
    SaveGridToFile(disk, ',', folder.File("disk.csv"), watching);
    EXPECT_TRUE(testing::RanToItsTotal(watching.Reports()));

    WriteWholeFile(path, "\"\"\r\n");
    TGridTable oneCell;
    TGridTable oneCellOnDisk;
    OpenBoth(path, oneCell, oneCellOnDisk);
    SaveGridToFile(oneCellOnDisk, ',', folder.File("disk.csv"));
    EXPECT_EQ(ReadWholeFile(folder.File("disk.csv")), "\"\"\r\n");
}

// A sorted table's rows are read one by one: the screen, painted while the sort reports its
// progress, reads rows of its own, and takes none from the sort (nor from a search).
class TPaintingProgress : public io::IProgress {
public:
    explicit TPaintingProgress(const TGridTable& table) : m_table(table) {}
    void Advance(std::uint64_t, std::uint64_t) override
    {
        for (int row = 0; row < 60; ++row)
            Painted += m_table.Cells(0, (row * 977 + m_calls) % m_table.RowCount()).size();
        ++m_calls;
    }
    std::size_t Painted = 0;

private:
    const TGridTable& m_table;
    int m_calls = 0;
};

TEST(TableOnDisk, AScreenPaintedWhileRowsAreReadTakesNoRowFromThem)
{
    TempFolder folder;
    TGridTable whole;
    TGridTable disk;
    OpenRandomBoth(9, 6000, 4, folder, whole, disk);
    for (TGridTable* table : {&whole, &disk})
        table->PermuteRows(0, SortedRowOrder(table->Rows(), 0, 1, false));
    TPaintingProgress painting(disk);
    for (TGridTable* table : {&whole, &disk})
        table->PermuteRows(0, SortedRowOrder(table->Rows(), 0, 2, true, table == &disk ? painting : io::NoProgress()));
    ExpectAlike(whole, disk, "sorted twice");
    const TCellMatcher matcher("file2", false);
    EXPECT_EQ(FindNextCell(disk.Rows(), disk.ColCount(), matcher, 0, 1, painting),
              FindNextCell(whole.Rows(), whole.ColCount(), matcher, 0, 1));
    EXPECT_GT(painting.Painted, 0U);
}

// Watches the table at each report of the open's progress; sleeps past the time after which
// the rows found so far join the view, and cancels at the call asked for.
class TWatchedOpen : public io::IProgress {
public:
    TWatchedOpen(const TGridTable& table, int cancelAt) : m_table(table), m_cancelAt(cancelAt) {}
    void Advance(std::uint64_t, std::uint64_t) override
    {
        RowsSeen.push_back(m_table.RowCount());
        if (++m_calls == m_cancelAt)
            throw io::ECancelled();
        if (m_calls == 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // The rows found so far walk on this thread while the index grows.
            FoundWhileOpening = FindNextCell(m_table.Rows(), m_table.ColCount(), TCellMatcher("row 999", true), 0, 0);
        }
    }
    std::vector<int> RowsSeen;
    std::optional<TCellPosition> FoundWhileOpening;

private:
    const TGridTable& m_table;
    int m_cancelAt;
    int m_calls = 0;
};

TEST(TableOnDisk, ShowsTheFirstRowsAtOnceAndACancelPutsTheTableBack)
{
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    std::string text = "name,value\r\n";
    for (int row = 1; row < 400000; ++row)
        text += "row " + std::to_string(row) + ",x\r\n";
    text += "wider,last,row\r\n";
    WriteWholeFile(path, text); // more than one block of the index
    const TLeaveOnDisk always(0);
    for (const int cancelAt : {3, 0}) {
        TGridTable table;
        testing_support::Fill(table, {{"old"}});
        table.SetFixedRows(1);
        StepLog steps(table);
        table.SetCells(0, 0, "older");
        const testing_support::ModelChecker checker(&table);
        TWatchedOpen watch(table, cancelAt);
        if (cancelAt > 0) {
            EXPECT_THROW(OpenGridFile(table, path, ',', std::nullopt, watch), io::ECancelled);
            EXPECT_EQ(TableOf(table), (Table{{"older"}}));
            EXPECT_EQ(steps.Steps.size(), 1U);
            EXPECT_EQ(steps.Replaced, 0);
        } else {
            OpenGridFile(table, path, ',', std::nullopt, watch);
            EXPECT_EQ(table.RowCount(), 400001);
            EXPECT_EQ(table.ColCount(), 3);
            EXPECT_EQ(table.FixedRows(), 1);
            EXPECT_EQ(table.Cells(2, 400000), "row");
            EXPECT_EQ(steps.Replaced, 1);
        }
        // Shown after the first block, long before the whole file was read.
        ASSERT_GE(watch.RowsSeen.size(), 3U);
        EXPECT_EQ(watch.RowsSeen[0], 1);
        EXPECT_GT(watch.RowsSeen[1], 1000);
        EXPECT_LT(watch.RowsSeen[1], 400001);
        EXPECT_EQ(watch.FoundWhileOpening, (TCellPosition{0, 999}));
    }
}

// More rows than one thread gathers: the new order is taken by several, below a header row
// and with a row the user changed among them.
TEST(TableOnDisk, ASortOfMillionsOfRowsTakesItsOrderWhole)
{
    const TempFolder folder;
    const std::string path = folder.File("many.csv");
    constexpr int Rows = 2'500'001;
    std::string text = "n\n";
    for (int row = 1; row < Rows; ++row)
        text += std::to_string(row) + "\n";
    WriteWholeFile(path, text);
    TGridTable disk;
    {
        const TLeaveOnDisk always(0);
        OpenGridFile(disk, path, ',', std::nullopt);
    }
    ASSERT_TRUE(disk.Rows().OnFile());
    ASSERT_EQ(disk.RowCount(), Rows);
    disk.SetCells(0, 7, "held");
    // Row 1 + i takes the row that was at 1 + order[i]: every third row from the end first.
    std::vector<int> order;
    for (int stride = 0; stride < 3; ++stride)
        for (int i = Rows - 2 - stride; i >= 0; i -= 3)
            order.push_back(i);
    const std::vector<int> taken = order;
    disk.PermuteRows(1, std::move(order));
    EXPECT_EQ(disk.Cells(0, 0), "n");
    for (int i = 0; i < Rows - 1; i += 9973) {
        const int from = 1 + taken[static_cast<std::size_t>(i)];
        EXPECT_EQ(disk.Cells(0, 1 + i), from == 7 ? std::string("held") : std::to_string(from)) << i;
    }
    const auto held = std::find(taken.begin(), taken.end(), 6) - taken.begin();
    EXPECT_EQ(disk.Cells(0, 1 + static_cast<int>(held)), "held");
    EXPECT_EQ(disk.Cells(0, Rows - 1), std::to_string(1 + taken.back()));
}

TEST(TableOnDisk, HoldsOnlyItsIndexAndTheRowsItChanged)
{
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    std::string text;
    for (int row = 0; row < 20000; ++row)
        text += "first cell " + std::to_string(row) + ",second cell,third cell,fourth cell,fifth cell\r\n";
    WriteWholeFile(path, text);
    TGridTable whole;
    TGridTable disk;
    OpenBoth(path, whole, disk);
    disk.SetCells(1, 19999, "changed");
    EXPECT_EQ(disk.Cells(1, 19999), "changed");
    // 8 bytes a row for the index and the places, a few pages of rows read.
    EXPECT_LT(disk.MemoryBytes(), 20000 * 8 + 200000);
    EXPECT_GT(whole.MemoryBytes(), 4 * disk.MemoryBytes());
}

TEST(TableOnDisk, SavesOverItsOwnFileAndReadsOn)
{
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    WriteWholeFile(path, "a,b\r\nc,d\r\ne,f\r\n");
    TGridTable disk;
    {
        const TLeaveOnDisk always(0);
        OpenGridFile(disk, path, ',', std::nullopt);
    }
    StepLog steps(disk);
    disk.SetCells(0, 1, "C");
    disk.DeleteRow(0);
    SaveGridToFile(disk, ',', path);
    EXPECT_EQ(ReadWholeFile(path), "C,d\r\ne,f\r\n");
    // The rows not changed still come from the file as it was opened.
    steps.Steps[1]->Undo(disk);
    EXPECT_EQ(TableOf(disk), (Table{{"a", "b"}, {"C", "d"}, {"e", "f"}}));
    SaveGridToFile(disk, ',', path);
    EXPECT_EQ(ReadWholeFile(path), "a,b\r\nC,d\r\ne,f\r\n");
}

TEST(TableOnDisk, AFileChangedByAnotherProgramIsNeverSavedOverAndSaysSo)
{
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    std::string text;
    for (int row = 0; row < 1000; ++row)
        text += "row " + std::to_string(row) + ",x\r\n";
    // 100 bytes hold rows 0 to 10 ("row 10,x\r\n" ends at byte 100): the first lost is row 12
    // as the row numbers count.
    const std::string cutMessage = GridMessages::FileCutShort(path, 11);
    const auto open = [&](TGridTable& table) {
        WriteWholeFile(path, text);
        const TLeaveOnDisk always(0);
        OpenGridFile(table, path, ',', std::nullopt);
        EXPECT_EQ(table.Cells(0, 0), "row 0");
    };

    // Saved anew under its name: the rows opened still read from the file as it was, but
    // the new one is not saved over.
    TGridTable replaced;
    open(replaced);
    WriteWholeFile(folder.File("new.csv"), "other,file\r\n");
    ASSERT_EQ(std::rename(folder.File("new.csv").c_str(), path.c_str()), 0);
    EXPECT_EQ(replaced.Cells(0, 999), "row 999");
    EXPECT_EQ(ErrorMessage<EGridError>([&] { SaveGridToFile(replaced, ',', path); }), GridMessages::FileReplaced(path));
    EXPECT_EQ(ReadWholeFile(path), "other,file\r\n");
    SaveGridToFile(replaced, ',', folder.File("kept.csv"));
    EXPECT_EQ(ReadWholeFile(folder.File("kept.csv")), text);

    // Cut short in place: its rows can no longer be read.
    TGridTable cut;
    open(cut);
    WriteWholeFile(path, text.substr(0, 100));
    EXPECT_EQ(ErrorMessage<EFileCutShort>([&] { SaveGridToFile(cut, ',', path); }), cutMessage);
    EXPECT_EQ(ReadWholeFile(path), text.substr(0, 100));
    EXPECT_EQ(ErrorMessage<EGridError>([&] { (void)cut.Cells(0, 999); }), cutMessage);
    // The view shows empty cells and hears why once, after painting.
    QSignalSpy failed(&cut, &TGridTable::ReadFailed);
    EXPECT_EQ(cut.data(cut.index(900, 0), Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(cut.data(cut.index(901, 0), Qt::DisplayRole).toString(), QString());
    QCoreApplication::processEvents();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.front().front().toString().toStdString(), cutMessage);
}

// After a cut, a save that leaves the lost rows out writes, in the table's order, every row the
// file still holds and every row held in memory: those the user changed (even where the file
// lost them) and added; a moved row stays where it was moved.
TEST(TableOnDisk, ASaveLeavingOutWhatACutLostKeepsEveryReadableAndEveryChangedRow)
{
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    std::string text;
    for (int row = 0; row < 1000; ++row)
        text += "row " + std::to_string(row) + ",x\r\n";
    WriteWholeFile(path, text);
    TGridTable disk;
    {
        const TLeaveOnDisk always(0);
        OpenGridFile(disk, path, ',', std::nullopt);
    }
    disk.SetCells(1, 5, "five");
    disk.SetCells(1, 900, "nine hundred");
    disk.DeleteRow(3);    // rows 0 1 2 4 5 ...
    disk.MoveRow(1, 7);   // rows 0 2 4 5 6 7 8 1 9 ...
    disk.InsertRow(disk.RowCount());
    disk.SetCells(0, disk.RowCount() - 1, "added");
    // Rows 0 to 10 end within the first 100 bytes.
    std::filesystem::resize_file(path, 100);

    const std::string out = folder.File("kept.csv");
    EXPECT_EQ(ErrorMessage<EFileCutShort>([&] { SaveGridToFile(disk, ',', out); }), GridMessages::FileCutShort(path, 11));
    EXPECT_FALSE(std::filesystem::exists(out));
    // File rows 11 to 999 but the changed row 900 are lost.
    EXPECT_EQ(disk.Rows().FileRowsFrom(11), 988u);

    const std::size_t leftOut = SaveGridToFile(disk, ',', out, text::TTextFormat{disk.Format().Encoding},
                                               io::NoProgress(), TOtherSave::Refuse, TUnreadableRows::LeaveOut)
                                    .LeftOut;
    EXPECT_EQ(leftOut, 988u);
    std::string expected;
    for (const int row : {0, 2, 4})
        expected += "row " + std::to_string(row) + ",x\r\n";
    expected += "row 5,five\r\nrow 6,x\r\nrow 7,x\r\nrow 8,x\r\nrow 1,x\r\nrow 9,x\r\nrow 10,x\r\n";
    expected += "row 900,nine hundred\r\nadded,\r\n";
    EXPECT_EQ(ReadWholeFile(out), expected);
    // The table still has every row; those the file lost read as lost.
    EXPECT_EQ(disk.RowCount(), 1000);
    EXPECT_EQ(disk.Cells(0, 9), "row 10");
    EXPECT_EQ(ErrorMessage<EFileCutShort>([&] { (void)disk.Cells(0, 10); }), GridMessages::FileCutShort(path, 11));
}

} // namespace
} // namespace quillon::grid
