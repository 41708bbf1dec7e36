// The editor's main work on tables of three sizes and shapes, one after the other in one
// run, so that their figures can be set side by side:
//
//   0  rows-1m.csv      100 MB, 1,000,000 rows of 10 columns
//   1  rows-10m.csv     1 GB, 10,000,000 rows of the same kind
//   2  narrow-10m.csv   20 MB, 10,000,000 one-character rows
//
//   BM_Open/<file>   LoadGridFromFile into a new table (the previous file's table is freed
//                    first). bytes_per_row is what the table adds to the resident size for
//                    each row beyond its text; peak_ratio is the peak resident size of the
//                    process over the file's size.
//   BM_Find/<file>/<sorted>   FindNextCell of a text that occurs nowhere, without matching
//                    case: every cell is read. <sorted> 1: after the sort, when the rows lie
//                    in another order than their blocks and every row is a wait on memory.
//   BM_Save/<file>/<sorted>   SaveGridToFile to a temporary file.
//   BM_Sort/<file>   the Sort command's work: SortedRowOrder of column 1 below the header,
//                    then PermuteRows.
//   BM_Index/<file>  the file left on disk: its first 50 rows as the command that opens it
//                    would show them, the file opened and indexed as far as its first block
//                    (first_screen_ms); TFileRowIndex finds where every row begins
//                    (index_bytes_per_row, peak_ratio as above), then the last 50 rows are
//                    read and split (last_screen_ms), and
//                    every row, 65,536 at a time (read_all_s: what a pass of find or save
//                    over the file costs before it looks at a cell), a find of a text that
//                    occurs nowhere as BM_Find's (find_miss_s); then the rows below the
//                    header are sorted by column 1 as the sort buttons sort them, in runs
//                    merged from temporary files (sort_s, sort_peak_ratio of the file).
//                    Files 0 to 2, and 3:
//   3  rows-100m.csv   10 GB, 100,000,000 rows like rows-1m.csv, in $QUILLON_HUGE_DATA
//                    (else the temporary folder), made by hand with bench/make-data --huge;
//                    only indexed, since the whole table would need some 17 GB.
//   BM_OnDisk/<file> the file opened by the editor's command and left on disk (open_s,
//                    peak_ratio, bytes_per_row held), then Ctrl+End's rows (last_screen_ms),
//                    a find of a miss (find_miss_s), a cell edited (edit_ms), a save
//                    (save_s) next to a copy of the file (copy_s), a sort by column 1
//                    (sort_s, sort_peak_ratio) and a save of the sorted table
//                    (sorted_save_s). Files 0 to 3.
//   BM_DuplicatesOnDisk/<file> the file left on disk, then Remove duplicate rows' search
//                    below the header (duplicates_s, duplicates found) and the peak resident
//                    size during it (peak_MB) next to what the opened table held before it
//                    (before_MB: mostly the row index). Files 1 and 3.
//
// Every benchmark runs once per repetition; peak_ratio is measured from a reset peak in
// each. bench/make-data --large makes the two large files.
//
//   build/bench_scale --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "grid/ondisk/RowStore.h"
#include "grid/search/CellFinder.h"
#include "grid/search/CellMatcher.h"
#include "grid/ondisk/RowStore.h"
#include "grid/search/CellFinder.h"
#include "csv/CSVParser.h"
#include "grid/DuplicateRows.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/sort/FileRowSort.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"
#include "grid/sort/RowSort.h"
#include "grid/files/TableOnDisk.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

const char* const Files[] = {"rows-1m.csv", "rows-10m.csv", "narrow-10m.csv", "rows-100m.csv"};
constexpr int HugeFile = 3;

std::string PathOf(int file)
{
    if (file != HugeFile)
        return DataFile(Files[file]);
    return HugeDataFile(Files[file]);
}

struct TLoaded {
    int File = -1;
    bool Sorted = false;
    std::unique_ptr<grid::TGridTable> Table;
};

TLoaded& Loaded()
{
    static TLoaded loaded;
    return loaded;
}

std::int64_t ResidentBytes()
{
    return ProcStatusBytes("VmRSS");
}

// Starts a peak measurement from what the process holds now.
void StartPeak()
{
    ReleaseFreeMemory();
    ResetPeakRss();
}

void ReportPeak(benchmark::State& state, std::int64_t fileSize)
{
    state.counters["peak_ratio"] = static_cast<double>(ProcStatusBytes("VmHWM")) / static_cast<double>(fileSize);
}

