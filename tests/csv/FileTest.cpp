// Files on disk: error messages, short writes, the 256 KiB buffer boundary on both the read
// and the write side, sharing, and the memory stream the rest of the tests lean on.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "CsvTestSupport.h"
#include "csv/CSVDocument.h"
#include "csv/CSVParser.h"
#include "io/FileStream.h"
#include "io/MemoryStream.h"
#include "io/StreamErrors.h"
#include "tests/support/RecordingProgress.h"

namespace quillon::csv {
namespace {

using namespace std::string_literals;
using testing_support::Describe;
using testing_support::ErrorMessage;
using testing_support::FileSizeLimit;
using testing_support::kFileBuffer;
using testing_support::ParseAll;
using testing_support::ParsedCell;
using testing_support::ReadWholeFile;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::TempFolder;
using testing_support::Visible;
using testing_support::WriteWholeFile;

// Counts the entries of /proc/self/fd, so it works only where that Linux folder exists. The
// iterator holds a descriptor of its own while it runs, and that one may be listed as well. A
// single count therefore means little; the tests compare one taken before an action with one taken
// after it.
std::size_t OpenDescriptorCount()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// The cell goes to column 1 of row 0, since PutCellAt takes the column first. That is why the
// table compared at the end has an empty cell before "kept". Finding it unchanged shows that a
// failed open does not clear the document first.
TEST(FileErrors, ReadingAMissingFileNamesItAndLeavesTheTableAlone)
{
    TempFolder dir;
    const std::string name = dir.File("no such file.csv");
    TCSVDocument doc;
    doc.PutCellAt(1, 0, "kept");
    EXPECT_EQ(ErrorMessage<io::EFOpenError>([&] { doc.ReadFromFile(name); }), "Unable to open file \"" + name + "\"");
    EXPECT_EQ(TableOf(doc), (Table{{"", "kept"}}));
}

// POSIX lets a folder be opened for reading and only refuses the reads, so a successful open call
// is not enough to accept the name. The error has to be the same one a missing file gives.
TEST(FileErrors, ReadingAFolderIsAnOpenError)
{
    TempFolder dir;
    const std::string name = dir.Path().string();
    TCSVDocument doc;
    doc.PutCellAt(0, 0, "kept");
    const auto before = OpenDescriptorCount();
    EXPECT_EQ(ErrorMessage<io::EFOpenError>([&] { doc.ReadFromFile(name); }), "Unable to open file \"" + name + "\"");
    EXPECT_EQ(OpenDescriptorCount(), before); // the folder's descriptor was closed again
    EXPECT_EQ(TableOf(doc), (Table{{"kept"}}));
}

// Two ways for creation to fail: the parent folder does not exist, or the name itself belongs to a
// folder. The exists check in between shows that saving does not create missing parent folders as
// a side effect.
TEST(FileErrors, CreatingInAMissingFolderOrOverAFolderIsACreateError)
{
    TempFolder dir;
    TCSVDocument doc;
    doc.PutCellAt(0, 0, "x");
    const std::string inMissing = dir.File("missing") + "/out.csv";
    EXPECT_EQ(ErrorMessage<io::EFCreateError>([&] { doc.WriteToFile(inMissing); }),
              "Unable to create file \"" + inMissing + "\"");
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));

    const std::string folder = dir.Path().string();
    EXPECT_EQ(ErrorMessage<io::EFCreateError>([&] { doc.WriteToFile(folder); }),
              "Unable to create file \"" + folder + "\"");
}

// The old content is compared after the error because a file that was truncated first and refused
// afterwards would raise the same message.
TEST(FileErrors, CreateNewRefusesAnExistingFile)
{
    TempFolder dir;
    const std::string name = dir.File("exists.csv");
    WriteWholeFile(name, "keep");
    EXPECT_EQ(ErrorMessage<io::EFCreateError>([&] { io::TFileStream::CreateNew(name, 0600); }),
              "Unable to create file \"" + name + "\"");
    EXPECT_EQ(ReadWholeFile(name), "keep");
}

