// The row order of the Sort command on the 100 MB file of bench/data (1,000,001 rows: the
// header line and 1,000,000 records, 10 columns), loaded once into a TGridTable. The header
// row stays out of the order, as the window sorts the rows below the fixed ones.
//
//   BM_SortedRowOrder/<column>/<direction>   SortedRowOrder of one column
//   BM_PlainStableSort/<column>/<direction>  std::stable_sort of row indices with
//                                            CompareTextAscii, for comparison
//   BM_SortKeys/<keys>                       SortedRowOrder by the Sort dialog's keys: a
//                                            column's numbers, its natural order, two and
//                                            three keys of mixed kinds
//
//   BM_CommandLineSort/<file>/<keys>        `quillon --convert FILE OUT.csv --header --sort
//                                            KEY ...` as main() runs it (RunConvert): the file
//                                            loaded as Open loads it, sorted, saved to $TMPDIR.
//                                            rows-1m is the 100 MB file, rows-10m the 1 GB one
//                                            (bench/make-data --large).
//
// Columns: first_name (1; short names, many alike), comment (8; words, many sharing their
// first eight bytes), id (0) and price (4), numbers compared as texts. `same` is 1 when
// both ways give the same order.
//
//   build/bench_sort --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <cstdio>
#include <initializer_list>

#include "BigTable.h"
#include "BenchSupport.h"
#include "app/CommandLine.h"
#include "app/Commands.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"
#include "grid/sort/RowSort.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

// The sort below the header row.
constexpr int FirstRow = 1;

std::vector<int> PlainStableSort(const csv::TRowList& rows, int col, bool ascending)
{
    std::vector<int> order(rows.size() - FirstRow);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int compared = grid::CompareTextAscii(rows[static_cast<std::size_t>(FirstRow + a)].TextView(col),
                                                    rows[static_cast<std::size_t>(FirstRow + b)].TextView(col));
        return ascending ? compared < 0 : compared > 0;
    });
    return order;
}

// The order each way gives, kept to compare them; the first benchmark of a column and
// direction to run leaves its order here.
std::map<std::pair<int, bool>, std::vector<int>>& Orders()
{
    static std::map<std::pair<int, bool>, std::vector<int>> orders;
    return orders;
}

template <typename Sort>
void RunSort(benchmark::State& state, int col, bool ascending, Sort&& sort)
{
    grid::TGridTable* table = BigTable(state);
    if (table == nullptr)
        return;
    std::vector<int> order;
    for (auto _ : state) {
        order = sort(*table->Rows().InMemory(), col, ascending);
        benchmark::DoNotOptimize(order.data());
    }
    std::vector<int>& kept = Orders()[{col, ascending}];
    if (kept.empty())
        kept = order;
    state.counters["same"] = kept == order ? 1 : 0;
    state.counters["rows"] = static_cast<double>(order.size());
}

void BM_SortedRowOrder(benchmark::State& state, int col, bool ascending)
{
    RunSort(state, col, ascending, [](const csv::TRowList& rows, int column, bool up) {
        return grid::SortedRowOrder(rows, FirstRow, column, up);
    });
}

void BM_PlainStableSort(benchmark::State& state, int col, bool ascending)
{
    RunSort(state, col, ascending, PlainStableSort);
}

