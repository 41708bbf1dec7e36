// Loading a CSV file into a TCSVDocument: the 10 MB and the 100 MB files of bench/data.
//
// Three ways of loading, each timed in CPU time (user and system: page faults and read()
// count, other programs on the machine do not; sys_share is the system part):
//   BM_ReadFromFileFreshProcess  ReadFromFile in a child process started for each load, as
//                                when the editor opens a file: a new heap, every page of
//                                the document touched for the first time;
//   BM_ReadFromFile              ReadFromFile again and again in this process, which reuses
//                                the memory given back by the documents before;
//   BM_ReadFromMemoryStream      the same bytes from a TMemoryStream: the parsing and the
//                                building of the rows without the file system; once with
//                                the plain runs scanned byte by byte (/bytewise) for
//                                comparison with the vector scan the machine has;
//   BM_ParseLongCells            a 50 MB text made here of rows of five 2 KB cells of
//                                words, no quotes: the parse where the runs are long,
//                                both ways of scanning.
//
// Besides the speed, they report the document's memory as a ratio to the file size:
//   mem_ratio       the document's own account: sizeof(TCSVRow) * capacity of the row
//                   array, plus the heap block of every row (TCSVRow::HeapBytes);
// and, measured in the child process of the fresh-process benchmark:
//   malloc_ratio    what malloc has handed out and not taken back once the document is
//                   loaded (chunk headers and rounding included), by mallinfo2;
//   rss_ratio       growth of the resident size (VmRSS) with the document loaded;
//   peak_rss_ratio  growth of the peak resident size (VmHWM) during the load, transient
//                   copies (the row array while it grows, the read buffer) included.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "csv/ByteScan.h"
#include "csv/CSVDocument.h"
#include "io/MemoryStream.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

void ReportSizes(benchmark::State& state, std::int64_t fileSize, std::int64_t rows, std::int64_t cells)
{
    const auto iterations = static_cast<std::int64_t>(state.iterations());
    state.SetBytesProcessed(iterations * fileSize);
    state.SetItemsProcessed(iterations * rows);
    state.counters["MB/s"] = DecimalMegabytesRate(static_cast<double>(iterations * fileSize));
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["cells"] = static_cast<double>(cells);
}

// User and system CPU time of this process so far, in seconds.
struct TCpuTimes {
    double User = 0;
    double System = 0;
    [[nodiscard]] double Total() const { return User + System; }
};

TCpuTimes ProcessCpuTimes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return {static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6,
            static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6};
}

// The share of the CPU time spent in the kernel: page faults for new memory, read().
void ReportSystemShare(benchmark::State& state, double userSeconds, double systemSeconds)
{
    if (userSeconds + systemSeconds > 0)
        state.counters["sys_share"] = systemSeconds / (userSeconds + systemSeconds);
}

// What the child of the fresh-process benchmark sends back.
struct TChildLoad {
    bool Loaded = false;
    double UserSeconds = 0;
    double SystemSeconds = 0;
    double WallSeconds = 0;
    std::int64_t Rows = 0;
    std::int64_t Cells = 0;
    std::int64_t OwnAccount = 0;
    std::int64_t MallocGrowth = -1;
    std::int64_t RssGrowth = -1;
    std::int64_t PeakGrowth = -1;
};

// Runs in the child: loads the file once, measures, and leaves without freeing anything.
[[noreturn]] void LoadInChild(const std::string& path, int resultFd)
{
    TChildLoad result;
    try {
        const std::size_t mallocBefore = MallocInUse();
        const std::int64_t rssBefore = ProcStatusBytes("VmRSS");
        const bool peakReset = ResetPeakRss();
        csv::TCSVDocument* doc = new csv::TCSVDocument;
        const TCpuTimes cpuStart = ProcessCpuTimes();
        const auto wallStart = std::chrono::steady_clock::now();

        doc->ReadFromFile(path);

        result.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const TCpuTimes cpuEnd = ProcessCpuTimes();
        result.UserSeconds = cpuEnd.User - cpuStart.User;
        result.SystemSeconds = cpuEnd.System - cpuStart.System;
        const std::int64_t rssAfter = ProcStatusBytes("VmRSS");
        const std::int64_t peak = ProcStatusBytes("VmHWM");
        result.MallocGrowth = static_cast<std::int64_t>(MallocInUse()) - static_cast<std::int64_t>(mallocBefore);
        if (rssBefore >= 0 && rssAfter >= 0)
            result.RssGrowth = rssAfter - rssBefore;
        if (peakReset && rssBefore >= 0 && peak >= 0)
            result.PeakGrowth = peak - rssBefore;
        result.Rows = doc->RowTotal();
        result.Cells = CellCount(*doc);
        result.OwnAccount = static_cast<std::int64_t>(DocumentBytes(*doc));
        result.Loaded = true;
    } catch (...) {
        result.Loaded = false;
    }
    const ssize_t written = ::write(resultFd, &result, sizeof result);
    ::_exit(written == static_cast<ssize_t>(sizeof result) ? 0 : 1);
}

bool LoadInFreshProcess(const std::string& path, TChildLoad& result)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    std::fflush(nullptr); // nothing buffered may be written twice
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        LoadInChild(path, fds[1]);
    }
    ::close(fds[1]);
    ssize_t got;
    do {
        got = ::read(fds[0], &result, sizeof result);
    } while (got < 0 && errno == EINTR);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return got == static_cast<ssize_t>(sizeof result) && result.Loaded && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