// A table small enough to sit in the write buffer, and one with a cell too big for it,
// which goes straight to the file.
Table SmallTable()
{
    return {{"a", "b"}, {"c", "d"}};
}
// The first row puts "head," into the buffer before the oversized cell arrives, so the direct
// write also has to deal with bytes already waiting there.
Table LargeTable()
{
    return {{"head", std::string(kFileBuffer + 1000, 'x')}, {"tail", "end"}};
}

// The table is held as a function, so the large one is built when a test asks for it and not when
// the cases are registered.
struct ShortWriteCase {
    const char* name;
    Table (*table)();
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages in place of the struct's raw bytes.
void PrintTo(const ShortWriteCase& c, std::ostream* os) { *os << c.name; }

class ShortWrites : public ::testing::TestWithParam<ShortWriteCase> {};

// /dev/full can be opened like a file but answers writes with "no space left". The small table is
// only 10 bytes and stays buffered, so its failure comes when the save pushes the buffer out. The
// large one meets the error at its big cell. Both must end in the same message.
TEST_P(ShortWrites, OnAFullDeviceFailWithStreamWriteError)
{
    TCSVDocument doc;
    testing_support::Table table = GetParam().table();
    for (std::size_t r = 0; r < table.size(); ++r)
        for (std::size_t c = 0; c < table[r].size(); ++c)
            doc.PutCellAt(static_cast<int>(c), static_cast<int>(r), table[r][c]);
    const auto before = OpenDescriptorCount();
    EXPECT_EQ(ErrorMessage<io::EWriteError>([&] { doc.WriteToFile("/dev/full"); }),
              "Stream write error: No space left on device (/dev/full)");
    EXPECT_EQ(OpenDescriptorCount(), before); // closed on the failing path too
}

// The small table saves as "a,b\r\nc,d\r\n", 10 bytes, so the limit is 5 and exactly "a,b\r\n"
// must be left on disk. The partly written file is kept, not removed, after the failure.
TEST_P(ShortWrites, PastTheFileSizeLimitFailAndKeepWhatWasWritten)
{
    TCSVDocument doc;
    testing_support::Table table = GetParam().table();
    for (std::size_t r = 0; r < table.size(); ++r)
        for (std::size_t c = 0; c < table[r].size(); ++c)
            doc.PutCellAt(static_cast<int>(c), static_cast<int>(r), table[r][c]);
    // Saving to memory first gives the full set of bytes, from which both the limit and the
    // expected remainder are taken.
    io::TMemoryStream whole;
    doc.WriteToStream(whole);
    // Half fits: for the large table the limit is hit inside the cell that bypasses the buffer.
    const std::size_t limit = whole.Bytes().size() / 2;

    TempFolder dir;
    const std::string name = dir.File("limited.csv");
    std::string message;
    {
        // The limit is in force only inside this block, so it is gone before the file is read back
        // and compared. If it could not be set, the test stops here, as the save would have
        // nothing to fail against.
        FileSizeLimit guard(limit);
        ASSERT_TRUE(guard.Ok());
        message = ErrorMessage<io::EWriteError>([&] { doc.WriteToFile(name); });
    }
    EXPECT_EQ(message, "Stream write error: File too large (" + name + ")");
    const std::string onDisk = ReadWholeFile(name);
    EXPECT_EQ(onDisk.size(), limit);
    EXPECT_TRUE(onDisk == whole.Bytes().substr(0, limit)) << "the bytes before the failure differ";
}

// The block is 10 bytes larger than the buffer, so WriteBuffer itself must throw, without waiting
// for a flush. Exactly 1000 bytes reach the disk. Close must then succeed and add nothing, which
// shows that the refused part was not left pending.
TEST(FileErrors, AShortWriteOfABlockThatBypassesTheBufferFailsAtOnce)
{
    TempFolder dir;
    const std::string name = dir.File("direct.csv");
    const auto file = io::TFileStream::Create(name);
    const std::string block(kFileBuffer + 10, 'b');
    std::string message;
    {
        // The system takes part of the block, then refuses the rest.
        FileSizeLimit guard(1000);
        ASSERT_TRUE(guard.Ok());
        message = ErrorMessage<io::EWriteError>([&] { file->WriteBuffer(block); });
    }
    EXPECT_EQ(message, "Stream write error: File too large (" + name + ")");
    EXPECT_NO_THROW(file->Close());
    EXPECT_EQ(ReadWholeFile(name), std::string(1000, 'b'));
}

// Five bytes fit in the buffer, so WriteBuffer succeeds although the device takes nothing. Callers
// learn of such a failure only from Flush or Close, so a write that returns normally does not
// prove that the bytes are stored.
TEST(FileErrors, BufferedBytesFailOnlyWhenFlushed)
{
    const auto file = io::TFileStream::Create("/dev/full");
    EXPECT_NO_THROW(file->WriteBuffer("a,b\r\n"));
    EXPECT_EQ(ErrorMessage<io::EWriteError>([&] { file->Flush(); }),
              "Stream write error: No space left on device (/dev/full)");
    // The lost bytes are not retried: closing after the failure succeeds.
    EXPECT_NO_THROW(file->Close());
}

INSTANTIATE_TEST_SUITE_P(FileErrors, ShortWrites,
                         ::testing::Values(ShortWriteCase{"buffered", &SmallTable}, ShortWriteCase{"direct", &LargeTable}),
                         [](const ::testing::TestParamInfo<ShortWriteCase>& info) { return std::string(info.param.name); });

// The old file is longer than the new output, so any missing truncation would leave a tail of z's.
// Row 0 is padded with an empty cell to the width of row 1. The "\n" inside the quoted cell is
// saved as "\r\n", which is why the table read back differs from the one put in.
TEST(Files, WriteToFileTruncatesALongerFileAndReadsBack)
{
    TempFolder dir;
    const std::string name = dir.File("t.csv");
    WriteWholeFile(name, std::string(5000, 'z'));
    TCSVDocument doc;
    doc.PutCellAt(0, 0, "a b");
    doc.PutCellAt(1, 1, "c,\n");
    doc.WriteToFile(name);
    EXPECT_EQ(Visible(ReadWholeFile(name)), Visible("a b,\r\n,\"c,\r\n\"\r\n"));
    TCSVDocument back;
    back.ReadFromFile(name);
    EXPECT_EQ(TableOf(back), (Table{{"a b", ""}, {"", "c,\r\n"}}));
}

// Covers both directions: a document without rows still replaces the old content with nothing, and
// loading that empty file removes the cell put in just before.
TEST(Files, SavingNoRowsMakesAnEmptyFile)
{
    TempFolder dir;
    const std::string name = dir.File("empty.csv");
    WriteWholeFile(name, "old content");
    TCSVDocument doc;
    doc.WriteToFile(name);
    EXPECT_EQ(ReadWholeFile(name), "");
    doc.PutCellAt(0, 0, "x");
    doc.ReadFromFile(name);
    EXPECT_EQ(doc.RowTotal(), 0);
}

TEST(Files, ReadFromFileClosesTheFile)
{
    TempFolder dir;
    const std::string name = dir.File("c.csv");
    WriteWholeFile(name, "a,b\r\n");
    const auto before = OpenDescriptorCount();
    TCSVDocument doc;
    doc.ReadFromFile(name);
    EXPECT_EQ(OpenDescriptorCount(), before);
    EXPECT_EQ(TableOf(doc), (Table{{"a", "b"}}));
}

// The reader's buffer is filled at its first read and not at opening, so a row appended in between
// must be seen. A stream that fixed the file's length when it was opened would miss "c,d".
TEST(Files, AFileOpenForReadingCanStillBeWrittenByOthers)
{
    TempFolder dir;
    const std::string name = dir.File("shared.csv");
    WriteWholeFile(name, "a,b\r\n");
    const auto reader = io::TFileStream::OpenForReading(name);

    // Another writer appends while the reader holds the file, before the reader's first read.
    const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0) << "the open reader blocks writers";
    ASSERT_EQ(::write(fd, "c,d\r\n", 5), 5);
    ::close(fd);

