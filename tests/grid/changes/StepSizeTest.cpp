// What a step will hold, counted before it runs, is what the step holds once made (less only
// the change objects' own few hundred bytes), for each kind of large step, on a table in
// memory and on one left in its file; and the row count it gives is the table's after it.

#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/files/GridFile.h"
#include "grid/changes/StepSize.h"
#include "grid/files/TableOnDisk.h"
#include "grid/changes/ChangeStep.h"
#include "grid/changes/ChangeStepScope.h"

namespace quillon::grid {
namespace {

using testing_support::StepLog;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// The change objects and the step around them, which the count leaves out.
constexpr std::size_t StepOverhead = 1024;

struct StepSizeCase {
    const char* name;
    std::function<TStepSize(const TGridTable&)> size;
    std::function<void(TGridTable&)> step;
};

void PrintTo(const StepSizeCase& c, std::ostream* os) { *os << c.name; }

// Rows of different lengths, some cells long, so that every row's bytes count.
std::string Rows()
{
    std::string csv;
    for (int row = 0; row < 4000; ++row)
        csv += "r" + std::to_string(row) + "," + std::string(static_cast<std::size_t>(row % 37) * 9, 'x') + ",tail "
            + std::to_string(row * row) + ",\n";
    return csv;
}

class StepSizeOf : public ::testing::TestWithParam<std::tuple<StepSizeCase, bool>> {};

TEST_P(StepSizeOf, IsWhatTheStepHolds)
{
    const auto& [c, onDisk] = GetParam();
    TempFolder folder;
    const std::string path = folder.File("in.csv");
    WriteWholeFile(path, Rows());
    TGridTable table;
    {
        const TLeaveOnDisk leave(onDisk ? 0 : std::numeric_limits<std::uint64_t>::max());
        OpenGridFile(table, path, ',', std::nullopt);
    }
    ASSERT_EQ(table.Rows().OnFile(), onDisk);
    // Rows held in memory, edited, among those of the file.
    for (int row = 5; row < table.RowCount(); row += 10)
        table.SetCells(2, row, "edited " + std::to_string(row));
    StepLog log(table);
    const TStepSize size = c.size(table);
    {
        const TChangeStepScope step(table, "step");
        c.step(table);
    }
    ASSERT_EQ(log.Steps.size(), 1U);
    const std::size_t held = log.Steps.back()->HeldBytes();
    ASSERT_GT(held, 4 * StepOverhead) << "too small a step to tell";
    EXPECT_LE(size.HeldBytes, held);
    EXPECT_GE(size.HeldBytes + StepOverhead, held);
    EXPECT_EQ(size.RowCountAfter, table.RowCount());
}

// A table left in its file keeps the texts written, to make the step again.
constexpr char Pasted[] = "pasted";
constexpr char Replaced[] = "new";

const std::vector<TLineSpan> TwoRowRuns{{10, 900}, {2000, 1500}};

// Every seventh cell of column 1, and one of column 0.
std::vector<TCellPosition> Scattered()
{
    std::vector<TCellPosition> cells;
    for (int row = 0; row < 4000; row += 7)
        cells.push_back({1, row});
    cells.push_back({0, 3999});
    return cells;
}

INSTANTIATE_TEST_SUITE_P(
    Grid, StepSizeOf,
    ::testing::Combine(
        ::testing::Values(
            StepSizeCase{"RemovedRows", [](const TGridTable& t) { return LinesRemovalSize(t, TAxis::Rows, TwoRowRuns); },
                         [](TGridTable& t) {
                             t.DeleteLines(TAxis::Rows, 2000, 1500);
                             t.DeleteLines(TAxis::Rows, 10, 900);
                         }},
            StepSizeCase{"RemovedColumns",
                         [](const TGridTable& t) { return LinesRemovalSize(t, TAxis::Columns, {{1, 2}}); },
                         [](TGridTable& t) { t.DeleteLines(TAxis::Columns, 1, 2); }},
            StepSizeCase{"ClearedRectangles",
                         [](const TGridTable& t) {
                             return CellsWriteSize(t, {{0, 0, 2, 999}, {1, 3000, 3, 3999}}, t.RowCount());
                         },
                         [](TGridTable& t) {
                             t.FillRect({0, 0, 2, 999}, {});
                             t.FillRect({1, 3000, 3, 3999}, {});
                         }},
            StepSizeCase{"PastedPastTheEnd",
                         [](const TGridTable& t) { return CellsWriteSize(t, {{1, 3900, 2, 4099}}, 4100, 400 * (std::size(Pasted) - 1)); },
                         [](TGridTable& t) {
                             t.SetRowCount(4100);
                             t.SetRectTexts({1, 3900, 2, 4099}, std::vector<std::string>(400, Pasted));
                         }},
            StepSizeCase{"ScatteredCells",
                         [](const TGridTable& t) {
                             return CellListWriteSize(t, Scattered(), Scattered().size() * (std::size(Replaced) - 1));
                         },
                         [](TGridTable& t) {
                             csv::TCSVRow texts;
                             for (std::size_t i = 0; i < Scattered().size(); ++i)
                                 texts.AppendNewCell(Replaced);
                             t.SetCellList(Scattered(), std::move(texts));
                         }},
            StepSizeCase{"NewTable", [](const TGridTable& t) { return TableReplacementSize(t, 18); },
                         [](TGridTable& t) {
                             TTableContent content;
                             content.ColCount = 6;
                             content.Rows = csv::TRowList(18);
                             t.ReplaceTable(std::move(content));
                         }}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<StepSizeCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "OnDisk" : "InMemory");
    });

} // namespace
} // namespace quillon::grid