void BM_SortKeys(benchmark::State& state, grid::TSortKeys keys)
{
    grid::TGridTable* table = BigTable(state);
    if (table == nullptr)
        return;
    std::vector<int> order;
    for (auto _ : state) {
        order = grid::SortedRowOrder(table->Rows(), FirstRow, keys);
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["rows"] = static_cast<double>(order.size());
}

void BM_CommandLineSort(benchmark::State& state, const char* file, std::vector<std::string> keys)
{
    const std::string path = DataFile(file);
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    const std::string out = TempFile("sorted");
    std::vector<std::string> arguments{"--convert", path, out, "--header"};
    for (const std::string& key : keys)
        arguments.insert(arguments.end(), {"--sort", key});
    const app::TCommandLine command = app::ParseCommandLine(arguments);
    for (auto _ : state)
        app::RunConvert(command, exports::THtmlLook());
    std::remove(out.c_str());
    state.SetBytesProcessed(state.iterations() * size);
}

void Sorts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(BM_SortedRowOrder, first_name/ascending, 1, true)->Apply(Sorts);
BENCHMARK_CAPTURE(BM_SortedRowOrder, first_name/descending, 1, false)->Apply(Sorts);
BENCHMARK_CAPTURE(BM_SortedRowOrder, comment/ascending, 8, true)->Apply(Sorts);
BENCHMARK_CAPTURE(BM_SortedRowOrder, comment/descending, 8, false)->Apply(Sorts);
BENCHMARK_CAPTURE(BM_SortedRowOrder, id/ascending, 0, true)->Apply(Sorts);
BENCHMARK_CAPTURE(BM_SortedRowOrder, price/ascending, 4, true)->Apply(Sorts);
BENCHMARK_CAPTURE(BM_SortedRowOrder, price/descending, 4, false)->Apply(Sorts);
BENCHMARK_CAPTURE(BM_PlainStableSort, first_name/ascending, 1, true)->Apply(Sorts);
BENCHMARK_CAPTURE(BM_PlainStableSort, comment/ascending, 8, true)->Apply(Sorts);
BENCHMARK_CAPTURE(BM_PlainStableSort, price/ascending, 4, true)->Apply(Sorts);

using grid::TSortKind;
constexpr int City = 3;
constexpr int Price = 4;
constexpr int Quantity = 5;
constexpr int Sku = 7;
constexpr int Status = 9;
BENCHMARK_CAPTURE(BM_SortKeys, price_number, grid::TSortKeys{{Price, true, TSortKind::Number}})->Apply(Sorts);
BENCHMARK_CAPTURE(BM_SortKeys, sku_natural, grid::TSortKeys{{Sku, true, TSortKind::Natural}})->Apply(Sorts);
BENCHMARK_CAPTURE(BM_SortKeys, city_text/price_number_descending,
                  grid::TSortKeys{{City, true, TSortKind::Text}, {Price, false, TSortKind::Number}})
    ->Apply(Sorts);
BENCHMARK_CAPTURE(BM_SortKeys, status_text/quantity_number,
                  grid::TSortKeys{{Status, true, TSortKind::Text}, {Quantity, true, TSortKind::Number}})
    ->Apply(Sorts);
BENCHMARK_CAPTURE(BM_SortKeys, status_text/city_natural/price_number,
                  grid::TSortKeys{{Status, true, TSortKind::Text}, {City, true, TSortKind::Natural},
                                  {Price, true, TSortKind::Number}})
    ->Apply(Sorts);

using Keys = std::vector<std::string>;
BENCHMARK_CAPTURE(BM_CommandLineSort, rows_1m/first_name, "rows-1m.csv", Keys{"first_name"})->Apply(Sorts);
BENCHMARK_CAPTURE(BM_CommandLineSort, rows_1m/price_number_descending, "rows-1m.csv", Keys{"5:number:desc"})->Apply(Sorts);
BENCHMARK_CAPTURE(BM_CommandLineSort, rows_1m/status/sku_natural, "rows-1m.csv", Keys{"status", "sku:natural"})->Apply(Sorts);
BENCHMARK_CAPTURE(BM_CommandLineSort, rows_10m/first_name, "rows-10m.csv", Keys{"first_name"})->Apply(Sorts)->Iterations(1);
BENCHMARK_CAPTURE(BM_CommandLineSort, rows_10m/price_number_descending, "rows-10m.csv", Keys{"5:number:desc"})
    ->Apply(Sorts)
    ->Iterations(1);

BENCHMARK_MAIN();
