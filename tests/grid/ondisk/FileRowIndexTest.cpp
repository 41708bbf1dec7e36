// A file's rows left on disk: every row, and every span of rows, read through the index is
// the row the editor's load makes of the whole file, for every shape of file and dialect; a
// file changed, cut short or replaced after it was indexed is reported, never read as if it
// were the one indexed.

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "io/Cancelled.h"
#include "csv/CSVParser.h"
#include "io/FileStream.h"
#include "csv/RowReader.h"
#include "io/StreamErrors.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/base/GridMessages.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TestFiles.h"

namespace quillon::grid {
namespace {

using quillon::testing::ErrorMessage;
using quillon::testing::TempFolder;
using quillon::testing::TRecordingProgress;
using quillon::testing::Visible;
using quillon::testing::WriteWholeFile;

using TRows = std::vector<std::vector<std::string>>;

std::vector<std::string> Texts(const csv::TCSVRow& row)
{
    std::vector<std::string> texts;
    for (int cell = 0; cell < row.Width(); ++cell)
        texts.push_back(row.TextAt(cell));
    return texts;
}

// The rows as the load reads the whole file (from `origin`, past a byte-order mark).
TRows LoadedRows(const std::string& file, const csv::TCSVHandler& dialect, std::uint64_t origin = 0)
{
    const std::unique_ptr<io::TFileStream> stream = io::TFileStream::OpenForReading(file);
    stream->SetOrigin(origin);
    stream->SeekToStart();
    csv::TCSVParser parser;
    parser.TakeSettings(dialect);
    parser.OpenInput(*stream);
    csv::TRowReader reader(parser, 1U << 20);
    TRows rows;
    while (const csv::TCSVRow* row = reader.Next())
        rows.push_back(Texts(*row));
    return rows;
}

TRows IndexedRows(const TFileRowIndex& index, std::uint64_t first, std::uint64_t count)
{
    TRows rows;
    index.ReadRows(first, count, [&](std::uint64_t row, const csv::TCSVRow& cells) {
        EXPECT_EQ(row, first + rows.size());
        rows.push_back(Texts(cells));
    });
    return rows;
}

// A file written, read as the load reads it and indexed.
struct TIndexedFile {
    TIndexedFile(const std::string& bytes, const csv::TCSVHandler& dialect)
        : Loaded((WriteWholeFile(Dir.File("in.csv"), bytes), LoadedRows(Dir.File("in.csv"), dialect))),
          Index(Dir.File("in.csv"), dialect, 0)
    {
    }
    TempFolder Dir;
    TRows Loaded;
    TFileRowIndex Index;
};

std::string RandomFile(std::mt19937& engine)
{
    static const char* const Pieces[] = {"a", "b c", ",", ";", "\"", "\"\"", " ", "\r", "\n", "\r\n", "\xC3\xBC"};
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(Pieces)) - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::string bytes;
    for (int n = length(engine); n > 0; --n)
        bytes += Pieces[piece(engine)];
    return bytes;
}

struct TDialectCase {
    const char* Name;
    char Separator;
    bool Trim;
    bool KeepCellLineBreaks;
};

class FileRowIndexRows : public ::testing::TestWithParam<TDialectCase> {};

// Every row alone, every span from every row, and the whole file at once.
TEST_P(FileRowIndexRows, AreTheLoadsRowsAloneAndInSpans)
{
    csv::TCSVParser dialect;
    dialect.SetSeparatorChar(GetParam().Separator);
    dialect.SetTrimCellSpaces(GetParam().Trim);
    dialect.SetKeepCellLineBreaks(GetParam().KeepCellLineBreaks);
    std::mt19937 engine(5);
    TempFolder dir;
    const std::string file = dir.File("in.csv");
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = RandomFile(engine);
        WriteWholeFile(file, bytes);
        const TRows loaded = LoadedRows(file, dialect);
        const TFileRowIndex index(file, dialect, 0);
        ASSERT_EQ(index.RowCount(), loaded.size()) << Visible(bytes);
        std::size_t widest = 0;
        for (const auto& row : loaded)
            widest = std::max(widest, row.size());
        ASSERT_EQ(index.Widest(), widest) << Visible(bytes);
        ASSERT_EQ(IndexedRows(index, 0, loaded.size()), loaded) << Visible(bytes);
        for (std::uint64_t first = 0; first < loaded.size(); ++first) {
            const std::uint64_t count = std::uniform_int_distribution<std::uint64_t>(1, loaded.size() - first)(engine);
            const TRows expected(loaded.begin() + static_cast<std::ptrdiff_t>(first),
                                 loaded.begin() + static_cast<std::ptrdiff_t>(first + count));
            ASSERT_EQ(IndexedRows(index, first, 1), TRows{loaded[first]}) << Visible(bytes) << " row " << first;
            ASSERT_EQ(IndexedRows(index, first, count), expected) << Visible(bytes) << " rows " << first << "+" << count;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grid, FileRowIndexRows,
    ::testing::Values(TDialectCase{"Comma", ',', false, false}, TDialectCase{"SemicolonTrimmed", ';', true, false},
                      TDialectCase{"CommaKeepingCellLineBreaks", ',', false, true}),
    [](const ::testing::TestParamInfo<TDialectCase>& info) { return std::string(info.param.Name); });

// A read whose `take` reads other rows (the screen painted while a walk reports), and
// threads that read at once, each with its reader, all get the load's rows.
TEST(FileRowIndex, ReadsInsideAReadAndOnSeveralThreadsAtOnce)
{
    std::mt19937 engine(11);
    std::string bytes;
    while (bytes.size() < 200000)
        bytes += RandomFile(engine) + "\r\n";
    const TIndexedFile file(bytes, csv::TCSVParser());
    const TRows& loaded = file.Loaded;
    const TFileRowIndex& index = file.Index;
    ASSERT_EQ(index.RowCount(), loaded.size());

    TRows outer;
    index.ReadRows(0, loaded.size(), [&](std::uint64_t row, const csv::TCSVRow& cells) {
        const std::uint64_t other = (row * 7919) % loaded.size();
        ASSERT_EQ(IndexedRows(index, other, 1), TRows{loaded[other]});
        outer.push_back(Texts(cells));
    });
    EXPECT_EQ(outer, loaded);

    std::vector<int> mismatches(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        threads.emplace_back([&, t] {
            TFileRowIndex::TReader reader(index);
            std::mt19937 picks(static_cast<unsigned>(t));
            for (int read = 0; read < 2000; ++read) {
                const std::uint64_t first = picks() % loaded.size();
                const std::uint64_t count = 1 + picks() % std::min<std::uint64_t>(40, loaded.size() - first);
                std::uint64_t expected = first;
                index.ReadRows(reader, first, count, [&](std::uint64_t row, const csv::TCSVRow& cells) {
                    if (row != expected++ || Texts(cells) != loaded[row])
                        ++mismatches[t];
                });
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

// A file larger than one block of the indexing pass, rows crossing the blocks' borders.
TEST(FileRowIndex, RowsAcrossTheReadBlocks)
{
    std::string bytes;
    for (int row = 0; bytes.size() < 9 * 1024 * 1024; ++row)
        bytes += std::to_string(row) + ",\"two\r\nlines\"," + std::string(static_cast<std::size_t>(row % 97), 'x') + "\r\n";
    const TIndexedFile file(bytes, csv::TCSVParser());
    const TRows& loaded = file.Loaded;
    const TFileRowIndex& index = file.Index;
    ASSERT_EQ(index.RowCount(), loaded.size());
    EXPECT_EQ(IndexedRows(index, 0, loaded.size()), loaded);
    EXPECT_LE(index.MemoryBytes(), loaded.size() * sizeof(std::uint32_t) * 11 / 10 + 8192);
}

// Indexed a block at a time, the rows found so far can be read before the rest of the file is
// indexed: the first screen does not wait for the whole file.
TEST(FileRowIndex, RowsFoundSoFarCanBeReadWhileTheIndexGrows)
{
    std::string bytes;
    for (int row = 0; bytes.size() < 10 * 1024 * 1024; ++row)
        bytes += std::to_string(row) + ",\"a\r\nb\"," + std::string(static_cast<std::size_t>(row % 89), 'y') + "\r\n";
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), bytes);
    const csv::TCSVParser dialect;
    const TRows loaded = LoadedRows(dir.File("in.csv"), dialect);
    TFileRowIndex index(dir.File("in.csv"), dialect, 0, TFileRowIndex::TScanLater{});
    EXPECT_EQ(index.RowCount(), 0U);
    std::uint64_t before = 0;
    int steps = 0;
    while (!index.ScanMore()) {
        ++steps;
        ASSERT_GT(index.RowCount(), before);
        ASSERT_LT(index.RowCount(), loaded.size());
        const TRows soFar(loaded.begin(), loaded.begin() + static_cast<std::ptrdiff_t>(index.RowCount()));
        ASSERT_EQ(IndexedRows(index, 0, index.RowCount()), soFar) << "after step " << steps;
        EXPECT_EQ(index.ScannedBytes(), static_cast<std::uint64_t>(steps) * 4 * 1024 * 1024);
        before = index.RowCount();
    }
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(index.Complete());
    EXPECT_EQ(index.ScannedBytes(), index.FileBytes());
    EXPECT_EQ(IndexedRows(index, 0, index.RowCount()), loaded);
    EXPECT_TRUE(index.ScanMore());
}

TEST(FileRowIndex, StartsPastAByteOrderMark)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "\xEF\xBB\xBF" "a,b\r\n\r\nc\r\n");
    const TFileRowIndex index(dir.File("in.csv"), csv::TCSVParser(), 3);
    EXPECT_EQ(IndexedRows(index, 0, index.RowCount()), (TRows{{"a", "b"}, {""}, {"c"}}));
    EXPECT_EQ(index.RowStart(0), 3U);
}

// Another program cuts the file short, writes into it, or saves a new one under its name.
// A file written to or cut short in place fails the check (which reads make a few times a
// second), and one cut short fails any read past its end at once; one saved anew under its
// name leaves the indexed one readable, and fails the check of the name.
// How another program changed the file, and what the index says of it: cut short (from the
// first row that no longer ends within it, counted from 1 as the row numbers are), replaced
// under its name, or changed in place.
struct ChangeCase {
    const char* name;
    void (*change)(const std::string& file);
    // What CheckUnchanged says ("" for nothing), and what CheckNameUnchanged says.
    std::string (*unchanged)(const std::string& file);
    std::string (*nameUnchanged)(const std::string& file);
    std::uint64_t firstLost = 0; // for a cut
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

const std::string ThreeRows = "a,b\r\nc,d\r\ne,f\r\n";

std::string Nothing(const std::string&) { return ""; }
std::string Changed(const std::string& file) { return GridMessages::FileChangedWhileRead(file); }
std::string Replaced(const std::string& file) { return GridMessages::FileReplaced(file); }
template <std::uint64_t Row>
std::string CutFrom(const std::string& file) { return GridMessages::FileCutShort(file, Row); }

// Same size, other bytes, a later time of change.
void RewriteInPlace(const std::string& file)
{
    WriteWholeFile(file, "x,y\r\nz,w\r\nv,u\r\n");
    const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 10, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
}

class ChangedFile : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedFile, IsReportedAsWhatHappened)
{
    const ChangeCase& c = GetParam();
    TempFolder dir;
    const std::string file = dir.File("in.csv");
    WriteWholeFile(file, ThreeRows);
    const TFileRowIndex index(file, csv::TCSVParser(), 0);
    ASSERT_EQ(IndexedRows(index, 2, 1), (TRows{{"e", "f"}}));
    index.CheckNameUnchanged();
    c.change(file);

    EXPECT_EQ(ErrorMessage<EGridError>([&] { index.CheckUnchanged(); }), c.unchanged(file));
    EXPECT_EQ(ErrorMessage<EGridError>([&] { index.CheckNameUnchanged(); }), c.nameUnchanged(file));
    if (c.unchanged == &Nothing) {
        // The file indexed is still open, and reads as it did.
        EXPECT_EQ(IndexedRows(index, 0, 3), (TRows{{"a", "b"}, {"c", "d"}, {"e", "f"}}));
        return;
    }
    // A change in place is seen by the reads once a check is due; a cut, by the first read past it.
    if (c.unchanged == &Changed)
        return;
    EXPECT_EQ(ErrorMessage<EGridError>([&] { IndexedRows(index, 0, 3); }), c.unchanged(file));
    try {
        index.CheckUnchanged();
        ADD_FAILURE() << "no cut reported";
    } catch (const EFileCutShort& cut) {
        EXPECT_EQ(cut.FirstLostRow(), c.firstLost);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grid, ChangedFile,
    ::testing::Values(
        ChangeCase{"CutInsideARow", [](const std::string& f) { std::filesystem::resize_file(f, 7); }, &CutFrom<1>,
                   &CutFrom<1>, 1},
        ChangeCase{"CutAtTheEndOfARow", [](const std::string& f) { std::filesystem::resize_file(f, 10); }, &CutFrom<2>,
                   &CutFrom<2>, 2},
        ChangeCase{"LastLineBreakCut", [](const std::string& f) { std::filesystem::resize_file(f, 14); }, &CutFrom<2>,
                   &CutFrom<2>, 2},
        ChangeCase{"Emptied", [](const std::string& f) { std::filesystem::resize_file(f, 0); }, &CutFrom<0>,
                   &CutFrom<0>, 0},
        ChangeCase{"CutAndWrittenAgain", [](const std::string& f) { WriteWholeFile(f, "a,b\r\nc,d\r\n"); },
                   &CutFrom<2>, &CutFrom<2>, 2},
        ChangeCase{"GrownInPlace", [](const std::string& f) { WriteWholeFile(f, ThreeRows + "g\r\n"); }, &Changed,
                   &Changed},
        ChangeCase{"RewrittenInPlace", &RewriteInPlace, &Changed, &Changed},
        ChangeCase{"ReplacedUnderItsName",
                   [](const std::string& f) {
                       WriteWholeFile(f + ".new", "x,y\r\n");
                       std::filesystem::rename(f + ".new", f);
                   },
                   &Nothing, &Replaced},
        ChangeCase{"RemovedAndMadeAgain",
                   [](const std::string& f) {
                       std::filesystem::remove(f);
                       WriteWholeFile(f, ThreeRows);
                   },
                   &Nothing, &Replaced}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// A save of the table put under the name is no change.
TEST(FileRowIndex, ItsOwnSaveUnderTheNameIsNoReplacement)
{
    TempFolder dir;
    const std::string file = dir.File("in.csv");
    WriteWholeFile(file, ThreeRows);
    const TFileRowIndex index(file, csv::TCSVParser(), 0);
    WriteWholeFile(file + ".new", "x,y\r\n");
    std::filesystem::rename(file + ".new", file);
    index.NameTakenBySave();
    index.CheckNameUnchanged();
}

// Once the cut is taken, the rows before it read on and those after it fail as lost; a
// further change is reported again.
TEST(FileRowIndex, ACutTakenLeavesTheRowsBeforeItReadable)
{
    TempFolder dir;
    const std::string file = dir.File("in.csv");
    WriteWholeFile(file, ThreeRows);
    const TFileRowIndex index(file, csv::TCSVParser(), 0);
    index.TakeCut(); // nothing to take yet
    EXPECT_EQ(index.ReadableRows(), 3u);
    std::filesystem::resize_file(file, 12);
    index.TakeCut();
    EXPECT_EQ(index.ReadableRows(), 2u);
    index.CheckUnchanged();
    index.CheckNameUnchanged();
    EXPECT_EQ(IndexedRows(index, 0, 2), (TRows{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(ErrorMessage<EFileCutShort>([&] { IndexedRows(index, 1, 2); }), GridMessages::FileCutShort(file, 2));
    EXPECT_EQ(GridMessages::FileCutShort(file, 2),
              "The file \"" + file + "\" was cut short by another program: rows from 3 on can no longer be read.");
    WriteWholeFile(file, "a,b\r\nc,d\r\ne,f\r\ng,h\r\n");
    EXPECT_EQ(ErrorMessage<EGridError>([&] { index.CheckUnchanged(); }), GridMessages::FileChangedWhileRead(file));
}

TEST(FileRowIndex, TheMessagesSayWhatHappened)
{
    EXPECT_EQ(GridMessages::FileReplaced("/d/t.csv"), "The file \"/d/t.csv\" was replaced by another program.");
    EXPECT_EQ(GridMessages::FileChangedWhileRead("/d/t.csv"), "The file \"/d/t.csv\" changed while it was being read.");
    EXPECT_EQ(GridMessages::FileCutShort("/d/t.csv", 899),
              "The file \"/d/t.csv\" was cut short by another program: rows from 900 on can no longer be read.");
}

TEST(FileRowIndex, AMissingFileAndACancelAreReported)
{
    TempFolder dir;
    EXPECT_EQ(ErrorMessage<io::EStreamError>([&] { TFileRowIndex(dir.File("none.csv"), csv::TCSVParser(), 0); }),
              io::EFOpenError(dir.File("none.csv")).what());
    WriteWholeFile(dir.File("in.csv"), std::string(6 * 1024 * 1024, 'x'));
    TRecordingProgress cancelling(2);
    EXPECT_THROW(TFileRowIndex(dir.File("in.csv"), csv::TCSVParser(), 0, cancelling), io::ECancelled);
}

} // namespace
} // namespace quillon::grid
