// Loading a file into the editor's table and saving it again, through LoadGridFromFile and
// SaveGridToFile, as Open and Save do: the 10 MB and the 100 MB files of bench/data.
//
//   BM_GridLoad       LoadGridFromFile into a TGridTable (the document's rows move into the
//                     table); mem_ratio is the table's memory by its own account over the
//                     file size, malloc_ratio what malloc holds for it.
//   BM_GridSave       SaveGridToFile of the loaded table to a temporary file (written next
//                     to its target and renamed over it when complete).
//   BM_GridLoadSave   both, one after the other, as `quillon --convert` does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

const char* const Files[] = {"rows-100k.csv", "rows-1m.csv"};

void ReportRate(benchmark::State& state, std::int64_t bytes)
{
    const auto total = static_cast<std::int64_t>(state.iterations()) * bytes;
    state.SetBytesProcessed(total);
    state.counters["MB/s"] = DecimalMegabytesRate(static_cast<double>(total));
}

void BM_GridLoad(benchmark::State& state)
{
    const std::string path = DataFile(Files[state.range(0)]);
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    double memRatio = 0;
    double mallocRatio = 0;
    for (auto _ : state) {
        ReleaseFreeMemory();
        const std::size_t before = MallocInUse();
        grid::TGridTable table;
        grid::LoadGridFromFile(table, path, ',');
        state.PauseTiming();
        memRatio = static_cast<double>(table.MemoryBytes()) / static_cast<double>(size);
        mallocRatio = static_cast<double>(MallocInUse() - before) / static_cast<double>(size);
        state.counters["rows"] = table.RowCount();
        state.ResumeTiming();
    }
    ReportRate(state, size);
    state.counters["mem_ratio"] = memRatio;
    state.counters["malloc_ratio"] = mallocRatio;
}

void BM_GridSave(benchmark::State& state)
{
    const std::string path = DataFile(Files[state.range(0)]);
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    grid::TGridTable table;
    grid::LoadGridFromFile(table, path, ',');
    const std::string out = TempFile("grid-save");
    for (auto _ : state)
        grid::SaveGridToFile(table, ',', out);
    ReportRate(state, FileSize(out));
    std::remove(out.c_str());
}

void BM_GridLoadSave(benchmark::State& state)
{
    const std::string path = DataFile(Files[state.range(0)]);
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    const std::string out = TempFile("grid-load-save");
    for (auto _ : state) {
        grid::TGridTable table;
        grid::LoadGridFromFile(table, path, ',');
        grid::SaveGridToFile(table, ',', out);
    }
    ReportRate(state, size);
    std::remove(out.c_str());
}

} // namespace

BENCHMARK(BM_GridLoad)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_GridSave)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_GridLoadSave)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

BENCHMARK_MAIN();