    TCSVParser parser;
    EXPECT_EQ(ParseAll(parser, *reader),
              (std::vector<ParsedCell>{{0, 0, "a"}, {0, 1, "b"}, {1, 0, "c"}, {1, 1, "d"}}));

    // Replacing the whole file while the reader still holds it works as well.
    TCSVDocument other;
    other.PutCellAt(0, 0, "new");
    // The save truncates and rewrites the file under the open reader. Only the new content is
    // checked; the reader is not used again.
    other.WriteToFile(name);
    EXPECT_EQ(ReadWholeFile(name), "new\r\n");
}

// "skip me\n" is 8 bytes long, so origin 8 is the offset of the "a" that starts the first row.
TEST(Files, SetOriginMakesTheParserSkipAPrefix)
{
    TempFolder dir;
    const std::string name = dir.File("prefix.csv");
    WriteWholeFile(name, "skip me\na,b\r\n");
    const auto file = io::TFileStream::OpenForReading(name);
    file->SetOrigin(8);
    TCSVParser parser;
    EXPECT_EQ(ParseAll(parser, *file), (std::vector<ParsedCell>{{0, 0, "a"}, {0, 1, "b"}}));
    // Attaching it again rewinds to the origin, not to byte 0.
    EXPECT_EQ(ParseAll(parser, *file), (std::vector<ParsedCell>{{0, 0, "a"}, {0, 1, "b"}}));
}

