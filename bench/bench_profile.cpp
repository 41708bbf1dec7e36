// The selection's summary and the column profile over the 100 MB file of bench/data
// (1,000,001 rows of 10 columns), as the window works them out: a cell walk a step of 16,384
// cells at a time, the table loaded once.
//
//   BM_SelectionSummary/AllCells      every cell of the table selected: 10,000,010 cells
//   BM_ColumnProfile/<column>         one column's profile: id (distinct whole numbers), city
//                                     (few texts), price (numbers with decimals), date, comment
//                                     (mostly different texts)
//   BM_ColumnProfileOnDisk/price      the price column of the same file left on disk, its rows
//                                     read a page at a time

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "BigTable.h"
#include "grid/files/GridFile.h"
#include "grid/files/TableOnDisk.h"
#include "grid/profile/CellWalk.h"
#include "grid/profile/ColumnProfile.h"
#include "grid/profile/SelectionSummary.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

constexpr std::uint64_t StepCells = 16384;

void Report(benchmark::State& state, double cells)
{
    state.counters["cells"] = cells;
    state.counters["Mcells_per_s"] = benchmark::Counter(cells / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SelectionSummary(benchmark::State& state)
{
    const grid::TGridTable* table = BigTable(state);
    if (table == nullptr)
        return;
    const grid::TCellRange all{0, 1, table->ColCount() - 1, table->RowCount() - 1};
    std::uint64_t numbers = 0;
    for (auto _ : state) {
        grid::TSelectionSummary summary(table->ColCount());
        grid::TCellWalk walk(*table, grid::AllRowsShown(), all);
        while (!walk.Step(StepCells, [&](int col, std::string_view cell) { summary.Add(col, cell); })) {
        }
        numbers = summary.Numbers().Count();
        benchmark::DoNotOptimize(numbers);
    }
    state.counters["numbers"] = static_cast<double>(numbers);
    Report(state, static_cast<double>(table->RowCount() - 1) * table->ColCount());
}

grid::TColumnProfileFigures Profile(const grid::TGridTable& table, int col)
{
    grid::TColumnProfile profile;
    grid::TCellWalk walk(table, grid::AllRowsShown(), {col, 1, col, table.RowCount() - 1});
    while (!walk.Step(StepCells, [&](int, std::string_view cell) { profile.Add(cell); })) {
    }
    return profile.Figures();
}

void BM_ColumnProfile(benchmark::State& state, int col)
{
    const grid::TGridTable* table = BigTable(state);
    if (table == nullptr)
        return;
    grid::TColumnProfileFigures figures;
    for (auto _ : state) {
        figures = Profile(*table, col);
        benchmark::DoNotOptimize(figures);
    }
    state.counters["distinct"] = static_cast<double>(figures.Distinct);
    Report(state, static_cast<double>(table->RowCount() - 1));
}

void BM_ColumnProfileOnDisk(benchmark::State& state, int col)
{
    std::int64_t size = 0;
    const std::string path = DataFile(BigFile);
    if (!RequireDataFile(state, path, size))
        return;
    grid::TGridTable table;
    {
        const grid::TLeaveOnDisk always(0);
        grid::OpenGridFile(table, path, ',', std::nullopt);
    }
    grid::TColumnProfileFigures figures;
    for (auto _ : state) {
        figures = Profile(table, col);
        benchmark::DoNotOptimize(figures);
    }
    state.counters["on_disk"] = table.Rows().OnFile() ? 1 : 0;
    state.SetBytesProcessed(state.iterations() * size);
    Report(state, static_cast<double>(table.RowCount() - 1));
}

} // namespace

BENCHMARK(BM_SelectionSummary)->Name("BM_SelectionSummary/AllCells")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColumnProfile, id, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColumnProfile, city, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColumnProfile, price, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColumnProfile, date, 6)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColumnProfile, comment, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColumnProfileOnDisk, price, 4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
