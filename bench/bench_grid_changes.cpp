// Large changes to the editor's table and their undo and redo, with an undo history
// attached as the window attaches one, on the 100 MB file of bench/data (1,000,001 rows:
// the header line and 1,000,000 records, 10 columns), loaded once.
//
//   BM_DeleteRows/Do|Undo|Redo    DeleteLines of 100,000 rows from the middle
//   BM_InsertRows/Do|Undo|Redo    InsertLines of 100,000 empty rows in the middle
//   BM_PermuteRows/Do|Undo|Redo   PermuteRows of all rows by a fixed pseudo-random order
//   BM_Reopen                     the file loaded three times into one table
//
// Each iteration times only the part its name says (manual timing) and then puts the table
// back where the iteration found it, by the opposite undo or redo, so that every iteration
// starts from the same table and the same history. history_MB is what the history holds
// after the timed part, table_MB the table's memory (MB are 10^6 bytes).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "grid/model/Axis.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"
#include "view/UndoHistory.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

constexpr const char* BigFile = "rows-1m.csv";
constexpr int SpanRows = 100'000;
constexpr std::uint32_t PermutationSeed = 20240611;

double Megabytes(double bytes)
{
    return bytes / 1e6;
}

// The table as the window has it: loaded from the file, with its undo history.
struct TEditedTable {
    grid::TGridTable Table;
    view::TUndoHistory History{Table};
};

std::unique_ptr<TEditedTable>& SharedSlot()
{
    static std::unique_ptr<TEditedTable> slot;
    return slot;
}

// The big file's table, loaded on first use and kept for every change benchmark; null, and
// the benchmark skipped, when the file is missing.
TEditedTable* SharedTable(benchmark::State& state)
{
    const std::string path = DataFile(BigFile);
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return nullptr;
    std::unique_ptr<TEditedTable>& slot = SharedSlot();
    if (!slot) {
        slot = std::make_unique<TEditedTable>();
        grid::LoadGridFromFile(slot->Table, path, ',');
    }
    return slot.get();
}