// A file of two and a half buffers, read to its end through a progress.
class FileReadProgress : public ::testing::Test {
protected:
    // Runs before each test, by which time the member initialisers have already made the folder
    // and the name.
    void SetUp() override { WriteWholeFile(m_name, std::string(FileSize, 'x')); }

    // Reads byte by byte, as the parser does, until the end or a cancel; the bytes read.
    static std::size_t ReadAll(io::TStream& stream, std::size_t& count)
    {
        // The count goes into the caller's variable because a cancel leaves by exception, and a
        // returned value would then be lost. It is added to and never reset here, so callers zero
        // it before another pass.
        char c = 0;
        while (stream.ReadByte(c) == 1)
            ++count;
        return count;
    }

    // With a buffer of 262144 bytes this is 655360, so a full pass takes two full loads and one
    // half load.
    static constexpr std::size_t FileSize = 2 * kFileBuffer + kFileBuffer / 2;
    // Must stay declared before m_name, whose initialiser calls it; members are initialised in the
    // order of their declaration.
    TempFolder m_dir;
    std::string m_name = m_dir.File("big.csv");
};

// The three loads give three reports, with running totals of one buffer, two buffers and the whole
// size. The last load is short and reports the real total, not three buffers. The read that finds
// the end adds no report.
TEST_F(FileReadProgress, EachRefillReportsTheBytesReadOfTheFilesSize)
{
    quillon::testing::TRecordingProgress progress;
    const auto file = io::TFileStream::OpenForReading(m_name);
    file->SetReadProgress(progress);
    std::size_t count = 0;
    EXPECT_EQ(ReadAll(*file, count), FileSize);
    EXPECT_EQ(progress.Reports(), (quillon::testing::TReports{{kFileBuffer, FileSize}, {2 * kFileBuffer, FileSize}, {FileSize, FileSize}}));
    // Read again from the start, the count starts again too.
    file->SeekToStart();
    count = 0;
    ReadAll(*file, count);
    // Reports from both passes pile up in one list, so index 3 is the first report of the second
    // pass.
    EXPECT_EQ(progress.Reports()[3], (std::pair<std::uint64_t, std::uint64_t>{kFileBuffer, FileSize}));
}

