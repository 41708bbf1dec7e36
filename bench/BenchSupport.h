#pragma once

// Helpers shared by the benchmarks: where the data files are, and how much memory a
// document takes, both by its own account and as the allocator and the kernel see it.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "csv/CSVDocument.h"
#include "csv/CSVRow.h"
#include "csv/RowBlocks.h"

#ifndef QUILLON_BENCH_DATA_DIR
#define QUILLON_BENCH_DATA_DIR "bench/data"
#endif

namespace quillon::bench {

// The folder of the data files: $QUILLON_BENCH_DATA, else bench/data in the sources.
inline std::string DataDir()
{
    const char* dir = std::getenv("QUILLON_BENCH_DATA");
    return dir != nullptr && *dir != '\0' ? std::string(dir) : std::string(QUILLON_BENCH_DATA_DIR);
}

inline std::string DataFile(const std::string& name)
{
    return (std::filesystem::path(DataDir()) / name).string();
}

// A file too big for bench/data (bench/make-data --huge): in $QUILLON_HUGE_DATA, else the
// temporary folder.
inline std::string HugeDataFile(const std::string& name)
{
    const char* dir = std::getenv("QUILLON_HUGE_DATA");
    std::error_code error;
    const std::filesystem::path folder = dir != nullptr && *dir != '\0' ? std::filesystem::path(dir)
                                                                         : std::filesystem::temp_directory_path(error);
    return (folder / name).string();
}

// The big files by number: 0 rows-1m.csv (100 MB), 1 rows-10m.csv (1 GB, make-data --large),
// 2 rows-100m.csv (10 GB, make-data --huge, in $QUILLON_HUGE_DATA or the temporary folder).
inline std::string BigDataFile(int file)
{
    if (file == 0)
        return DataFile("rows-1m.csv");
    if (file == 1)
        return DataFile("rows-10m.csv");
    return HugeDataFile("rows-100m.csv");
}

// The size of the file, or -1 when it cannot be read.
inline std::int64_t FileSize(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

// Looks for a data file; when it is missing, marks the benchmark as skipped and says how to make it.
inline bool RequireDataFile(benchmark::State& state, const std::string& path, std::int64_t& size)
{
    size = FileSize(path);
    if (size > 0)
        return true;
    static std::string message;
    message = "missing " + path + " (run bench/make-data, or set QUILLON_BENCH_DATA)";
    state.SkipWithError(message.c_str());
    return false;
}

// A file for the benchmarks to write, in $TMPDIR (or /tmp), unique to this process.
inline std::string TempFile(const std::string& stem)
{
    std::error_code error;
    auto dir = std::filesystem::temp_directory_path(error);
    if (error)
        dir = "/tmp";
    return (dir / ("quillon-bench-" + stem + "-" + std::to_string(::getpid()) + ".csv")).string();
}

// The document's memory by its own account: the row array as allocated, plus the block
// each row holds on the heap.
inline std::size_t DocumentBytes(const csv::TCSVDocument& doc)
{
    return csv::RowsMemoryBytes(doc.Rows());
}

inline std::int64_t CellCount(const csv::TCSVDocument& doc)
{
    std::int64_t cells = 0;
    for (const csv::TCSVRow& row : doc.Rows())
        cells += row.Width();
    return cells;
}

// Bytes handed out by malloc and not yet freed, in all arenas and in mapped chunks; this
// includes the allocator's per-chunk overhead and rounding, which DocumentBytes leaves out.
inline std::size_t MallocInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
inline std::int64_t ProcStatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::strtoll(line.c_str() + length + 1, nullptr, 10) * 1024;
    }
    return -1;
}

// Sets the peak resident size (VmHWM) back to the current one; false when the kernel refuses.
inline bool ResetPeakRss()
{
    std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (file == nullptr)
        return false;
    const bool written = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && written;
}

// Gives freed memory back to the system, so that resident sizes measured next start from
// what is really in use: the heap's, and the free row chunks kept for reuse.
inline void ReleaseFreeMemory()
{
    csv::RowBlocks::ReleaseSpareChunks();
    ::malloc_trim(0);
}

// A rate in decimal megabytes a second (10^6 bytes), next to Google Benchmark's own
// bytes_per_second, which counts in binary units.
inline benchmark::Counter DecimalMegabytesRate(double bytes)
{
    return benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

} // namespace quillon::bench
