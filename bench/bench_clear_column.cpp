// Clearing one column of a file left on disk, in the editor's window, and saving it:
//
//   BM_ClearColumn/<file>/<sorted>   open_MB the process's peak resident size after the file
//                   is open (VmHWM, 10^6 bytes); peak_MB its peak after the column is cleared
//                   and the table saved to the temporary folder; clear_s and save_s their
//                   times; held_rows the rows the table copied into memory (0: the column's
//                   texts went into an overlay). <sorted> 1 sorts the rows below the header by
//                   column 3 first (sort_s; sorted_MB the peak then), so that they lie all over
//                   the file.
//
//   0  rows-1m.csv    100 MB (bench/data)      2  rows-100m.csv  10 GB (make-data --huge)
//
// The table is left on disk whatever the file's size; the saved file is removed afterwards.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QTemporaryDir>

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/sort/RowSort.h"
#include "grid/files/TableOnDisk.h"
#include "grid/changes/ChangeStepScope.h"
#include "ui/FormMain.h"
#include "ui/QtDialogs.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

double SecondsSince(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

double Megabytes(std::int64_t bytes)
{
    return static_cast<double>(bytes) / 1e6;
}

void BM_ClearColumn(benchmark::State& state)
{
    StartApplication();
    const std::string path = BigDataFile(static_cast<int>(state.range(0)));
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    const grid::TLeaveOnDisk onDisk(0);
    const std::string saved = TempFile("cleared");
    for (auto _ : state) {
        const QTemporaryDir settings;
        ui::TQtDialogs dialogs;
        auto form = ShownWindow(dialogs, settings);
        ReleaseFreeMemory();
        ResetPeakRss();
        form->OpenFromCommandLine(QString::fromStdString(path));
        QApplication::processEvents();
        state.counters["open_MB"] = Megabytes(ProcStatusBytes("VmHWM"));
        grid::TGridTable& table = form->StringGrid1().Table();
        if (state.range(1) == 1) {
            const auto sorted = std::chrono::steady_clock::now();
            table.PermuteRows(1, grid::SortedRowOrder(table.Rows(), 1, 3, true));
            state.counters["sort_s"] = SecondsSince(sorted);
            state.counters["sorted_MB"] = Megabytes(ProcStatusBytes("VmHWM"));
        }
        const auto cleared = std::chrono::steady_clock::now();
        {
            // What Delete does with a column selected, the large step allowed.
            const grid::TChangeStepScope step(table, QString::fromLatin1(grid::StepNames::ClearCells));
            table.FillRect({1, 0, 1, table.RowCount() - 1}, {});
        }
        QApplication::processEvents();
        state.counters["clear_s"] = SecondsSince(cleared);
        const auto save = std::chrono::steady_clock::now();
        grid::SaveGridToFile(table, ',', saved);
        state.counters["save_s"] = SecondsSince(save);
        state.counters["peak_MB"] = Megabytes(ProcStatusBytes("VmHWM"));
        state.counters["held_rows"] = static_cast<double>(table.Rows().Held().size());
        state.counters["on_disk"] = table.Rows().OnFile() ? 1 : 0;
        form->StringGrid1().History().SetClean();
        form.reset();
        std::filesystem::remove(saved);
    }
}

} // namespace

BENCHMARK(BM_ClearColumn)->Args({0, 0})->Args({0, 1})->Args({2, 0})->Args({2, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
