// Fitting a column to its texts (a double click on its border) on the 100 MB file of
// bench/data (1,000,001 rows, 10 columns) in the grid on screen, offscreen, 1000 x 600:
//
//   BM_FitColumn/Top/COL     the first rows on screen: the first 10,000 rows are measured
//   BM_FitColumn/Bottom/COL  scrolled to the end: the first 10,000 and the rows on screen
//
// Columns 0 (ids), 3 (cities with accents) and 8 (comments, the widest texts).

#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "grid/files/GridFile.h"
#include "view/StringGrid.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

constexpr const char* BigFile = "rows-1m.csv";

// The big file's table in a grid on screen, loaded on first use; null, and the benchmark
// skipped, when the file is missing.
view::TStringGrid* SharedGrid(benchmark::State& state)
{
    StartApplication();
    static std::unique_ptr<view::TStringGrid> grid;
    const std::string path = DataFile(BigFile);
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return nullptr;
    if (!grid) {
        grid = std::make_unique<view::TStringGrid>();
        grid::LoadGridFromFile(grid->Table(), path, ',');
        grid->resize(1000, 600);
        grid->show();
        QApplication::processEvents();
    }
    return grid.get();
}

void BM_FitColumn(benchmark::State& state, bool atEnd)
{
    view::TStringGrid* grid = SharedGrid(state);
    if (grid == nullptr)
        return;
    const int col = static_cast<int>(state.range(0));
    if (atEnd)
        grid->scrollToBottom();
    else
        grid->scrollToTop();
    QApplication::processEvents();
    for (auto _ : state) {
        grid->SetColWidths(col, 20);
        grid->FitColumn(col);
        benchmark::DoNotOptimize(grid->ColWidths(col));
    }
    state.counters["width"] = grid->ColWidths(col);
    state.counters["rows"] = grid->Table().RowCount();
}

} // namespace

BENCHMARK_CAPTURE(BM_FitColumn, Top, false)->Arg(0)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FitColumn, Bottom, true)->Arg(0)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