// Loads the file as the benchmark's work, or reuses the table the Open benchmark left.
grid::TGridTable* TableOf(benchmark::State& state, std::int64_t& size)
{
    const int file = static_cast<int>(state.range(0));
    if (!RequireDataFile(state, DataFile(Files[file]), size))
        return nullptr;
    TLoaded& loaded = Loaded();
    if (loaded.File != file) {
        loaded.Table.reset();
        loaded.Table = std::make_unique<grid::TGridTable>();
        grid::LoadGridFromFile(*loaded.Table, DataFile(Files[file]), ',');
        loaded.File = file;
        loaded.Sorted = false;
    }
    return loaded.Table.get();
}

// The Sort command's work on the table.
void SortRows(grid::TGridTable& table)
{
    const int col = table.ColCount() > 1 ? 1 : 0;
    std::vector<int> order = grid::SortedRowOrder(table.Rows(), 1, col, true);
    table.PermuteRows(1, std::move(order));
    Loaded().Sorted = true;
}

// The table for a benchmark of a sorted (`state.range(1)` 1) or an opened one.
grid::TGridTable* TableAsAsked(benchmark::State& state, std::int64_t& size)
{
    grid::TGridTable* table = TableOf(state, size);
    if (table != nullptr && state.range(1) == 1 && !Loaded().Sorted)
        SortRows(*table);
    if (table != nullptr && state.range(1) == 0 && Loaded().Sorted) {
        Loaded().File = -1;
        table = TableOf(state, size);
    }
    return table;
}

void BM_Open(benchmark::State& state)
{
    const int file = static_cast<int>(state.range(0));
    const std::string path = DataFile(Files[file]);
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    TLoaded& loaded = Loaded();
    for (auto _ : state) {
        state.PauseTiming();
        loaded.Table.reset();
        loaded.File = -1;
        StartPeak();
        const std::int64_t before = ResidentBytes();
        state.ResumeTiming();
        auto table = std::make_unique<grid::TGridTable>();
        grid::LoadGridFromFile(*table, path, ',');
        state.PauseTiming();
        ReportPeak(state, size);
        std::size_t text = 0;
        for (const csv::TCSVRow& row : table->Rows().Held())
            text += row.TextBytes();
        const double rows = table->RowCount();
        state.counters["rows"] = rows;
        state.counters["bytes_per_row"] = static_cast<double>(ResidentBytes() - before - static_cast<std::int64_t>(text)) / rows;
        loaded.Table = std::move(table);
        loaded.File = file;
        loaded.Sorted = false;
        state.ResumeTiming();
    }
    state.counters["MB/s"] = DecimalMegabytesRate(static_cast<double>(size) * static_cast<double>(state.iterations()));
}

void BM_Sort(benchmark::State& state)
{
    std::int64_t size = 0;
    grid::TGridTable* table = TableOf(state, size);
    if (table == nullptr)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        StartPeak();
        state.ResumeTiming();
        SortRows(*table);
        state.PauseTiming();
        ReportPeak(state, size);
        state.ResumeTiming();
    }
}

void BM_Find(benchmark::State& state)
{
    std::int64_t size = 0;
    grid::TGridTable* table = TableAsAsked(state, size);
    if (table == nullptr)
        return;
    const grid::TCellMatcher matcher("zqxjkv", false);
    for (auto _ : state) {
        const auto found = grid::FindNextCell(table->Rows(), table->ColCount(), matcher, 0, 0);
        benchmark::DoNotOptimize(found);
    }
}

void BM_Save(benchmark::State& state)
{
    std::int64_t size = 0;
    grid::TGridTable* table = TableAsAsked(state, size);
    if (table == nullptr)
        return;
    const std::string out = TempFile("scale-save");
    for (auto _ : state) {
        state.PauseTiming();
        StartPeak();
        state.ResumeTiming();
        grid::SaveGridToFile(*table, ',', out);
        state.PauseTiming();
        ReportPeak(state, size);
        state.ResumeTiming();
    }
    std::remove(out.c_str());
}

// Milliseconds to read and split rows first .. first + count - 1 through the index.
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The file of a benchmark that reads `state.range(0)` from disk, with the tables of the other
// benchmarks gone so that the peak is its own; false when the file is missing.
bool FileAlone(benchmark::State& state, std::string& path, std::int64_t& size)
{
    path = PathOf(static_cast<int>(state.range(0)));
    if (!RequireDataFile(state, path, size))
        return false;
    Loaded().Table.reset();
    Loaded().File = -1;
    return true;
}

