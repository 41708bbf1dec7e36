// The recovery journal: every kind of change, undone and redone, written down while the table
// changes and made again on the file it started from gives the very same table, its steps on
// the history as they were, for a table loaded whole and one left on disk; steps from before
// the last save are made again from their changes; a journal cut short or damaged anywhere in
// its last record gives back every record before it; CRC-32C is the standard one.

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "grid/changes/ChangeStepScope.h"
#include "grid/DuplicateRows.h"
#include "grid/files/GridFile.h"
#include "grid/sort/RowSort.h"
#include "grid/files/TableOnDisk.h"
#include "tests/grid/GridTestSupport.h"
#include "view/Crc32c.h"
#include "view/JournalBase.h"
#include "view/JournalFile.h"
#include "view/JournalReplay.h"
#include "view/RecoveryJournal.h"
#include "view/UndoHistory.h"

namespace quillon::view {
namespace {

using grid::TAxis;
using grid::TGridTable;
using grid::testing_support::Table;
using grid::testing_support::TableOf;
using grid::testing_support::TempFolder;
using grid::testing_support::WriteWholeFile;
using grid::testing_support::ReadWholeFile;

TEST(Crc32c, GivesTheStandardCheckValueAndTheSameOnEveryPath)
{
    // The usual check input for CRC routines; its CRC-32C is 0xE3069283. The portable routine is
    // held to the constant too, so the two cannot agree on a wrong polynomial or a wrong start
    // value.
    const std::string check = "123456789";
    EXPECT_EQ(Crc32c(check.data(), check.size()), 0xE3069283u);
    EXPECT_EQ(Crc32cPortable(check.data(), check.size()), 0xE3069283u);
    // A fixed seed gives the same bytes on each run, so a size that fails can be run again.
    std::mt19937 random(7);
    std::string bytes(1000, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    // Sizes below, at and just above eight bytes, and a long run. Size 1 splits into 0 and 1 bytes
    // and size 9 into 4 and 5, so the checksum carried over in the third argument also has to hold
    // after an empty first piece.
    for (const std::size_t size : {0u, 1u, 7u, 8u, 9u, 63u, 1000u}) {
        EXPECT_EQ(Crc32c(bytes.data(), size), Crc32cPortable(bytes.data(), size)) << size;
        // In pieces, as a frame's length and its payload are checked.
        EXPECT_EQ(Crc32c(bytes.data() + size / 2, size - size / 2, Crc32c(bytes.data(), size / 2)),
                  Crc32c(bytes.data(), size))
            << size;
    }
}

// Seven rows, 0 to 6, of three columns, with the header as row 0. Rows 2 and 6 are equal for the
// duplicates case, Oslo and 7 occur more than once so that sort keys tie, and one city holds a
// comma inside quotes.
const std::string Sample = "name,city,amount\r\nAnna,Oslo,12\r\nBob,Rome,7\r\nCara,Lima,30\r\nDan,Oslo,7\r\n"
                           "Eve,\"Rome, IT\",12\r\nBob,Rome,7\r\n";

// A table, its history and its journal, on a file in a folder of the test's own.
class JournalledTable {
public:
    // The file is opened before the journal is attached, so the load is no change to write down.
    // The journal's path comes from m_folder, which therefore has to be declared before m_journal.
    explicit JournalledTable(bool onDisk, const std::string& contents = Sample)
        : m_onDisk(onDisk), m_journal(QString::fromStdString(m_folder.File("recovery")))
    {
        m_fileName = m_folder.File("table.csv");
        WriteWholeFile(m_fileName, contents);
        Open(table);
        history.SetJournal(&m_journal);
        Begin();
    }
    // Members go in reverse order of declaration, so m_journal is destroyed before history.
    // Detaching it first keeps history from holding a pointer to a journal that is gone.
    ~JournalledTable() { history.SetJournal(nullptr); }

    // Starts the journal over from the file as it is now (a load or a save).
    void Begin()
    {
        m_journal.Begin(TJournalBase::OfOpenedFile(m_fileName, table, ','));
    }
    // The order matters: the file is written first, because Begin takes the new base from it. The
    // history keeps its steps, so a test can still undo past the save.
    void Save()
    {
        grid::SaveGridToFile(table, ',', m_fileName);
        history.SetClean();
        Begin();
    }

    // The journal as a crash would leave it, read back and made again on its base.
    struct TRecovered {
        Table Cells;
        int FixedRows = 0;
        int UndoSteps = 0;
        int RedoSteps = 0;
        TReplayOutcome Outcome;
    };
    // Works on a second table and history and leaves the test's own as they are. The second
    // history has no journal attached, so making the changes again writes nothing to the file
    // being read.
    TRecovered Recover()
    {
        // Records may still be on their way to the disk; reading without this wait could miss the
        // last changes.
        m_journal.Writer().WaitUntilDurable();
        const int fd = ::open(m_journal.FilePath().toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << "no journal file";
        const std::optional<JournalFile::TContents> contents = JournalFile::Read(fd);
        ::close(fd);
        EXPECT_TRUE(contents.has_value());
        // The first record is the base the journal started from; the changes follow it.
        const std::optional<TJournalBase> base = TJournalBase::Decode(contents->Records.front().Data());
        EXPECT_TRUE(base.has_value());
        TGridTable again;
        TUndoHistory againHistory(again);
        Open(again);
        // A CSV file does not mark its first row as a header, so that comes from the base. It is
        // set before the replay, as the recorded changes were made on a table in that state.
        again.SetFixedRows(base->HeaderRow ? 1 : 0);
        TRecovered recovered;
        recovered.Outcome = ReplayJournal(contents->Records, again, againHistory);
        // Cells and fixed rows are read before the steps are counted, since counting walks this
        // table through its history and back.
        recovered.Cells = TableOf(again);
        recovered.FixedRows = again.FixedRows();
        recovered.UndoSteps = CountMoves(againHistory, true);
        recovered.RedoSteps = CountMoves(againHistory, false);
        return recovered;
    }
    // Counting really undoes and redoes on the test's table, with the journal attached. Call it
    // after Recover(), or these moves become part of what is recovered.
    [[nodiscard]] int UndoSteps() { return CountMoves(history, true); }
    [[nodiscard]] int RedoSteps() { return CountMoves(history, false); }
    [[nodiscard]] std::string JournalPath() const { return m_journal.FilePath().toStdString(); }
    [[nodiscard]] TRecoveryJournal& Journal() { return m_journal; }

    TempFolder m_folder;
    TGridTable table;
    TUndoHistory history{table};

private:
    void Open(TGridTable& into)
    {
        // The limit decides how the file is opened: 0 leaves even this small file on disk, the
        // largest value loads it whole. The object has to live until OpenGridFile returns.
        const grid::TLeaveOnDisk leave(m_onDisk ? 0 : std::numeric_limits<std::uint64_t>::max());
        grid::OpenGridFile(into, m_fileName, ',', std::nullopt);
        // Without this check an _OnDisk case could quietly run on a loaded table and prove nothing
        // about the other kind.
        ASSERT_EQ(into.Rows().OnFile(), m_onDisk);
    }
    // Steps the history can undo (or redo), counted by going there and back.
    static int CountMoves(TUndoHistory& of, bool undo)
    {
        // With three steps to undo, this undoes three and then redoes three, ending where it
        // began. No edit happens in between, so the other side of the history is not dropped.
        int moves = 0;
        while (undo ? of.CanUndo() : of.CanRedo()) {
            undo ? of.Undo() : of.Redo();
            ++moves;
        }
        for (int i = 0; i < moves; ++i)
            undo ? of.Redo() : of.Undo();
        return moves;
    }

    bool m_onDisk;
    std::string m_fileName;
    TRecoveryJournal m_journal;
};

struct ChangeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    std::function<void(JournalledTable&)> change;
};
// GoogleTest finds this by its name and argument type; otherwise it would print the bytes of the
// struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Cells are given column first: (1, 2) is Bob's city. Rectangles are left, top, right, bottom with
// both ends included, so {0, 1, 1, 3} covers six cells.
const ChangeCase ChangeCases[] = {
    {"EditOneCell", [](JournalledTable& t) { t.table.SetCells(1, 2, "Zürich"); }},
    {"EditBeyondARowsEnd", [](JournalledTable& t) {
         // The table grows from three columns to five, and the edit goes to column 4 of a row that
         // had text only up to column 2.
         t.table.InsertLines(TAxis::Columns, 3, 2);
         t.table.SetCells(4, 1, "far");
     }},
    {"FillAndClearRectangles", [](JournalledTable& t) {
         t.table.FillRect({0, 1, 1, 3}, "x");
         // Overlaps the first rectangle in column 1, rows 2 and 3, so the order of the two steps
         // shows in the result.
         t.table.FillRect({1, 2, 2, 4}, "");
     }},
    {"ReplaceAllInScatteredCells", [](JournalledTable& t) {
         csv::TCSVRow texts;
         texts.AppendNewCell("one");
         texts.AppendNewCell("line\r\nbreak");
         t.table.SetCellList({{0, 1}, {2, 5}}, std::move(texts));
     }},
    {"PasteARectangle", [](JournalledTable& t) { t.table.SetRectTexts({1, 0, 2, 1}, {"a", "b", "c", "\"q\""}); }},
    {"InsertRowsAndColumns", [](JournalledTable& t) {
         t.table.InsertLines(TAxis::Rows, 2, 3);
         t.table.InsertLines(TAxis::Columns, 0, 1);
         // Column 0 and rows 2 to 4 are new, so this cell lies in an inserted column and an
         // inserted row at once.
         t.table.SetCells(0, 3, "new");
     }},
    {"RemoveRowsAndColumns", [](JournalledTable& t) {
         t.table.DeleteLines(TAxis::Rows, 1, 2);
         t.table.DeleteLines(TAxis::Columns, 1, 1);
     }},
    {"RemoveTheHeaderRow", [](JournalledTable& t) {
         t.table.SetFixedRows(1);
         t.table.DeleteLines(TAxis::Rows, 0, 1);
     }},
    {"MoveRowsAndColumns", [](JournalledTable& t) {
         t.table.MoveLines(TAxis::Rows, 1, 2, 4);
         t.table.MoveLines(TAxis::Columns, 2, 1, 0);
     }},
    {"DuplicateARowAndAColumn", [](JournalledTable& t) {
         t.table.DuplicateLine(TAxis::Rows, 3, 0);
         t.table.DuplicateLine(TAxis::Columns, 1, 3);
         t.table.SetCells(3, 2, "copy edited");
     }},
    {"SortByTwoKeys", [](JournalledTable& t) {
         // Anna and Dan share Oslo, so the second key decides between them. The keys themselves do
         // not reach the table: PermuteRows gets just the finished order of the rows below the
         // header.
         const grid::TSortKeys keys{{1, true, grid::TSortKind::Text}, {2, false, grid::TSortKind::Number}};
         t.table.PermuteRows(1, grid::SortedRowOrder(t.table.Rows(), 1, keys));
     }},
    {"RemoveDuplicateRows", [](JournalledTable& t) {
         const grid::TChangeStepScope step(t.table, QStringLiteral("Remove duplicate rows"));
         grid::RemoveRows(t.table, grid::DuplicateRows(t.table, 1));
     }},
    {"ANewTable", [](JournalledTable& t) {
         grid::TTableContent empty;
         empty.ColCount = 3;
         empty.Rows = csv::TRowList(4);
         t.table.ReplaceTable(std::move(empty));
         t.table.SetCells(2, 3, "fresh");
     }},
    {"UndoRedoAndABranch", [](JournalledTable& t) {
         t.table.SetCells(0, 1, "first");
         t.table.DeleteLines(TAxis::Rows, 2, 1);
         t.table.MoveLines(TAxis::Columns, 0, 1, 2);
         // Three steps, two undone and one redone: the edit and the removal stand, the move waits
         // to be redone. The branch edit drops the move, and undoing that edit leaves two steps to
         // undo and one to redo.
         t.history.Undo();
         t.history.Undo();
         t.history.Redo();
         t.table.SetCells(1, 1, "branch"); // the redo side goes
         t.history.Undo();
     }},
    {"AStepOfSeveralChanges", [](JournalledTable& t) {
         // The scope joins the three changes below into one step, so the recovered history has to
         // show one undo, not three. The last edit overwrites a cell that the same step has just
         // filled.
         const grid::TChangeStepScope step(t.table, QStringLiteral("Paste cells"));
         t.table.InsertLines(TAxis::Rows, t.table.RowCount(), 2);
         t.table.SetRectTexts({0, 7, 1, 8}, {"p", "q", "r", "s"});
         t.table.SetCells(0, 7, "p again");
     }},
};

class JournalMakesTheTableAgain : public ::testing::TestWithParam<std::tuple<ChangeCase, bool>> {};

TEST_P(JournalMakesTheTableAgain, OnTheFileItStartedFrom)
{
    const auto& [change, onDisk] = GetParam();
    JournalledTable t(onDisk);
    change.change(t);
    // Recovered before t's own steps are counted below, because that counting would add to the
    // journal.
    const JournalledTable::TRecovered recovered = t.Recover();
    EXPECT_EQ(recovered.Outcome.Failure, "");
    EXPECT_EQ(recovered.Outcome.Made, recovered.Outcome.Total);
    EXPECT_EQ(recovered.Cells, TableOf(t.table));
    EXPECT_EQ(recovered.FixedRows, t.table.FixedRows());
    EXPECT_EQ(recovered.UndoSteps, t.UndoSteps());
    EXPECT_EQ(recovered.RedoSteps, t.RedoSteps());
}

INSTANTIATE_TEST_SUITE_P(Journal, JournalMakesTheTableAgain,
                         ::testing::Combine(::testing::ValuesIn(ChangeCases), ::testing::Bool()),
                         [](const auto& info) {
                             // Gives names such as EditOneCell_OnDisk; the suffix keeps the two
                             // runs of a change apart.
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) ? "_OnDisk" : "_Loaded");
                         });

TEST(Journal, StepsFromBeforeTheLastSaveAreMadeAgainFromTheirChanges)
{
    JournalledTable t(false);
    t.table.SetCells(0, 1, "saved edit");
    t.table.DeleteLines(TAxis::Rows, 2, 2);
    t.table.MoveLines(TAxis::Columns, 0, 1, 2);
    t.Save();
    t.history.Undo(); // the move, from before the save
    t.history.Undo(); // the removal: its rows come back from the journal
    // A new edit after two undos drops the removal and the move from the redo side, so the replay
    // has to branch at the same place.
    t.table.SetCells(1, 1, "after");
    t.history.Undo();
    t.history.Redo();
    const JournalledTable::TRecovered recovered = t.Recover();
    EXPECT_EQ(recovered.Outcome.Failure, "");
    EXPECT_EQ(recovered.Cells, TableOf(t.table));
}

TEST(Journal, AStepThatNamesRowsOfAReplacedFileIsReportedNotMadeWrong)
{
    // The rows a removal from a table on disk holds are places in the file it had before the
    // save: the journal cannot name them, and says so rather than make another table.
    JournalledTable t(true);
    t.table.DeleteLines(TAxis::Rows, 2, 2);
    t.Save();
    // An edit made after the save gives the journal records that can be replayed ahead of the one
    // that cannot.
    t.table.SetCells(0, 1, "kept");
    t.history.Undo(); // the edit: a mark
    t.history.Undo(); // the removal from before the save: its rows are not in the journal
    const JournalledTable::TRecovered recovered = t.Recover();
    // Three changes follow the base: the edit, its undo and the undo of the removal. The replay
    // stops at the third, so two are made.
    EXPECT_EQ(recovered.Outcome.Total, 3);
    EXPECT_EQ(recovered.Outcome.Made, 2);
    EXPECT_EQ(recovered.Outcome.Failure, "A change could not be kept in the recovery journal.");
}

TEST(Journal, AJournalCutOrDamagedInItsLastRecordKeepsTheRecordsBeforeIt)
{
    JournalledTable t(false);
    t.table.SetCells(0, 1, "one");
    t.table.SetCells(0, 2, "two");
    t.Journal().Writer().WaitUntilDurable();
    const std::string before = ReadWholeFile(t.JournalPath());
    t.table.SetCells(0, 3, "three, the last");
    t.Journal().Writer().WaitUntilDurable();
    const std::string whole = ReadWholeFile(t.JournalPath());
    ASSERT_GT(whole.size(), before.size());
    // The journal only grew by the last edit. The loops below rely on this: before.size() is
    // exactly where the last record starts.
    ASSERT_EQ(whole.substr(0, before.size()), before);
    const std::string cut = t.m_folder.File("cut.journal");
    // Gives the number of records read and the offset where the last good one ends. A journal that
    // cannot be read gives 0 and 0, which matches none of the expected pairs.
    const auto recordsIn = [&](const std::string& bytes) {
        WriteWholeFile(cut, bytes);
        const int fd = ::open(cut.c_str(), O_RDONLY | O_CLOEXEC);
        const auto contents = JournalFile::Read(fd);
        ::close(fd);
        return contents ? std::make_pair(contents->Records.size(), contents->GoodEnd) : std::make_pair(std::size_t{0}, std::uint64_t{0});
    };
    // The base and three edits make four records.
    EXPECT_EQ(recordsIn(whole), std::make_pair(std::size_t{4}, std::uint64_t{whole.size()}));
    // Starts with nothing of the last record and ends one byte short of all of it; each length has
    // to give the same three records and the same good end.
    for (std::size_t size = before.size(); size < whole.size(); ++size)
        EXPECT_EQ(recordsIn(whole.substr(0, size)), std::make_pair(std::size_t{3}, std::uint64_t{before.size()})) << size;
    // One bit is flipped at each byte of the last record in turn, its framing as well as its
    // payload.
    for (std::size_t at = before.size(); at < whole.size(); ++at) {
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        EXPECT_EQ(recordsIn(damaged), std::make_pair(std::size_t{3}, std::uint64_t{before.size()})) << at;
    }
}

TEST(Journal, ItsFileIsMadeAtTheFirstChangeAndGoesWithASaveAndTheJournal)
{
    // Declared outside the block because it is looked at after the table and its journal are gone.
    std::string path;
    {
        JournalledTable t(false);
        EXPECT_EQ(t.JournalPath(), "");
        t.table.SetFixedRows(1);
        t.table.SetCells(1, 1, "x");
        t.Journal().Writer().WaitUntilDurable();
        path = t.JournalPath();
        EXPECT_TRUE(std::filesystem::exists(path));
        t.Save();
        t.Journal().Writer().WaitUntilDurable();
        EXPECT_FALSE(std::filesystem::exists(path));
        t.table.SetCells(1, 1, "y");
        t.Journal().Writer().WaitUntilDurable();
        // Asked for again, since the save ended the earlier journal and this edit started another.
        path = t.JournalPath();
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "a normal end leaves no journal";
}

TEST(JournalBase, ATableOfNoFileComesBackWholeAndDamagedBytesAreRefused)
{
    // No file is named here, so the base has to carry the cells itself. Row 0 stays without cells,
    // and row 1 holds a line break inside a cell.
    TJournalBase base;
    base.ColCount = 2;
    base.Format.Encoding = text::TTextEncoding::Utf8(true);
    base.Format.CellLineBreaksAsRead = true;
    base.HeaderRow = true;
    base.Rows.resize(2);
    base.Rows[1].AppendNewCell("a");
    base.Rows[1].AppendNewCell("b\nc");
    const std::string bytes = base.Encode();
    const std::optional<TJournalBase> back = TJournalBase::Decode(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->OfFile());
    EXPECT_TRUE(back->HoldsText());
    EXPECT_EQ(back->ColCount, 2);
    EXPECT_EQ(back->Format, base.Format);
    EXPECT_TRUE(back->HeaderRow);
    ASSERT_EQ(back->Rows.size(), 2u);
    EXPECT_EQ(back->Rows[1].TextView(1), "b\nc");
    // Every shorter length, the empty one included, has to be refused; the full length is left out
    // because it decodes.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(TJournalBase::Decode(bytes.substr(0, size)).has_value()) << size;
}

} // namespace
} // namespace quillon::view
