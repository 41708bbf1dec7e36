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

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "BigTable.h"
#include "grid/CellFinder.h"
#include "grid/CellMatcher.h"
#include "grid/GridFile.h"
#include "grid/GridTable.h"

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

int main(int argc, char** argv)
{
    return quillon::bench::RunInEditorProcessSetup(argc, argv);
}