double ScreenMilliseconds(const grid::TFileRowIndex& index, std::uint64_t first, std::uint64_t count)
{
    const auto start = std::chrono::steady_clock::now();
    std::size_t cells = 0;
    index.ReadRows(first, count, [&cells](std::uint64_t, const csv::TCSVRow& row) {
        cells += static_cast<std::size_t>(row.Width());
    });
    benchmark::DoNotOptimize(cells);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_Index(benchmark::State& state)
{
    std::string path;
    std::int64_t size = 0;
    if (!FileAlone(state, path, size))
        return;
    const csv::TCSVParser dialect;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const auto start = std::chrono::steady_clock::now();
            grid::TFileRowIndex firstBlock(path, dialect, 0, grid::TFileRowIndex::TScanLater{});
            firstBlock.ScanMore();
            ScreenMilliseconds(firstBlock, 0, std::min<std::uint64_t>(50, firstBlock.RowCount()));
            state.counters["first_screen_ms"] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        StartPeak();
        const std::int64_t before = ResidentBytes();
        state.ResumeTiming();
        const auto indexed = std::make_shared<grid::TFileRowIndex>(path, dialect, 0);
        const grid::TFileRowIndex& index = *indexed;
        state.PauseTiming();
        ReportPeak(state, size);
        const auto rows = static_cast<double>(index.RowCount());
        state.counters["rows"] = rows;
        state.counters["index_bytes_per_row"] = static_cast<double>(ResidentBytes() - before) / rows;
        const std::uint64_t screen = std::min<std::uint64_t>(50, index.RowCount());
        state.counters["last_screen_ms"] = ScreenMilliseconds(index, index.RowCount() - screen, screen);
        double all = 0;
        for (std::uint64_t first = 0; first < index.RowCount(); first += 65536)
            all += ScreenMilliseconds(index, first, std::min<std::uint64_t>(65536, index.RowCount() - first));
        state.counters["read_all_s"] = all / 1000;
        const auto findStart = std::chrono::steady_clock::now();
        const grid::TRowStore onFile(indexed, static_cast<int>(index.Widest()));
        const auto found = grid::FindNextCell(onFile, static_cast<int>(index.Widest()),
                                              grid::TCellMatcher("zqxjkv", false), 0, 0);
        benchmark::DoNotOptimize(found);
        state.counters["find_miss_s"] = SecondsSince(findStart);
        StartPeak();
        const auto sortStart = std::chrono::steady_clock::now();
        const std::vector<int> order = grid::SortedRowOrder(onFile, 1, 1, true);
        state.counters["sort_s"] = SecondsSince(sortStart);
        state.counters["sort_peak_ratio"] = static_cast<double>(ProcStatusBytes("VmHWM")) / static_cast<double>(size);
        benchmark::DoNotOptimize(order.data());
        state.ResumeTiming();
    }
    state.counters["MB/s"] = DecimalMegabytesRate(static_cast<double>(size) * static_cast<double>(state.iterations()));
}

// Reads every cell of the table's last 50 rows, as the grid shows them after Ctrl+End.
double LastScreenMilliseconds(const grid::TGridTable& table)
{
    const auto start = std::chrono::steady_clock::now();
    std::size_t bytes = 0;
    for (int row = std::max(table.RowCount() - 50, 0); row < table.RowCount(); ++row)
        for (int col = 0; col < table.ColCount(); ++col)
            bytes += table.Cells(col, row).size();
    benchmark::DoNotOptimize(bytes);
    return SecondsSince(start) * 1000;
}

