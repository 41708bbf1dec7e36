// The profile and the summary of a table left on disk, walked a step at a time as the window
// walks it, come out as those of the same file opened whole: rows read a page at a time give
// the same cells as rows in memory, edited rows included.

#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "grid/files/GridFile.h"
#include "grid/files/TableOnDisk.h"
#include "grid/profile/CellWalk.h"
#include "grid/profile/ColumnProfile.h"
#include "grid/profile/SelectionSummary.h"
#include "tests/grid/profile/ProfileTestSupport.h"
#include "tests/support/TestFiles.h"

namespace quillon::grid {
namespace {

using quillon::testing::TempFolder;
using quillon::testing::WriteWholeFile;

TColumnProfileFigures ProfileOf(const TGridTable& table, int col)
{
    TColumnProfile profile;
    TCellWalk walk(table, AllRowsShown(), {col, table.FixedRows(), col, table.RowCount() - 1});
    while (!walk.Step(1000, [&](int, std::string_view cell) { profile.Add(cell); })) {
    }
    return profile.Figures();
}

TEST(ProfileOnDisk, ComesOutAsTheWholeTables)
{
    std::mt19937 random(9);
    std::string text = "number,word\r\n";
    for (int row = 0; row < 60000; ++row)
        text += testing_support::RandomCell(random, false) + ",\"" + testing_support::RandomCell(random, false) + "\"\r\n";
    const TempFolder folder;
    const std::string path = folder.File("in.csv");
    WriteWholeFile(path, text);
    TGridTable whole;
    TGridTable disk;
    {
        const TLeaveOnDisk never(std::numeric_limits<std::uint64_t>::max());
        OpenGridFile(whole, path, ',', std::nullopt);
    }
    {
        const TLeaveOnDisk always(0);
        OpenGridFile(disk, path, ',', std::nullopt);
    }
    ASSERT_TRUE(disk.Rows().OnFile());
    ASSERT_FALSE(whole.Rows().OnFile());
    for (TGridTable* table : {&whole, &disk}) {
        table->SetFixedRows(1);
        table->SetCells(0, 30000, "123456");
    }
    for (int col = 0; col < 2; ++col) {
        const TColumnProfileFigures figures = ProfileOf(disk, col);
        EXPECT_EQ(figures, ProfileOf(whole, col)) << "column " << col;
        EXPECT_EQ(figures.Cells, 60000U);
    }
    EXPECT_EQ(ProfileOf(disk, 0).Max, 123456);

    TSelectionSummary wholeSummary(2);
    TSelectionSummary diskSummary(2);
    TCellWalk wholeWalk(whole, AllRowsShown(), {0, 1, 1, 60000});
    TCellWalk diskWalk(disk, AllRowsShown(), {0, 1, 1, 60000});
    while (!wholeWalk.Step(5000, [&](int col, std::string_view cell) { wholeSummary.Add(col, cell); })) {
    }
    while (!diskWalk.Step(5000, [&](int col, std::string_view cell) { diskSummary.Add(col, cell); })) {
    }
    EXPECT_EQ(diskSummary.Cells(), 120000U);
    EXPECT_EQ(diskSummary.Numbers().Count(), wholeSummary.Numbers().Count());
    EXPECT_EQ(diskSummary.Numbers().Sum(), wholeSummary.Numbers().Sum());
}

} // namespace
} // namespace quillon::grid