// A permutation of 0 .. count - 1, the same on every run: Fisher-Yates driven by mt19937,
// whose output the standard fixes (std::shuffle's use of it is left to the library).
std::vector<int> FixedPermutation(int count)
{
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::mt19937 engine(PermutationSeed);
    for (int i = count - 1; i > 0; --i) {
        const auto j = static_cast<int>(engine() % static_cast<std::uint32_t>(i + 1));
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    return order;
}

// Which part of a change an iteration times: making it, its undo, or its redo.
enum class TPart { Do, Undo, Redo };

// What a benchmark asks of the table: `Make` the change, after `Prepare` readied its
// argument outside the clock.
using TTableWork = std::function<void(grid::TGridTable&)>;

template <typename Work>
double SecondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `part` of the change in each iteration on the shared table, the history holding
// just that one step.
void RunChange(benchmark::State& state, TPart part, const TTableWork& make, const TTableWork& prepare = {})
{
    TEditedTable* edited = SharedTable(state);
    if (edited == nullptr)
        return;
    grid::TGridTable& table = edited->Table;
    view::TUndoHistory& history = edited->History;
    const auto change = [&] {
        if (prepare)
            prepare(table);
        return SecondsOf([&] { make(table); });
    };
    history.Clear();
    if (part != TPart::Do) {
        change();
        if (part == TPart::Redo)
            history.Undo();
    }
    bool measured = false;
    for (auto _ : state) {
        double seconds = 0;
        switch (part) {
        case TPart::Do:
            // An empty history, so that the push drops no undone step on the clock.
            history.Clear();
            seconds = change();
            break;
        case TPart::Undo:
            seconds = SecondsOf([&] { history.Undo(); });
            break;
        case TPart::Redo:
            seconds = SecondsOf([&] { history.Redo(); });
            break;
        }
        state.SetIterationTime(seconds);
        if (!measured) {
            // The same in every iteration: counted once, off the clock.
            state.counters["history_MB"] = Megabytes(static_cast<double>(history.HeldBytes()));
            state.counters["table_MB"] = Megabytes(static_cast<double>(table.MemoryBytes()));
            state.counters["rows"] = table.RowCount();
            measured = true;
        }
        if (part == TPart::Undo)
            history.Redo();
        else
            history.Undo();
    }
    // The table as loaded, for the next benchmark.
    if (part == TPart::Undo)
        history.Undo();
    history.Clear();
}

void BM_DeleteRows(benchmark::State& state, TPart part)
{
    RunChange(state, part, [](grid::TGridTable& table) {
        table.DeleteLines(grid::TAxis::Rows, (table.RowCount() - SpanRows) / 2, SpanRows);
    });
}

void BM_InsertRows(benchmark::State& state, TPart part)
{
    RunChange(state, part, [](grid::TGridTable& table) {
        table.InsertLines(grid::TAxis::Rows, table.RowCount() / 2, SpanRows);
    });
}

void BM_PermuteRows(benchmark::State& state, TPart part)
{
    std::vector<int> order;
    std::vector<int> argument;
    RunChange(
        state, part, [&](grid::TGridTable& table) { table.PermuteRows(0, std::move(argument)); },
        // PermuteRows takes its order by value: the copy is the caller's, made off the clock.
        [&](const grid::TGridTable& table) {
            if (order.empty())
                order = FixedPermutation(table.RowCount());
            argument = order;
        });
}

// The Duplicate command on a column in the middle: a copy of its cells put in after it.
void BM_DuplicateColumn(benchmark::State& state, TPart part)
{
    RunChange(state, part, [](grid::TGridTable& table) {
        const int col = table.ColCount() / 2;
        table.DuplicateLine(grid::TAxis::Columns, col, col + 1);
    });
}

// The "Start" column move on the last column.
void BM_MoveColumnToStart(benchmark::State& state, TPart part)
{
    RunChange(state, part, [](grid::TGridTable& table) { table.MoveColumn(table.ColCount() - 1, 0); });
}

// Opens the big file three times into one table with its history, as Open does in the
// window, and reports the peak (VmHWM) and current (VmRSS) resident sizes after each
// load, and their growth against the first. The shared table is freed first, so that these
// figures count this table alone.
void BM_Reopen(benchmark::State& state)
{
    const std::string path = DataFile(BigFile);
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    SharedSlot().reset();
    ReleaseFreeMemory();
    constexpr int Loads = 3;
    TEditedTable edited;
    for (auto _ : state) {
        const double before = static_cast<double>(ProcStatusBytes("VmRSS"));
        double peak[Loads] = {};
        double rss[Loads] = {};
        double heap[Loads] = {};
        bool peakReset = true;
        for (int load = 0; load < Loads; ++load) {
            // Each load's own peak, when the kernel lets the peak be reset.
            peakReset = ResetPeakRss() && peakReset;
            grid::LoadGridFromFile(edited.Table, path, ',');
            peak[load] = static_cast<double>(ProcStatusBytes("VmHWM"));
            rss[load] = static_cast<double>(ProcStatusBytes("VmRSS"));
            heap[load] = static_cast<double>(MallocInUse());
        }
        state.PauseTiming();
        state.counters["rss_before_MB"] = Megabytes(before);
        double overall = 0;
        for (int load = 0; load < Loads; ++load) {
            const std::string n = std::to_string(load + 1);
            state.counters["peak_after_load" + n + "_MB"] = Megabytes(peak[load]);
            state.counters["rss_after_load" + n + "_MB"] = Megabytes(rss[load]);
            state.counters["malloc_after_load" + n + "_MB"] = Megabytes(heap[load]);
            if (load > 0) {
                state.counters["peak_growth_load" + n + "_MB"] = Megabytes(peak[load] - peak[0]);
                state.counters["rss_growth_load" + n + "_MB"] = Megabytes(rss[load] - rss[0]);
            }
            overall = std::max(overall, peak[load]);
        }
        state.counters["peak_overall_MB"] = Megabytes(overall);
        state.counters["peak_reset"] = peakReset ? 1 : 0;
        state.counters["table_MB"] = Megabytes(static_cast<double>(edited.Table.MemoryBytes()));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Loads * size);
}

void Changes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime();
}

} // namespace

BENCHMARK_CAPTURE(BM_DeleteRows, Do, TPart::Do)->Apply(Changes);
BENCHMARK_CAPTURE(BM_DeleteRows, Undo, TPart::Undo)->Apply(Changes);
BENCHMARK_CAPTURE(BM_DeleteRows, Redo, TPart::Redo)->Apply(Changes);
BENCHMARK_CAPTURE(BM_InsertRows, Do, TPart::Do)->Apply(Changes);
BENCHMARK_CAPTURE(BM_InsertRows, Undo, TPart::Undo)->Apply(Changes);
BENCHMARK_CAPTURE(BM_InsertRows, Redo, TPart::Redo)->Apply(Changes);
BENCHMARK_CAPTURE(BM_PermuteRows, Do, TPart::Do)->Apply(Changes);
BENCHMARK_CAPTURE(BM_PermuteRows, Undo, TPart::Undo)->Apply(Changes);
BENCHMARK_CAPTURE(BM_PermuteRows, Redo, TPart::Redo)->Apply(Changes);
BENCHMARK_CAPTURE(BM_DuplicateColumn, Do, TPart::Do)->Apply(Changes);
BENCHMARK_CAPTURE(BM_DuplicateColumn, Undo, TPart::Undo)->Apply(Changes);
BENCHMARK_CAPTURE(BM_DuplicateColumn, Redo, TPart::Redo)->Apply(Changes);
BENCHMARK_CAPTURE(BM_MoveColumnToStart, Do, TPart::Do)->Apply(Changes);
BENCHMARK_CAPTURE(BM_MoveColumnToStart, Undo, TPart::Undo)->Apply(Changes);
BENCHMARK_CAPTURE(BM_MoveColumnToStart, Redo, TPart::Redo)->Apply(Changes);
BENCHMARK(BM_Reopen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