// The file opened by the editor's own command and left on disk, then the commands a user
// reaches for: Ctrl+End, find a miss, edit a cell, save; sort by column 1 below the header,
// and save again, each row now read out of the file's order.
void BM_OnDisk(benchmark::State& state)
{
    std::string path;
    std::int64_t size = 0;
    if (!FileAlone(state, path, size))
        return;
    const grid::TLeaveOnDisk always(0);
    const std::string saved = path + ".saved.csv";
    for (auto _ : state) {
        StartPeak();
        const std::int64_t before = ResidentBytes();
        auto table = std::make_unique<grid::TGridTable>();
        auto start = std::chrono::steady_clock::now();
        grid::OpenGridFile(*table, path, ',', std::nullopt);
        state.counters["open_s"] = SecondsSince(start);
        ReportPeak(state, size);
        const auto rows = static_cast<double>(table->RowCount());
        state.counters["rows"] = rows;
        state.counters["bytes_per_row"] = static_cast<double>(ResidentBytes() - before) / rows;
        state.counters["last_screen_ms"] = LastScreenMilliseconds(*table);
        start = std::chrono::steady_clock::now();
        const auto found = grid::FindNextCell(table->Rows(), table->ColCount(), grid::TCellMatcher("zqxjkv", false), 0, 0);
        benchmark::DoNotOptimize(found);
        state.counters["find_miss_s"] = SecondsSince(start);
        start = std::chrono::steady_clock::now();
        table->SetCells(std::min(1, table->ColCount() - 1), table->RowCount() - 1, "edited");
        state.counters["edit_ms"] = SecondsSince(start) * 1000;
        start = std::chrono::steady_clock::now();
        grid::SaveGridToFile(*table, ',', saved);
        state.counters["save_s"] = SecondsSince(start);
        start = std::chrono::steady_clock::now();
        std::filesystem::copy_file(path, saved, std::filesystem::copy_options::overwrite_existing);
        state.counters["copy_s"] = SecondsSince(start);
        StartPeak();
        start = std::chrono::steady_clock::now();
        table->PermuteRows(1, grid::SortedRowOrder(table->Rows(), 1, 1, true));
        state.counters["sort_s"] = SecondsSince(start);
        state.counters["sort_peak_ratio"] = static_cast<double>(ProcStatusBytes("VmHWM")) / static_cast<double>(size);
        start = std::chrono::steady_clock::now();
        grid::SaveGridToFile(*table, ',', saved);
        state.counters["sorted_save_s"] = SecondsSince(start);
        std::filesystem::remove(saved);
    }
}

void BM_DuplicatesOnDisk(benchmark::State& state)
{
    std::string path;
    std::int64_t size = 0;
    if (!FileAlone(state, path, size))
        return;
    const grid::TLeaveOnDisk always(0);
    for (auto _ : state) {
        auto table = std::make_unique<grid::TGridTable>();
        grid::OpenGridFile(*table, path, ',', std::nullopt);
        StartPeak();
        state.counters["before_MB"] = static_cast<double>(ResidentBytes()) / 1e6;
        const auto start = std::chrono::steady_clock::now();
        const std::vector<int> duplicates = grid::DuplicateRows(*table, 1);
        state.counters["duplicates_s"] = SecondsSince(start);
        state.counters["duplicates"] = static_cast<double>(duplicates.size());
        state.counters["peak_MB"] = static_cast<double>(ProcStatusBytes("VmHWM")) / 1e6;
    }
}

void Once(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

// File by file: each file's table is loaded once, searched and saved as opened, sorted, and
// searched and saved again before the next file's table takes its place.
const bool FileByFile = [] {
    for (const int file : {0, 1, 2}) {
        benchmark::RegisterBenchmark("BM_Open", BM_Open)->Arg(file)->Apply(Once);
        benchmark::RegisterBenchmark("BM_Find", BM_Find)->Args({file, 0})->Apply(Once);
        benchmark::RegisterBenchmark("BM_Save", BM_Save)->Args({file, 0})->Apply(Once);
        benchmark::RegisterBenchmark("BM_Sort", BM_Sort)->Arg(file)->Apply(Once);
        benchmark::RegisterBenchmark("BM_Find", BM_Find)->Args({file, 1})->Apply(Once);
        benchmark::RegisterBenchmark("BM_Save", BM_Save)->Args({file, 1})->Apply(Once);
        benchmark::RegisterBenchmark("BM_Index", BM_Index)->Arg(file)->Apply(Once);
    }
    benchmark::RegisterBenchmark("BM_Index", BM_Index)->Arg(HugeFile)->Apply(Once);
    for (const int file : {0, 1, 2, HugeFile})
        benchmark::RegisterBenchmark("BM_OnDisk", BM_OnDisk)->Arg(file)->Apply(Once);
    for (const int file : {1, HugeFile})
        benchmark::RegisterBenchmark("BM_DuplicatesOnDisk", BM_DuplicatesOnDisk)->Arg(file)->Apply(Once);
    return true;
}();

BENCHMARK_MAIN();
