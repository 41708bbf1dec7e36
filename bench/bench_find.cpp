// Finding a text that occurs nowhere in the 100 MB file of bench/data (1,000,001 rows of 10
// columns, about 10 % of the cells with accented letters), loaded once into the editor's
// table: FindNextCell from the first cell reads every cell of the table.
//
//   BM_FindNowhere/MatchCase          "ZZZZ", bytes as they are
//   BM_FindNowhere/IgnoreCase         "ZZZZ", folded
//   BM_FindNowhere/IgnoreCaseCommon   "eszz", folded: a common first letter, and an "s", which
//                                     the long s folds to, so cells holding one are looked for
//   BM_FindNowhere/AccentMatchCase    "ÉZZZ", bytes as they are
//   BM_FindNowhere/AccentIgnoreCase   "ÉZZZ", folded: cells with "é" or "É" are candidates
//
// Each iteration makes the matcher and searches, as Find Next does.
//
//   BM_ReplaceAll/<matchCase>         Replace all of "SKU-0" by "ART-0", a text in about 100,000
//                                     cells (one SKU in ten), over the whole table, as one step;
//                                     each iteration's step is undone outside the timing.
//
//   BM_Filter/<case>                  Sets the row filter as the filter bar does and counts the
//                                     rows it shows; the filter is taken off outside the timing.
//                                     Paid: "paid" in any column (one row in twelve passes);
//                                     Nowhere: "zzzz", so every cell of every row is read;
//                                     Accent: "ZÜRICH", folded to find "Zürich";
//                                     StatusColumn: "paid" in the last column only.
//
//   BM_CommandLineFind/<file>/<text>  `quillon --find TEXT FILE` as main() runs it (RunFind),
//                                     its lines written to /dev/null: the file read once, a row
//                                     at a time, not loaded. rows-1m is the 100 MB file,
//                                     rows-10m the 1 GB one (bench/make-data --large). Nowhere:
//                                     "ZZZZ"; Paid: "paid", case ignored (one row in twelve).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <fstream>

#include "BigTable.h"
#include "BenchSupport.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "grid/search/CellFinder.h"
#include "grid/search/CellMatcher.h"
#include "grid/search/CellReplacer.h"
#include "grid/changes/ChangeStep.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"
#include "grid/search/RowFilter.h"
#include "view/RowFilterModel.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

void BM_FindNowhere(benchmark::State& state, const char* needle, bool matchCase)
{
    const grid::TGridTable* table = BigTable(state);
    if (table == nullptr)
        return;
    std::optional<grid::TCellPosition> found;
    for (auto _ : state) {
        const grid::TCellMatcher matcher(needle, matchCase);
        found = grid::FindNextCell(table->Rows(), table->ColCount(), matcher, 0, 0);
        benchmark::DoNotOptimize(found);
    }
    if (found) {
        static std::string message;
        message = "the needle occurs at column " + std::to_string(found->Col) + ", row " + std::to_string(found->Row);
        state.SkipWithError(message.c_str());
        return;
    }
    const double cells = static_cast<double>(table->RowCount()) * table->ColCount();
    state.counters["cells"] = cells;
    state.counters["Mcells_per_s"] = benchmark::Counter(cells / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Keeps the steps a Replace all makes, so that each can be undone.
class TKeptSteps : public grid::IChangeRecorder {
public:
    void StepStarting() override {}
    void StepFinished(std::unique_ptr<grid::TChangeStep> step) override { Last = std::move(step); }
    void TableReplaced() override { Last.reset(); }
    std::unique_ptr<grid::TChangeStep> Last;
};

void BM_ReplaceAll(benchmark::State& state)
{
    grid::TGridTable* table = BigTable(state);
    if (table == nullptr)
        return;
    TKeptSteps steps;
    table->SetRecorder(&steps);
    const bool matchCase = state.range(0) != 0;
    int replacements = 0;
    for (auto _ : state) {
        {
            const grid::TChangeStepScope step(*table, "Replace all");
            replacements = grid::ReplaceAll(*table, grid::TCellReplacer("SKU-0", "ART-0", matchCase, false),
                                            {0, 0, table->ColCount() - 1, table->RowCount() - 1});
        }
        state.PauseTiming();
        steps.Last->Undo(*table);
        state.ResumeTiming();
    }
    table->SetRecorder(nullptr);
    state.counters["replacements"] = replacements;
}

void BM_Filter(benchmark::State& state, const char* text, int col)
{
    grid::TGridTable* table = BigTable(state);
    if (table == nullptr)
        return;
    view::TRowFilterModel filter(*table);
    int shown = 0;
    for (auto _ : state) {
        filter.SetRowFilter(grid::TRowFilter {text, col});
        shown = filter.ShownRowCount();
        state.PauseTiming();
        filter.SetRowFilter(std::nullopt);
        state.ResumeTiming();
    }
    state.counters["shown_rows"] = shown;
}

void BM_CommandLineFind(benchmark::State& state, const char* file, const char* text)
{
    const std::string path = DataFile(file);
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    const app::TCommandLine command = app::ParseCommandLine({"--find", text, path});
    std::ofstream out("/dev/null");
    bool found = false;
    for (auto _ : state)
        found = app::RunFind(command, out).Found;
    state.counters["found"] = found ? 1 : 0;
    state.SetBytesProcessed(state.iterations() * size);
}

void Searches(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(BM_FindNowhere, MatchCase, "ZZZZ", true)->Apply(Searches);
BENCHMARK_CAPTURE(BM_FindNowhere, IgnoreCase, "ZZZZ", false)->Apply(Searches);
BENCHMARK_CAPTURE(BM_FindNowhere, IgnoreCaseCommon, "eszz", false)->Apply(Searches);
BENCHMARK_CAPTURE(BM_FindNowhere, AccentMatchCase, "\xC3\x89ZZZ", true)->Apply(Searches);
BENCHMARK_CAPTURE(BM_FindNowhere, AccentIgnoreCase, "\xC3\x89ZZZ", false)->Apply(Searches);
BENCHMARK_CAPTURE(BM_FindNowhere, AccentsOnlyIgnoreCase, "\xC3\x89\xC3\x91", false)->Apply(Searches);

BENCHMARK_CAPTURE(BM_Filter, Paid, "paid", -1)->Apply(Searches);
BENCHMARK_CAPTURE(BM_Filter, Nowhere, "zzzz", -1)->Apply(Searches);
BENCHMARK_CAPTURE(BM_Filter, Accent, "Z\xC3\x9CRICH", -1)->Apply(Searches);
BENCHMARK_CAPTURE(BM_Filter, StatusColumn, "paid", 9)->Apply(Searches);

BENCHMARK_CAPTURE(BM_CommandLineFind, rows_1m/Nowhere, "rows-1m.csv", "ZZZZ")->Apply(Searches);
BENCHMARK_CAPTURE(BM_CommandLineFind, rows_1m/Paid, "rows-1m.csv", "paid")->Apply(Searches);
BENCHMARK_CAPTURE(BM_CommandLineFind, rows_10m/Nowhere, "rows-10m.csv", "ZZZZ")->Apply(Searches)->Iterations(1);
BENCHMARK_CAPTURE(BM_CommandLineFind, rows_10m/Paid, "rows-10m.csv", "paid")->Apply(Searches)->Iterations(1);

BENCHMARK(BM_ReplaceAll)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
