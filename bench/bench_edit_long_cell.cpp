// Opening the cell editor (F2) on one huge cell in the grid on screen, offscreen, until the
// editor is painted, then closing it (Escape, nothing stored):
//
//   BM_EditLongCell/one_line/MB     MB megabytes of text on a single line
//   BM_EditLongCell/short_lines/MB  the same in lines of 80 characters (7 MB: the most lines
//                                   the grid opens without asking first; 20 MB: past that)
//
// Reports the wall time of the open and, measured across the first open, the growth of the
// peak resident size as a ratio to the cell's size (`peak_rss_ratio`).

#include <benchmark/benchmark.h>

#include <string>

#include <QApplication>
#include <QKeyEvent>

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "view/StringGrid.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

void Press(QWidget* target, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::processEvents();
}

void BM_EditLongCell(benchmark::State& state, bool shortLines)
{
    StartApplication();
    const auto bytes = static_cast<std::size_t>(state.range(0)) << 20;
    std::string cell(bytes, 'x');
    for (std::size_t at = 7; at < bytes; at += 8)
        cell[at] = ' ';
    if (shortLines)
        for (std::size_t at = 80; at + 1 < bytes; at += 82)
            cell.replace(at, 2, "\r\n");

    view::TStringGrid grid;
    grid.Table().SetColCount(3);
    grid.Table().SetRowCount(20);
    grid.Table().SetCells(1, 1, cell);
    grid.resize(1000, 600);
    grid.show();
    grid.SetCurrentRow(1);
    grid.SetCurrentCol(1);
    grid.setFocus();
    QApplication::processEvents();

    ReleaseFreeMemory();
    const bool peakReset = ResetPeakRss();
    const std::int64_t before = ProcStatusBytes("VmRSS");
    std::int64_t peak = -1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Press(&grid, Qt::Key_F2);
        grid.viewport()->repaint();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (peak < 0)
            peak = ProcStatusBytes("VmHWM");
        if (!grid.IsEditing())
            state.SkipWithError("the editor did not open");
        Press(QApplication::focusWidget(), Qt::Key_Escape);
    }
    if (peakReset && before > 0 && peak > 0)
        state.counters["peak_rss_ratio"] = static_cast<double>(peak - before) / static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

} // namespace

BENCHMARK_CAPTURE(BM_EditLongCell, one_line, false)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_EditLongCell, short_lines, true)->Arg(7)->Arg(20)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