// The recorder cancels at its second report, which comes when the second load is made. The count
// stays at one buffer, so none of that load's bytes are handed out once the cancel is raised.
TEST_F(FileReadProgress, ACancelAtARefillStopsTheReadingThere)
{
    quillon::testing::TRecordingProgress progress(2);
    const auto file = io::TFileStream::OpenForReading(m_name);
    file->SetReadProgress(progress);
    std::size_t count = 0;
    EXPECT_THROW(ReadAll(*file, count), io::ECancelled);
    EXPECT_EQ(count, kFileBuffer);
    EXPECT_EQ(progress.Reports().size(), 2U);
}

// Long cells would flood a failure message; show lengths and the last bytes instead.
std::string Summary(const std::vector<ParsedCell>& cells)
{
    std::string out;
    for (const auto& c : cells) {
        const std::string_view t = c.Text;
        // Cells of up to 12 bytes are shown whole. The size check also keeps the subtraction from
        // wrapping round for short cells, which would make substr throw.
        out += "(" + std::to_string(c.Row) + "," + std::to_string(c.Col) + ", " + std::to_string(t.size())
             + " bytes ending '" + Visible(t.substr(t.size() > 12 ? t.size() - 12 : 0)) + "') ";
    }
    return out;
}

// `k` is a multiple of the buffer size; the input is built so that the interesting bytes sit at
// offsets k-1 and k, the last byte of one buffer load and the first of the next.
struct BoundaryCase {
    // Input and expected cells are both functions of the same k, so one case serves for any buffer
    // load. Some inputs use k - 4 filler bytes, so k must be at least 4.
    const char* name;
    std::string (*input)(std::size_t k);
    std::vector<ParsedCell> (*expected)(std::size_t k);
};

std::string Xs(std::size_t n) { return std::string(n, 'x'); }
std::string Ys(std::size_t n) { return std::string(n, 'y'); }

// The filler length places the bytes that matter. In quoted_cell_spans_boundary, a,\" takes
// offsets 0 to 2 and the y's run from 3 to k-2. The comma then falls on k-1 and "yy" starts the
// next load. In lone_cr_last_in_buffer the parser can't tell whether the CR stands alone until it
// has the first byte of the next load.
const BoundaryCase kBoundaryCases[] = {
    {"crlf_split",
     [](std::size_t k) { return Xs(k - 1) + "\r\nb\r\n"; },
     [](std::size_t k) { return std::vector<ParsedCell>{{0, 0, Xs(k - 1)}, {1, 0, "b"}}; }},
    {"crlf_split_at_end_of_file",
     [](std::size_t k) { return Xs(k - 1) + "\r\n"; },
     [](std::size_t k) { return std::vector<ParsedCell>{{0, 0, Xs(k - 1)}}; }},
    {"file_ends_exactly_at_boundary",
     [](std::size_t k) { return Xs(k - 2) + "\r\n"; },
     [](std::size_t k) { return std::vector<ParsedCell>{{0, 0, Xs(k - 2)}}; }},
    {"lone_cr_last_in_buffer",
     [](std::size_t k) { return Xs(k - 1) + "\rb"; },
     [](std::size_t k) { return std::vector<ParsedCell>{{0, 0, Xs(k - 1)}, {1, 0, "b"}}; }},
    {"lf_cr_split_is_two_breaks",
     [](std::size_t k) { return Xs(k - 1) + "\n\rb"; },
     [](std::size_t k) { return std::vector<ParsedCell>{{0, 0, Xs(k - 1)}, {1, 0, ""}, {2, 0, "b"}}; }},
    {"separator_last_in_buffer",
     [](std::size_t k) { return Xs(k - 1) + ",b"; },
     [](std::size_t k) { return std::vector<ParsedCell>{{0, 0, Xs(k - 1)}, {0, 1, "b"}}; }},
    {"quoted_cell_spans_boundary",
     [](std::size_t k) { return "a,\"" + Ys(k - 4) + ",yy\"\r\nb"; },
     [](std::size_t k) { return std::vector<ParsedCell>{{0, 0, "a"}, {0, 1, Ys(k - 4) + ",yy"}, {1, 0, "b"}}; }},
    {"quoted_crlf_split",
     [](std::size_t k) { return "\"" + Ys(k - 2) + "\r\nz\",w"; },
     [](std::size_t k) { return std::vector<ParsedCell>{{0, 0, Ys(k - 2) + "\r\nz"}, {0, 1, "w"}}; }},
    {"quoted_doubled_quote_split",
     [](std::size_t k) { return "\"" + Ys(k - 2) + "\"\"z\",w"; },
     [](std::size_t k) { return std::vector<ParsedCell>{{0, 0, Ys(k - 2) + "\"z"}, {0, 1, "w"}}; }},
    {"closing_quote_last_in_buffer",
     [](std::size_t k) { return "\"" + Ys(k - 2) + "\",w"; },
     [](std::size_t k) { return std::vector<ParsedCell>{{0, 0, Ys(k - 2)}, {0, 1, "w"}}; }},
    {"opening_quote_last_in_buffer",
     [](std::size_t k) { return Xs(k - 2) + ",\"a,b\""; },
     [](std::size_t k) { return std::vector<ParsedCell>{{0, 0, Xs(k - 2)}, {0, 1, "a,b"}}; }},
};

