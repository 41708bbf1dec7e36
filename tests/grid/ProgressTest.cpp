// The progress of the grid's long work: loading, saving, sorting and finding report steadily up
// to their total, and the sort also while it orders, where a cancel stops it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "GridTestSupport.h"
#include "grid/search/CellFinder.h"
#include "grid/search/CellMatcher.h"
#include "grid/files/GridFile.h"
#include "grid/sort/RowSort.h"
#include "tests/support/RecordingProgress.h"

namespace quillon::grid {
namespace {

using namespace testing_support;
using quillon::testing::RanToItsTotal;
using quillon::testing::TRecordingProgress;

// Rows enough for three reports of a loop over rows.
constexpr int FixtureRows = 3000;

// Run receives a table of FixtureRows rows that has already been saved to the file with commas,
// and must pass the progress on to the one operation under test.
struct ProgressCase {
    const char* Name;
    std::function<void(TGridTable& table, const std::string& file, io::IProgress& progress)> Run;
};

class WorkProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(WorkProgress, ReportsUpToItsTotal)
{
    TempFolder dir;
    const std::string file = dir.File("table.csv");
    TGridTable table;
    Fill(table, NamedCells(3, FixtureRows));
    // This save reports to nobody, so the recorded reports come from Run alone. It also gives the
    // load case its file.
    SaveGridToFile(table, ',', file);
    TRecordingProgress progress;
    GetParam().Run(table, file, progress);
    EXPECT_TRUE(RanToItsTotal(progress.Reports()));
}

const ProgressCase ProgressCases[] = {
    {"Load", [](TGridTable& table, const std::string& file, io::IProgress& progress) {
         LoadGridFromFile(table, file, ',', progress);
         EXPECT_EQ(table.RowCount(), FixtureRows);
     }},
    {"Save", [](TGridTable& table, const std::string& file, io::IProgress& progress) {
         SaveGridToFile(table, ';', file, progress);
         // The first line is 14 characters and its line end 2, hence 16. The semicolons tell this
         // save from the comma-separated one made before it.
         EXPECT_EQ(ReadWholeFile(file).substr(0, 16), "r0c0;r0c1;r0c2\r\n");
     }},
    {"Sort", [](TGridTable& table, const std::string&, io::IProgress& progress) {
         // The greatest text comes first in this order: "r9c1" beats "r999c1" at the third
         // character.
         const std::vector<int> order = SortedRowOrder(table.Rows(), 0, 1, false, progress);
         EXPECT_EQ(order.front(), 9); // "r9c1": "c" comes after every digit
     }},
    {"FindNowhere", [](TGridTable& table, const std::string&, io::IProgress& progress) {
         // Cell names hold only "r", "c" and digits, so "zz" matches nowhere and the search has to
         // run to its end.
         EXPECT_EQ(FindNextCell(table.Rows(), table.ColCount(), TCellMatcher("zz", false), 0, 0, progress), std::nullopt);
     }},
    {"FindInTheLastRow", [](TGridTable& table, const std::string&, io::IProgress& progress) {
         // The text names the last row outright, so it has to change along with FixtureRows. The
         // expected position gives the column first.
         EXPECT_EQ(FindNextCell(table.Rows(), table.ColCount(), TCellMatcher("r2999c2", false), 0, 10, progress),
                   (TCellPosition{2, FixtureRows - 1}));
     }},
};

INSTANTIATE_TEST_SUITE_P(Grid, WorkProgress, ::testing::ValuesIn(ProgressCases),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) { return info.param.Name; });

TEST(SortProgress, ReportsWhileOrderingAndACancelThereStopsTheSort)
{
    // Enough rows for std::sort to make several hundred thousand comparisons.
    constexpr int Rows = 20000;
    TGridTable table;
    Fill(table, NamedCells(1, Rows));
    TRecordingProgress watched;
    (void)SortedRowOrder(table.Rows(), 0, 0, false, watched);
    ASSERT_TRUE(RanToItsTotal(watched.Reports()));
    // Looks for a report strictly between 20,000 and 39,999, past one count per row and short of
    // the end, which is where the ordering reports.
    const auto ordering = std::find_if(watched.Reports().begin(), watched.Reports().end(),
                                       [](const auto& report) { return report.first > Rows && report.first < 2 * Rows - 1; });
    ASSERT_NE(ordering, watched.Reports().end()) << ::testing::PrintToString(watched.Reports());

    // Turns the index into a count: a report found at index 7 is the eighth, so the cancel comes
    // at 8. This relies on the second sort, over the same rows, sending the same reports.
    const int cancelAt = static_cast<int>(ordering - watched.Reports().begin()) + 1;
    TRecordingProgress cancelling(cancelAt);
    EXPECT_THROW((void)SortedRowOrder(table.Rows(), 0, 0, false, cancelling), io::ECancelled);
    // The report that cancels is the last one; the sort must not report again on its way out.
    EXPECT_EQ(cancelling.Reports().size(), static_cast<std::size_t>(cancelAt));
}

} // namespace
} // namespace quillon::grid
