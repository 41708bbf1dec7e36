// What the recovery journal costs and what recovery takes, on the benchmark files:
//
//   0  rows-1m.csv     100 MB, 1,000,000 rows (loaded whole, as the editor opens it)
//   1  rows-10m.csv    1 GB, 10,000,000 rows (loaded whole)
//   2  rows-100m.csv   10 GB, 100,000,000 rows in $QUILLON_HUGE_DATA or the temporary
//                      folder (left on disk), made with bench/make-data --huge
//
//   BM_EditCost/<file>/<journal>  10,000 cells edited one at a time through the table and its
//                    undo history, as typing does, with the journal writing (1) or without it
//                    (0): ui_us_per_edit is the time the window's thread spends on one edit,
//                    journal_bytes_per_edit what the journal file grows by.
//   BM_Recovery/<file>  the file opened as the editor opens it (open_s), then 1,000 cells
//                    edited across the table and the rows sorted by column 1, with the journal
//                    writing (journal_mb; permute_s, the sort's new order taken by the table);
//                    then what a start after a crash does: the file
//                    opened again, the journal read and its steps made again on the table and
//                    its history (recovery_s, of which after_open_s after the open and read_s
//                    the journal's reading and checking).
//
//   build/bench_journal --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "BenchSupport.h"
#include "grid/files/GridFile.h"
#include "grid/sort/RowSort.h"
#include "grid/model/GridTable.h"
#include "view/JournalBase.h"
#include "view/JournalFile.h"
#include "view/JournalReplay.h"
#include "view/RecoveryJournal.h"
#include "view/UndoHistory.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A table of the file with its history and, in a folder of the run's own, its journal.
struct TJournalled {
    explicit TJournalled(const std::string& path, bool journalOn)
        : Folder(TempFile("journal")), Journal(QString::fromStdString(Folder))
    {
        grid::OpenGridFile(Table, path, ',', std::nullopt);
        History.SetClean();
        if (!journalOn)
            return;
        History.SetJournal(&Journal);
        Journal.Begin(view::TJournalBase::OfOpenedFile(path, Table, ','));
    }
    ~TJournalled()
    {
        History.SetJournal(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(Folder, ignored);
    }
    [[nodiscard]] std::int64_t JournalBytes()
    {
        Journal.Writer().WaitUntilDurable();
        return Journal.FilePath().isEmpty() ? 0 : FileSize(Journal.FilePath().toStdString());
    }

    std::string Folder;
    grid::TGridTable Table;
    view::TUndoHistory History{Table};
    view::TRecoveryJournal Journal;
};

// Cells spread over the table, as edits over a working session land.
void Edit(grid::TGridTable& table, int count, int step)
{
    const int rows = table.RowCount();
    const int cols = table.ColCount();
    for (int i = 0; i < count; ++i)
        table.SetCells(i % cols, static_cast<int>((static_cast<long long>(i) * 7919 + step) % rows),
                       "edited " + std::to_string(i + step));
}

void BM_EditCost(benchmark::State& state)
{
    const std::string path = BigDataFile(static_cast<int>(state.range(0)));
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    constexpr int Edits = 10000;
    TJournalled table(path, state.range(1) != 0);
    int round = 0;
    for (auto _ : state) {
        const std::int64_t before = table.JournalBytes();
        const auto start = std::chrono::steady_clock::now();
        Edit(table.Table, Edits, ++round);
        state.counters["ui_us_per_edit"] = SecondsSince(start) * 1e6 / Edits;
        state.counters["journal_bytes_per_edit"] = static_cast<double>(table.JournalBytes() - before) / Edits;
    }
}

void BM_Recovery(benchmark::State& state)
{
    const std::string path = BigDataFile(static_cast<int>(state.range(0)));
    std::int64_t size = 0;
    if (!RequireDataFile(state, path, size))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string journalPath = TempFile("left-journal");
        {
            auto start = std::chrono::steady_clock::now();
            TJournalled before(path, true);
            state.counters["open_s"] = SecondsSince(start);
            Edit(before.Table, 1000, 1);
            std::vector<int> order = grid::SortedRowOrder(before.Table.Rows(), 1, 1, true);
            const auto permute = std::chrono::steady_clock::now();
            before.Table.PermuteRows(1, std::move(order));
            state.counters["permute_s"] = SecondsSince(permute);
            state.counters["journal_mb"] = static_cast<double>(before.JournalBytes()) / 1e6;
            // As a crash leaves it: the journal is kept.
            std::filesystem::copy_file(before.Journal.FilePath().toStdString(), journalPath,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        ReleaseFreeMemory();
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        grid::TGridTable table;
        view::TUndoHistory history(table);
        grid::OpenGridFile(table, path, ',', std::nullopt);
        history.SetClean();
        const double opened = SecondsSince(start);
        const auto read = std::chrono::steady_clock::now();
        const int fd = ::open(journalPath.c_str(), O_RDONLY | O_CLOEXEC);
        const std::optional<view::JournalFile::TContents> contents = view::JournalFile::Read(fd);
        ::close(fd);
        state.counters["read_s"] = SecondsSince(read);
        const view::TReplayOutcome outcome = view::ReplayJournal(contents->Records, table, history);
        state.counters["recovery_s"] = SecondsSince(start);
        state.counters["after_open_s"] = SecondsSince(start) - opened;
        state.counters["steps_made"] = outcome.Made;
        if (!outcome.Failure.empty())
            state.SkipWithError(outcome.Failure.c_str());
        std::filesystem::remove(journalPath);
    }
}

} // namespace

BENCHMARK(BM_EditCost)->ArgsProduct({{0, 2}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Recovery)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