void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

class FileBufferBoundary : public ::testing::TestWithParam<std::tuple<BoundaryCase, int>> {};

// Runs each input through the parser directly and then through a document load, and holds both
// against the same list of cells. The lists are compared with EXPECT_TRUE and a summary, since
// cells can be hundreds of kilobytes long.
TEST_P(FileBufferBoundary, ParserOverAFileSeesTheSameCellsAsOverMemory)
{
    const auto& [c, loads] = GetParam();
    const std::size_t k = kFileBuffer * static_cast<std::size_t>(loads);
    const std::string input = c.input(k);
    const std::vector<ParsedCell> expected = c.expected(k);

    TempFolder dir;
    const std::string name = dir.File("boundary.csv");
    WriteWholeFile(name, input);
    const auto file = io::TFileStream::OpenForReading(name);
    TCSVParser parser;
    const auto fromFile = ParseAll(parser, *file);
    EXPECT_TRUE(fromFile == expected) << "got      " << Summary(fromFile) << "\nexpected " << Summary(expected);

    // The document load over the same file agrees.
    TCSVDocument doc;
    // With even widths, short rows would be padded with empty cells that the parser never
    // reported. In quoted_cell_spans_boundary the second row has one cell against two in the
    // first, so the lists would differ.
    doc.SetEvenRowWidths(false);
    doc.ReadFromFile(name);
    std::vector<ParsedCell> fromDoc;
    // Walks row by row and left to right, the order in which the parser's cells are listed. CellAt
    // takes the column first, while ParsedCell holds the row first.
    for (int r = 0; r < doc.RowTotal(); ++r)
        for (int col = 0; col < doc.RowWidth(r); ++col)
            fromDoc.push_back({r, col, doc.CellAt(col, r)});
    EXPECT_TRUE(fromDoc == expected) << "got      " << Summary(fromDoc);
}

// Each case runs with the boundary after the first load and after the second, so a refill that
// works only once is caught.
INSTANTIATE_TEST_SUITE_P(
    Files, FileBufferBoundary, ::testing::Combine(::testing::ValuesIn(kBoundaryCases), ::testing::Values(1, 2)),
    [](const ::testing::TestParamInfo<std::tuple<BoundaryCase, int>>& info) {
        // GoogleTest needs unique test names, and the case name alone would occur twice.
        return std::string(std::get<0>(info.param).name) + "_at_load_" + std::to_string(std::get<1>(info.param));
    });

