// A table left on disk at the edges of its buffers, with small ones set for the test: a file
// rewritten in place since it was indexed, rows read while the index still grows and the
// table widens, a walk slower than the threads that read ahead of it, and row starts past
// 4 GiB in a sparse file.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "csv/CSVParser.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/base/GridMessages.h"
#include "grid/ondisk/OnDiskBuffers.h"
#include "grid/model/GridTable.h"
#include "grid/ondisk/RowReadAhead.h"
#include "grid/ondisk/RowStore.h"
#include "tests/support/TestFiles.h"

namespace quillon::grid {
namespace {

using quillon::testing::ErrorMessage;
using quillon::testing::TempFolder;
using quillon::testing::WriteWholeFile;

using TRow = std::vector<std::string>;
using TRows = std::vector<TRow>;

TRow Texts(const csv::TCSVRow& row)
{
    TRow texts;
    for (int cell = 0; cell < row.Width(); ++cell)
        texts.push_back(row.TextAt(cell));
    return texts;
}

TRows IndexedRows(const TFileRowIndex& index, std::uint64_t first, std::uint64_t count)
{
    TRows rows;
    index.ReadRows(first, count, [&](std::uint64_t, const csv::TCSVRow& cells) { rows.push_back(Texts(cells)); });
    return rows;
}

TOnDiskBuffers Small(std::size_t scanBlock, std::size_t batchRows, std::uint64_t pageRows, std::size_t slotCount)
{
    TOnDiskBuffers sizes;
    sizes.ScanBlock = scanBlock;
    sizes.BatchRows = batchRows;
    sizes.BatchBytes = 1U << 20;
    sizes.WalkPageRows = pageRows;
    sizes.SlotsPerThread = slotCount;
    return sizes;
}

// Another program wrote other bytes over the file, as long as it was, after it was indexed:
// the first read sees it, not only a check of the file.
TEST(OnDiskEdges, AReadNoticesTheFileRewrittenInPlace)
{
    TempFolder dir;
    const std::string file = dir.File("in.csv");
    WriteWholeFile(file, "a,b\r\nc,d\r\ne,f\r\n");
    const TFileRowIndex index(file, csv::TCSVParser(), 0);
    WriteWholeFile(file, "x,y\r\nz,w\r\nv,u\r\n");
    const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 10, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
    EXPECT_EQ(ErrorMessage<EGridError>([&] { IndexedRows(index, 1, 2); }), GridMessages::FileChangedWhileRead(file));
}

// Where the wider row lies, and how many rows a page reads.
struct WidenCase {
    const char* name;
    std::size_t narrowRows; // before the wide row
    std::uint64_t pageRows;
};

void PrintTo(const WidenCase& c, std::ostream* os) { *os << c.name; }

class RowsReadWhileIndexing : public ::testing::TestWithParam<WidenCase> {};

// The screen reads rows while the index grows; a page read then may hold rows the index found
// but the table does not show yet, a wider one among them, cut to the table's width. Once
// the table widens, every row shows all its cells.
TEST_P(RowsReadWhileIndexing, KeepEveryCellOnceTheTableWidens)
{
    const WidenCase& c = GetParam();
    TRows expected;
    std::string bytes;
    for (std::size_t row = 0; row < c.narrowRows; ++row) {
        expected.push_back({"n" + std::to_string(row), "x"});
        bytes += expected.back()[0] + ",x\n";
    }
    expected.push_back({"w1", "w2", "w3", "w4"});
    bytes += "w1,w2,w3,w4\n";
    for (int row = 0; row < 5; ++row) {
        expected.push_back({"t" + std::to_string(row), "y"});
        bytes += expected.back()[0] + ",y\n";
    }
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), bytes);
    const TOnDiskBuffersFor sizes(Small(16, 1024, c.pageRows, 2));
    auto index = std::make_shared<TFileRowIndex>(dir.File("in.csv"), csv::TCSVParser(), 0, TFileRowIndex::TScanLater{});
    index->ScanMore();
    TGridTable table;
    const TTableContent previous = table.ShowRowsOnDisk(index, text::TTextFormat{text::TTextEncoding::Utf8()});
    const auto readShown = [&] {
        for (int row = 0; row < table.RowCount(); ++row)
            for (int col = 0; col < table.ColCount(); ++col) {
                const auto& want = expected[static_cast<std::size_t>(row)];
                ASSERT_EQ(table.Cells(col, row), static_cast<std::size_t>(col) < want.size() ? want[col] : "")
                    << "cell " << col << " of row " << row << " with " << index->RowCount() << " rows found";
            }
    };
    // The first rows are shown; the index finds the wider row before the table takes it; the
    // rows shown are read, a page of them reading on into the rows found since.
    while (index->RowCount() <= c.narrowRows)
        ASSERT_FALSE(index->ScanMore());
    ASSERT_EQ(index->Widest(), 4U);
    ASSERT_LT(table.RowCount(), static_cast<int>(c.narrowRows));
    readShown();
    table.ShowFoundRows();
    EXPECT_EQ(table.ColCount(), 4);
    readShown();
    while (!index->ScanMore())
        readShown();
    table.ShowFoundRows();
    ASSERT_EQ(table.RowCount(), static_cast<int>(expected.size()));
    readShown();
}

INSTANTIATE_TEST_SUITE_P(
    OnDiskEdges, RowsReadWhileIndexing,
    ::testing::Values(WidenCase{"WideRowInTheSecondBlock", 4, 512}, WidenCase{"WideRowFarOn", 40, 512},
                      WidenCase{"PagesOfSixtyFourRows", 40, 64}),
    [](const ::testing::TestParamInfo<WidenCase>& info) { return std::string(info.param.name); });

