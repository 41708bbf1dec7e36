// Opening a file in the editor's window, as the command line's FILE opens it, with the real
// progress dialog, and the time until the grid first paints rows of it:
//
//   BM_OpenWindow/<file>/<on disk>   first_screen_s from the command to the grid's first
//                    paint with the file's rows in it; open_s until the command returns (the
//                    whole file loaded, or indexed when left on disk); peak_ratio the
//                    process's peak resident size over the file's size. <on disk> 1 leaves
//                    the file on disk whatever its size, 0 takes the editor's own choice (a
//                    quarter of the machine's memory).
//
//   0  rows-1m.csv    100 MB, 1,000,000 rows      1  rows-10m.csv   1 GB (make-data --large)
//   2  rows-100m.csv  10 GB, in $QUILLON_HUGE_DATA, else the temporary folder (--huge)
//
// Offscreen unless QT_QPA_PLATFORM says otherwise; under Xvfb:
//   QT_QPA_PLATFORM=xcb xvfb-run -a build/bench_open_window

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "grid/files/TableOnDisk.h"
#include "ui/FormMain.h"
#include "ui/QtDialogs.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

// Notes when the grid first paints with rows of the file in its table: more than the few a
// new window's table has.
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(ui::TFormMain& form) : m_form(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !Painted && m_form.StringGrid1().Table().RowCount() > 1000)
            Painted = std::chrono::steady_clock::now();
        return QObject::eventFilter(watched, event);
    }
    std::optional<std::chrono::steady_clock::time_point> Painted;

private:
    ui::TFormMain& m_form;
};

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void BM_OpenWindow(benchmark::State& state)
{
    StartApplication();
    const std::string path = BigDataFile(static_cast<int>(state.range(0)));
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    std::optional<grid::TLeaveOnDisk> onDisk;
    if (state.range(1) == 1)
        onDisk.emplace(0);
    for (auto _ : state) {
        const QTemporaryDir settings;
        ui::TQtDialogs dialogs;
        auto form = ShownWindow(dialogs, settings);
        TFirstPaint firstPaint(*form);
        form->StringGrid1().viewport()->installEventFilter(&firstPaint);
        ReleaseFreeMemory();
        ResetPeakRss();
        const auto start = std::chrono::steady_clock::now();
        form->OpenFromCommandLine(QString::fromStdString(path));
        const auto opened = std::chrono::steady_clock::now();
        QApplication::processEvents();
        state.counters["open_s"] = Seconds(start, opened);
        state.counters["first_screen_s"] = Seconds(start, firstPaint.Painted.value_or(std::chrono::steady_clock::now()));
        state.counters["peak_ratio"] =
            static_cast<double>(ProcStatusBytes("VmHWM")) / static_cast<double>(size);
        state.counters["on_disk"] = form->StringGrid1().Table().Rows().OnFile() ? 1 : 0;
        form->StringGrid1().viewport()->removeEventFilter(&firstPaint);
        // Unchanged: the window closes without asking.
        form.reset();
    }
}

void Once(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_OpenWindow)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Args({2, 0})->Apply(Once);

BENCHMARK_MAIN();