// Tables whose saved form ends or splits exactly around the write buffer's size.
struct WriteBoundaryCase {
    const char* name;
    Table table;
};

void PrintTo(const WriteBoundaryCase& c, std::ostream* os) { *os << c.name; }

class FileWriteBoundary : public ::testing::TestWithParam<WriteBoundaryCase> {};

// Fills `doc` with `table`, writes it to a file and to a memory stream, and expects the same
// bytes in both; returns the file's name in `dir`.
std::string ExpectFileAsMemoryStream(TCSVDocument& doc, const Table& table, const TempFolder& dir)
{
    // Expects a document without cells: the loop only puts cells in and clears nothing, so rows
    // left from earlier would be saved too.
    for (std::size_t r = 0; r < table.size(); ++r)
        for (std::size_t c = 0; c < table[r].size(); ++c)
            doc.PutCellAt(static_cast<int>(c), static_cast<int>(r), table[r][c]);
    io::TMemoryStream memory;
    doc.WriteToStream(memory);
    const std::string name = dir.File("w.csv");
    doc.WriteToFile(name);
    const std::string onDisk = ReadWholeFile(name);
    // The size is compared on its own so that a mismatch prints two numbers. The comparison of the
    // contents prints no bytes.
    EXPECT_EQ(onDisk.size(), memory.Bytes().size());
    EXPECT_TRUE(onDisk == memory.Bytes());
    return name;
}

TEST_P(FileWriteBoundary, FileHoldsExactlyWhatAMemoryStreamGets)
{
    TCSVDocument doc;
    const Table& table = GetParam().table;
    TempFolder dir;
    const std::string name = ExpectFileAsMemoryStream(doc, table, dir);

    // Reading back gives the same table because these tables have rows of equal width and use only
    // "\r\n" as a break inside cells. A ragged table or a lone "\n" would come back changed.
    TCSVDocument back;
    back.ReadFromFile(name);
    EXPECT_TRUE(TableOf(back) == table);
}

// Each row saves as 12 to 16 bytes, for example 0,"q""q",v with its line break is 12. Together
// they come to more than three buffers, so the buffer fills several times in the midst of small
// rows.
Table ManySmallRows()
{
    Table t;
    for (int i = 0; i < 60000; ++i)
        t.push_back({std::to_string(i), "q\"q", "v"});
    return t;
}

Table RandomAwkwardRows()
{
    // The fixed seed gives the same rows on every call and every run, so a failure can be
    // repeated.
    std::mt19937 rng(5);
    // The order matters: the first three pieces are plain text, and the numbers 3 and 12 in the
    // choice below must follow this list. Adding a piece without raising the 12 would leave the
    // last one unused.
    const char* pieces[] = {"a", "bcd", "0123456789abcdefghij", " ", "\t", ",", "\"", "\r\n", "\n", "\r", "é", "\xEF\xBB\xBF"};
    Table t;
    for (int row = 0; row < 20000; ++row) {
        std::vector<std::string> cells(1 + rng() % 8);
        for (std::string& cell : cells) {
            // A cell gets 0 to 3 pieces, so empty cells occur as well. One time in four a piece
            // comes from the whole list, otherwise from the plain ones, which keeps cells needing
            // no quotes common among the awkward ones.
            for (int piece = static_cast<int>(rng() % 4); piece > 0; --piece)
                cell += pieces[rng() % 4 == 0 ? rng() % 12 : rng() % 3];
        }
        t.push_back(std::move(cells));
    }
    return t;
}

// Rows of every awkward kind, ragged, so that rows written straight into the file's buffer
// meet every way a cell is quoted or converted and the buffer's end at many offsets.
TEST(FileWrite, AwkwardRaggedRowsGiveTheBytesAMemoryStreamGets)
{
    // Four documents in all, as the row terminator follows the width setting and is not varied by
    // itself. Only the bytes are compared, because padding and converted line breaks mean the
    // tables need not read back the same.
    for (const bool even : {true, false}) {
        for (const bool quoteSpaced : {true, false}) {
            TCSVDocument doc;
            doc.SetEvenRowWidths(even);
            doc.SetQuoteSpacedCells(quoteSpaced);
            doc.SetRowTerminator(even ? "\r\n" : "\n");
            const TempFolder dir;
            ExpectFileAsMemoryStream(doc, RandomAwkwardRows(), dir);
        }
    }
}

