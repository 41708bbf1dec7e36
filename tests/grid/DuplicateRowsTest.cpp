// Remove duplicate rows on the table: which rows are duplicates (every cell alike, a short row
// alike to the same row with empty cells after it), the first of each kept, and the removal as
// one step that puts every row back in its place.

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/DuplicateRows.h"

namespace quillon::grid {
namespace {

using testing_support::Fill;
using testing_support::StepLog;
using testing_support::Table;
using testing_support::TableOf;

TEST(DuplicateRows, AreRowsAlikeToAnEarlierOneBelowTheFirst)
{
    TGridTable table;
    Fill(table, {{"h", "h"}, {"a", "1"}, {"a", ""}, {"a", "1"}, {"1", "a"}, {"a"}, {"h", "h"}, {"A", "1"}});
    // Row 5 ("a" alone) is row 2 ("a", ""); row 6 repeats the header, which is not among them.
    EXPECT_EQ(DuplicateRows(table, 1), (std::vector<int>{3, 5}));
    EXPECT_EQ(DuplicateRows(table, 0), (std::vector<int>{3, 5, 6}));
}

TEST(DuplicateRows, RemovingThemIsOneStepThatUndoes)
{
    TGridTable table;
    const Table original = {{"x"}, {"y"}, {"x"}, {"z"}, {"y"}, {"x"}};
    Fill(table, original);
    StepLog steps(table);
    {
        const TChangeStepScope step(table, QStringLiteral("Remove duplicate rows"));
        RemoveRows(table, DuplicateRows(table, 0));
    }
    EXPECT_EQ(TableOf(table), (Table{{"x"}, {"y"}, {"z"}}));
    ASSERT_EQ(steps.Steps.size(), 1U);
    steps.Steps.back()->Undo(table);
    EXPECT_EQ(TableOf(table), original);
}

} // namespace
} // namespace quillon::grid