// The walk takes each batch only once the threads have read every batch they have room for:
// the slots are used again and again, and no batch is written over while the walk holds it.
TEST(OnDiskEdges, AReadAheadFasterThanItsWalkGivesEveryRowOnceInOrder)
{
    TempFolder dir;
    TRows expected;
    std::string bytes;
    for (int row = 0; row < 100; ++row) {
        expected.push_back({"r" + std::to_string(row), std::string(static_cast<std::size_t>(row % 7), 'z')});
        bytes += expected.back()[0] + "," + expected.back()[1] + "\n";
    }
    WriteWholeFile(dir.File("in.csv"), bytes);
    constexpr std::size_t BatchRows = 3;
    constexpr unsigned Threads = 3;
    const TOnDiskBuffersFor sizes(Small(64, BatchRows, 512, 1));
    const auto index = std::make_shared<TFileRowIndex>(dir.File("in.csv"), csv::TCSVParser(), 0);
    const TRowStore store(index, 2);
    const std::size_t batches = (expected.size() + BatchRows - 1) / BatchRows;
    const std::size_t slotCount = Threads + 1; // one a thread, and the one the walk holds

    std::mutex mutex;
    std::condition_variable read;
    std::size_t filled = 0;
    std::size_t done = 0;      // batches the walk is done with: all it took but the one it holds
    std::size_t mostAhead = 0; // batches read beyond those the walk is done with
    // On a thread of its own: a batch written over before the walk took it is never given,
    // and the walk would wait for it forever.
    auto walk = std::async(std::launch::async, [&] {
        TRowReadAhead ahead(store, 0, Threads, [&](TRowReadAhead::TBatch&) {
            const std::lock_guard lock(mutex);
            ++filled;
            mostAhead = std::max(mostAhead, filled - done);
            read.notify_all();
        });
        TRows walked;
        std::size_t nextBegin = 0;
        for (std::size_t taken = 0;; ++taken) {
            {
                const std::lock_guard lock(mutex);
                done = taken;
            }
            const TRowReadAhead::TBatch* batch = ahead.Next();
            if (batch == nullptr)
                break;
            {
                std::unique_lock lock(mutex);
                read.wait(lock, [&] { return filled >= std::min(batches, taken + slotCount); });
            }
            EXPECT_EQ(batch->Begin, nextBegin);
            nextBegin = batch->End;
            for (std::size_t row = 0; row < batch->FileRowCount; ++row)
                walked.push_back(Texts(batch->FileRows[row]));
        }
        return walked;
    });
    if (walk.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the walk waits for a batch that never comes";
        std::fflush(stdout);
        std::_Exit(1);
    }
    EXPECT_EQ(walk.get(), expected);
    EXPECT_EQ(filled, batches);
    EXPECT_EQ(mostAhead, slotCount);
}

// A file in memory's file system where there is one: reading holes there costs no disk
// reads, and 4 GiB of them read in a fraction of a second rather than in seconds.
struct TSparseFile {
    TSparseFile()
    {
        std::string pattern = (std::filesystem::is_directory("/dev/shm") ? std::string("/dev/shm/") : ::testing::TempDir())
                              + "quillon_sparse_XXXXXX";
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            throw std::runtime_error("mkostemp failed for " + pattern);
        ::close(fd);
        Path = pattern;
    }
    ~TSparseFile() { ::unlink(Path.c_str()); }
    TSparseFile(const TSparseFile&) = delete;
    TSparseFile& operator=(const TSparseFile&) = delete;
    std::string Path;
};

// Starts of rows past 4 GiB keep their high bits: a sparse file just past 4 GiB, whose holes read
// as NUL bytes, each an unread row of one long cell between the rows written.
TEST(OnDiskEdges, RowsPastFourGibibytesReadThroughTheIndex)
{
    const TSparseFile sparse;
    const std::string& file = sparse.Path;
    constexpr std::uint64_t FourGiB = std::uint64_t(1) << 32;
    constexpr std::uint64_t End = FourGiB + 4096;
    const auto put = [&](int fd, std::uint64_t at, const std::string& text) {
        ASSERT_EQ(::pwrite(fd, text.data(), text.size(), static_cast<off_t>(at)), static_cast<ssize_t>(text.size()));
    };
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(End)), 0);
        put(fd, 0, "first,row\n");                // row 0; row 1 is the hole up to the next line break
        put(fd, FourGiB - 5, "\nx,y\nz\n");       // row 2 ends at 4 GiB, row 3 starts there
        put(fd, End - 11, "\nlast,one\n");       // row 4 is the second hole
        put(fd, End - 1, "\n");                  // the file ends in an empty line: row 6
        ::close(fd);
    }
    const TFileRowIndex index(file, csv::TCSVParser(), 0);
    ASSERT_EQ(index.RowCount(), 7U);
    const std::vector<std::uint64_t> starts{0, 10, FourGiB - 4, FourGiB, FourGiB + 2, End - 10, End - 1, End};
    for (std::uint64_t row = 0; row <= index.RowCount(); ++row)
        EXPECT_EQ(index.RowStart(row), starts[row]) << "row " << row;
    EXPECT_EQ(IndexedRows(index, 0, 1), (TRows{{"first", "row"}}));
    EXPECT_EQ(IndexedRows(index, 2, 2), (TRows{{"x", "y"}, {"z"}}));
    EXPECT_EQ(IndexedRows(index, 5, 2), (TRows{{"last", "one"}, {""}}));
}

} // namespace
} // namespace quillon::grid
