// The Transform menu's commands over a whole column of a table of 1,000,000 rows made in
// memory (3 columns: a name of two words, a list "a;b;c", a number), with an undo history
// attached as the window attaches one. Each iteration times the command as the window runs
// it, its pass over the rows and its change together, then undoes it untimed.
//
//   BM_FillDown      the first column filled down from its top cell
//   BM_Transform/N   UPPER CASE (0), Title Case (2), Trim spaces (3) of the first column
//   BM_Split         the second column split at ";" (two new columns)
//   BM_Join          the first two columns joined with " " (one column removed)

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "grid/transform/CellTransform.h"
#include "grid/transform/ColumnJoin.h"
#include "grid/transform/ColumnSplit.h"
#include "grid/transform/SelectionFill.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/model/GridTable.h"
#include "view/UndoHistory.h"

using namespace quillon;

namespace {

constexpr int Rows = 1'000'000;

struct TEditedTable {
    grid::TGridTable Table;
    view::TUndoHistory History{Table};
};

TEditedTable& Shared()
{
    static const std::unique_ptr<TEditedTable> table = [] {
        auto made = std::make_unique<TEditedTable>();
        csv::TRowList rows(Rows);
        for (int row = 0; row < Rows; ++row) {
            rows[static_cast<std::size_t>(row)].AppendNewCell("straße nummer " + std::to_string(row));
            rows[static_cast<std::size_t>(row)].AppendNewCell("a;b" + std::to_string(row % 7) + ";c");
            rows[static_cast<std::size_t>(row)].AppendNewCell(std::to_string(row * 7));
        }
        made->Table.AdoptRows(std::move(rows), 3);
        return made;
    }();
    return *table;
}

void Timed(benchmark::State& state, const std::function<void(grid::TGridTable&)>& command)
{
    TEditedTable& edited = Shared();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            const grid::TChangeStepScope step(edited.Table, QStringLiteral("bench"));
            command(edited.Table);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        edited.History.Undo();
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

const grid::TCellRange FirstColumn{0, 0, 0, Rows - 1};

void BM_FillDown(benchmark::State& state)
{
    Timed(state, [](grid::TGridTable& table) { grid::FillPartsDown(table, grid::ShownParts(FirstColumn)); });
}

void BM_Transform(benchmark::State& state)
{
    const auto transform = static_cast<grid::TTextTransform>(state.range(0));
    Timed(state, [transform](grid::TGridTable& table) {
        grid::Replace(table, grid::TransformedCells(table, FirstColumn, transform));
    });
}

void BM_Split(benchmark::State& state)
{
    Timed(state, [](grid::TGridTable& table) { grid::MakeSplit(table, grid::PlanSplit(table, 1, {";", false})); });
}

void BM_Join(benchmark::State& state)
{
    Timed(state, [](grid::TGridTable& table) { grid::MakeJoin(table, grid::PlanJoin(table, 0, 1, " ")); });
}

} // namespace

BENCHMARK(BM_FillDown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Transform)->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Split)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Join)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

BENCHMARK_MAIN();
