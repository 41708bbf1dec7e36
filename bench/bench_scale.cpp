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
//
// Every benchmark runs once per repetition; peak_ratio is measured from a reset peak in
// each. bench/make-data --large makes the two large files.
//
//   build/bench_scale --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "grid/search/CellFinder.h"
#include "grid/search/CellMatcher.h"
#include "grid/GridFile.h"
#include "grid/model/GridTable.h"
#include "grid/RowSort.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

const char* const Files[] = {"rows-1m.csv", "rows-10m.csv", "narrow-10m.csv"};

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
        for (const csv::TCSVRow& row : table->Rows())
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
    }
    return true;
}();

BENCHMARK_MAIN();