// The line break counts towards the size: kFileBuffer - 2 x's plus "\r\n" fill the buffer exactly,
// and one x more pushes just the "\n" past it. In the "pending" cases, "a," is already buffered
// when the big cell comes, so those two bytes must reach the file first.
INSTANTIATE_TEST_SUITE_P(
    Files, FileWriteBoundary,
    ::testing::Values(
        WriteBoundaryCase{"output_exactly_one_buffer", {{Xs(kFileBuffer - 2)}}},
        WriteBoundaryCase{"output_one_byte_short", {{Xs(kFileBuffer - 3)}}},
        WriteBoundaryCase{"output_one_byte_over", {{Xs(kFileBuffer - 1)}}},
        WriteBoundaryCase{"cell_of_exactly_one_buffer", {{Xs(kFileBuffer)}, {"b"}}},
        WriteBoundaryCase{"cell_over_one_buffer_after_pending_bytes", {{"a", Xs(kFileBuffer + 1)}, {"b", "c"}}},
        WriteBoundaryCase{"cell_of_one_buffer_after_pending_bytes", {{"a", Xs(kFileBuffer)}}},
        WriteBoundaryCase{"quoted_cell_over_two_buffers", {{"\"" + Ys(2 * kFileBuffer) + "\"\r\n"}}},
        WriteBoundaryCase{"many_small_rows", ManySmallRows()}),
    [](const ::testing::TestParamInfo<WriteBoundaryCase>& info) { return std::string(info.param.name); });

// The second write starts at position 2 of "XYcdef" with 7 bytes: four replace "cdef" and three
// extend the stream, giving 9 bytes. An empty write changes nothing.
TEST(MemoryStream, WritesOverwriteInsideAndAppendPastTheEnd)
{
    io::TMemoryStream s{"abcdef"};
    EXPECT_EQ(s.Position(), 0u);
    s.WriteBuffer("XY");
    EXPECT_EQ(s.Bytes(), "XYcdef");
    EXPECT_EQ(s.Position(), 2u);
    s.WriteBuffer("1234567");
    EXPECT_EQ(s.Bytes(), "XY1234567");
    EXPECT_EQ(s.Position(), 9u);
    s.WriteBuffer("");
    EXPECT_EQ(s.Bytes(), "XY1234567");
}

TEST(MemoryStream, ReadingFollowsThePositionAndEndsCleanly)
{
    // The s suffix is needed for the zero byte; a plain literal turned into a string would stop
    // before it. The stream must treat that byte as data, with only the return value of ReadByte
    // marking the end.
    io::TMemoryStream s{"ab\0c"s};
    char c = 0;
    std::string got;
    while (s.ReadByte(c) == 1)
        got.push_back(c);
    EXPECT_EQ(got, "ab\0c"s);
    EXPECT_EQ(s.Position(), 4u);
    EXPECT_EQ(s.ReadByte(c), 0);

    // A write after a partial read lands at the read position.
    s.SeekToStart();
    ASSERT_EQ(s.ReadByte(c), 1);
    // Reading and writing share one position. After the "a" is read it stands at 1, so "Z"
    // replaces "b", and the next read continues at 2 with the zero byte.
    s.WriteBuffer("Z");
    EXPECT_EQ(s.Bytes(), "aZ\0c"s);
    ASSERT_EQ(s.ReadByte(c), 1);
    EXPECT_EQ(c, '\0');

    s.Clear();
    EXPECT_EQ(s.Bytes(), "");
    EXPECT_EQ(s.ReadByte(c), 0);
}

} // namespace
} // namespace quillon::csv