void BM_ReadFromFileFreshProcess(benchmark::State& state, const char* fileName)
{
    const std::string path = DataFile(fileName);
    std::int64_t fileSize = 0;
    if (!RequireDataFile(state, path, fileSize))
        return;
    // The children start from this process's heap: give its free memory back first.
    ReleaseFreeMemory();

    TChildLoad last;
    double wallTotal = 0;
    double userTotal = 0;
    double systemTotal = 0;
    for (auto _ : state) {
        if (!LoadInFreshProcess(path, last)) {
            state.SkipWithError("the child process failed to load the file");
            return;
        }
        state.SetIterationTime(last.UserSeconds + last.SystemSeconds);
        wallTotal += last.WallSeconds;
        userTotal += last.UserSeconds;
        systemTotal += last.SystemSeconds;
    }

    ReportSizes(state, fileSize, last.Rows, last.Cells);
    const double size = static_cast<double>(fileSize);
    state.counters["wall_MB/s"] = wallTotal > 0 ? static_cast<double>(state.iterations()) * size / 1e6 / wallTotal : 0;
    ReportSystemShare(state, userTotal, systemTotal);
    state.counters["mem_ratio"] = static_cast<double>(last.OwnAccount) / size;
    if (last.MallocGrowth >= 0)
        state.counters["malloc_ratio"] = static_cast<double>(last.MallocGrowth) / size;
    if (last.RssGrowth >= 0)
        state.counters["rss_ratio"] = static_cast<double>(last.RssGrowth) / size;
    if (last.PeakGrowth >= 0)
        state.counters["peak_rss_ratio"] = static_cast<double>(last.PeakGrowth) / size;
}

void BM_ReadFromFile(benchmark::State& state, const char* fileName)
{
    const std::string path = DataFile(fileName);
    std::int64_t fileSize = 0;
    if (!RequireDataFile(state, path, fileSize))
        return;

    std::int64_t rows = 0;
    std::int64_t cells = 0;
    std::size_t ownAccount = 0;
    TCpuTimes spent;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<csv::TCSVDocument>();
        const TCpuTimes start = ProcessCpuTimes();
        state.ResumeTiming();

        doc->ReadFromFile(path);

        state.PauseTiming();
        const TCpuTimes end = ProcessCpuTimes();
        spent.User += end.User - start.User;
        spent.System += end.System - start.System;
        rows = doc->RowTotal();
        cells = CellCount(*doc);
        ownAccount = DocumentBytes(*doc);
        doc.reset(); // freeing the rows is not part of the load
        state.ResumeTiming();
    }
    ReportSizes(state, fileSize, rows, cells);
    state.counters["mem_ratio"] = static_cast<double>(ownAccount) / static_cast<double>(fileSize);
    ReportSystemShare(state, spent.User, spent.System);
}

// Reads a document from the bytes in memory once per iteration; freeing it is not timed.
void ReadRepeatedly(benchmark::State& state, std::string bytes)
{
    const auto size = static_cast<std::int64_t>(bytes.size());
    io::TMemoryStream stream(std::move(bytes));
    std::int64_t rows = 0;
    std::int64_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<csv::TCSVDocument>();
        state.ResumeTiming();

        doc->ReadFromStream(stream);

        state.PauseTiming();
        rows = doc->RowTotal();
        cells = CellCount(*doc);
        doc.reset();
        state.ResumeTiming();
    }
    ReportSizes(state, size, rows, cells);
}

// Scans the plain runs the given way while alive.
class TScanWay {
public:
    explicit TScanWay(csv::TByteScan scan) : m_before(csv::UseByteScan(scan)) {}
    ~TScanWay() { csv::UseByteScan(m_before); }
    TScanWay(const TScanWay&) = delete;
    TScanWay& operator=(const TScanWay&) = delete;

private:
    csv::TByteScan m_before;
};

void BM_ReadFromMemoryStream(benchmark::State& state, const char* fileName, csv::TByteScan scan)
{
    const TScanWay way(scan);
    const std::string path = DataFile(fileName);
    std::int64_t fileSize = 0;
    if (!RequireDataFile(state, path, fileSize))
        return;
    std::string bytes;
    {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    ReadRepeatedly(state, std::move(bytes));
}

void BM_ParseLongCells(benchmark::State& state, csv::TByteScan scan)
{
    const TScanWay way(scan);
    constexpr int Rows = 5000;
    constexpr int Cols = 5;
    constexpr std::size_t CellSize = 2048;
    std::string text;
    text.reserve(static_cast<std::size_t>(Rows) * Cols * (CellSize + 1) + Rows);
    std::uint32_t seed = 7;
    for (int row = 0; row < Rows; ++row) {
        for (int col = 0; col < Cols; ++col) {
            if (col > 0)
                text += ',';
            const std::size_t end = text.size() + CellSize;
            while (text.size() < end) {
                seed = seed * 1664525u + 1013904223u;
                text += (seed >> 28) < 3 ? ' ' : static_cast<char>('a' + (seed >> 24) % 26);
            }
        }
        text += "\r\n";
    }
    ReadRepeatedly(state, std::move(text));
}

} // namespace

// The fresh-process loads run first, while this process holds little memory.
BENCHMARK_CAPTURE(BM_ReadFromFileFreshProcess, rows_100k, "rows-100k.csv")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);
BENCHMARK_CAPTURE(BM_ReadFromFileFreshProcess, rows_1m, "rows-1m.csv")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);
BENCHMARK_CAPTURE(BM_ReadFromFile, rows_100k, "rows-100k.csv")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_ReadFromFile, rows_1m, "rows-1m.csv")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_ReadFromMemoryStream, rows_100k, "rows-100k.csv", csv::ChosenByteScan())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_ReadFromMemoryStream, rows_1m, "rows-1m.csv", csv::ChosenByteScan())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_ReadFromMemoryStream, rows_1m_bytewise, "rows-1m.csv", csv::TByteScan::Bytewise)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_ParseLongCells, vector, csv::ChosenByteScan())->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_ParseLongCells, bytewise, csv::TByteScan::Bytewise)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
