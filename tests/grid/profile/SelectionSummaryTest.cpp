// The selection's summary: the cells counted and the numbers among them added up as the
// Sort dialog reads numbers, checked against a plain pass over random tables, filtered or
// not, walked in steps of any size.

#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "grid/sort/NumberText.h"
#include "grid/profile/CellWalk.h"
#include "grid/profile/SelectionSummary.h"
#include "tests/grid/profile/ProfileTestSupport.h"

namespace quillon::grid {
namespace {

using testing_support::TRandomShownRows;
using testing_support::TRandomTable;

// Two routes to the same figures meet here. PlainSummary reads a range column by column and holds
// its totals in TPlainSummary, while WalkedSummary has a TCellWalk hand the cells to a
// TSelectionSummary a step at a time. RandomSelections compares the two over random tables and
// ranges. The later tests skip the walk and add literal cells straight to a summary, to pin down
// how a column's decimal mark decides what counts as a number.
struct TPlainSummary {
    std::uint64_t Cells = 0;
    std::uint64_t Numbers = 0;
    long double Sum = 0;
    double Min = 0;
    double Max = 0;
};

// The obvious way: each column's vote first, then every shown cell read with its mark.
TPlainSummary PlainSummary(const IReadOnlyTable& table, const IShownRows& shown, TCellRange range)
{
    TPlainSummary plain;
    for (int col = range.Left; col <= range.Right; ++col) {
        // The mark depends on the whole column, so the vote has to finish before the first cell is
        // read as a number. Hidden and empty cells have no say in it.
        TDecimalMarkVote vote;
        for (int row = range.Top; row <= range.Bottom; ++row)
            if (shown.IsRowShown(row) && !table.Cells(col, row).empty())
                vote.Add(table.Cells(col, row));
        for (int row = range.Top; row <= range.Bottom; ++row) {
            if (!shown.IsRowShown(row))
                continue;
            // Counted before the cell is read, so empty cells and words are in Cells too.
            ++plain.Cells;
            if (const auto number = NumberIn(table.Cells(col, row), vote.Mark())) {
                // The first number replaces the starting 0. Otherwise a column of 5 and 7 would
                // report a minimum of 0.
                plain.Min = plain.Numbers == 0 ? *number : std::min(plain.Min, *number);
                plain.Max = plain.Numbers == 0 ? *number : std::max(plain.Max, *number);
                ++plain.Numbers;
                plain.Sum += *number;
            }
        }
    }
    return plain;
}

TSelectionSummary WalkedSummary(const IReadOnlyTable& table, const IShownRows& shown, TCellRange range,
                                std::uint64_t step)
{
    // Sized by the range's width, both ends included: columns 2 to 4 make 3.
    TSelectionSummary summary(range.Right - range.Left + 1);
    TCellWalk walk(table, shown, range);
    // Step returns true once the walk is done, so all the work happens in the condition and the
    // body stays empty.
    while (!walk.Step(step, [&](int col, std::string_view cell) { summary.Add(col, cell); })) {
    }
    EXPECT_EQ(walk.RowsPassed(), walk.RowsInRange());
    return summary;
}

struct TRandomCase {
    const char* Name;
    int ShownPercent; // 100: no filter
    std::uint64_t Step;
};

class RandomSelections : public ::testing::TestWithParam<TRandomCase> {};

TEST_P(RandomSelections, AgreeWithAPlainPass)
{
    // The fixed seed gives the five cases the same tables and ranges, so only the filter and the
    // step differ between them.
    std::mt19937 random(1234);
    for (int round = 0; round < 30; ++round) {
        const int cols = 1 + static_cast<int>(random() % 5);
        const int rows = 1 + static_cast<int>(random() % 300);
        const TRandomTable table(random, cols, rows);
        // Drawn even when the case has no filter, which keeps the random sequence the same for
        // each case.
        const TRandomShownRows filtered(random, rows, GetParam().ShownPercent);
        // At 100 percent the random rows would all be shown too, but would still answer IsFiltered
        // with true. AllRowsShown covers the unfiltered answer.
        const IShownRows& shown = GetParam().ShownPercent == 100 ? AllRowsShown() : filtered;
        TCellRange range;
        range.Left = static_cast<int>(random() % static_cast<unsigned>(cols));
        // The divisor is at least 1 and the range stays inside the table: with 5 columns and Left
        // 3, Right is 3 or 4.
        range.Right = range.Left + static_cast<int>(random() % static_cast<unsigned>(cols - range.Left));
        range.Top = static_cast<int>(random() % static_cast<unsigned>(rows));
        range.Bottom = range.Top + static_cast<int>(random() % static_cast<unsigned>(rows - range.Top));

        const TPlainSummary plain = PlainSummary(table, shown, range);
        const TSelectionSummary summary = WalkedSummary(table, shown, range, GetParam().Step);
        SCOPED_TRACE(round);
        EXPECT_EQ(summary.Cells(), plain.Cells);
        const TNumberStats numbers = summary.Numbers();
        ASSERT_EQ(numbers.Count(), plain.Numbers);
        // Without numbers there is no mean to divide out and no minimum or maximum to compare.
        if (plain.Numbers == 0)
            continue;
        // The two sums may add in a different order and round differently, so the tolerance grows
        // with the sum: 1e-9 up to 1, 1e-6 at 1000. Minimum and maximum are single cells' values
        // and must match exactly.
        EXPECT_NEAR(numbers.Sum(), static_cast<double>(plain.Sum), 1e-9 * std::max(1.0L, std::fabs(plain.Sum)));
        EXPECT_EQ(numbers.Min(), plain.Min);
        EXPECT_EQ(numbers.Max(), plain.Max);
        EXPECT_NEAR(numbers.Mean(), static_cast<double>(plain.Sum / plain.Numbers), 1e-9 * std::max(1.0, std::fabs(numbers.Mean())));
    }
}

// The largest 64-bit step asks for everything in one call, and a step of 1 stops as often as
// possible. With 0 percent no row is shown, so both sides must count no cells.
INSTANTIATE_TEST_SUITE_P(Summary, RandomSelections,
                         ::testing::Values(TRandomCase{"AllRowsAtOnce", 100, ~std::uint64_t(0)},
                                           TRandomCase{"AllRowsACellAtATime", 100, 1},
                                           TRandomCase{"FilteredInSteps", 40, 7},
                                           TRandomCase{"FewRowsShown", 3, 50},
                                           TRandomCase{"NoRowShown", 0, 10}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TColumnCase {
    const char* Name;
    std::vector<std::string> Cells;
    std::uint64_t Numbers;
    double Sum;
};

class SummaryColumns : public ::testing::TestWithParam<TColumnCase> {};

TEST_P(SummaryColumns, ReadNumbersAsTheSortDialogDoes)
{
    TSelectionSummary summary(1);
    for (const std::string& cell : GetParam().Cells)
        summary.Add(0, cell);
    // Every added cell counts, number or not: PointMarks has 4 cells but 2 numbers.
    EXPECT_EQ(summary.Cells(), GetParam().Cells.size());
    EXPECT_EQ(summary.Numbers().Count(), GetParam().Numbers);
    EXPECT_DOUBLE_EQ(summary.Numbers().Sum(), GetParam().Sum);
}

// GroupsAndSigns adds 1234.5 - 4 + 2 = 1232.5, so the three bytes before the 4 must read as a
// minus. Their literal is split because a hex escape would take the 4 as another digit. In the
// tied vote the point wins and "1,5" is no number, which leaves 2.5 alone.
INSTANTIATE_TEST_SUITE_P(
    Summary, SummaryColumns,
    ::testing::Values(TColumnCase{"PointMarks", {"1.5", "2", "", "x"}, 2, 3.5},
                      TColumnCase{"CommaMarksWinTheVote", {"1,5", "2,25", "3"}, 3, 6.75},
                      TColumnCase{"GroupsAndSigns", {"1,234.5", "\xE2\x88\x92" "4", " +2 "}, 3, 1232.5},
                      TColumnCase{"UnitsAndListsAreText", {"12 kg", "1,2,3", "--1"}, 0, 0.0},
                      TColumnCase{"TiedVoteReadsThePoint", {"1,5", "2.5"}, 1, 2.5}),
    [](const auto& info) { return std::string(info.param.Name); });

// The columns are added in turns, so their votes must be kept apart: column 0 reads "1,5" as 1.5,
// while column 1 reads "1,000" as a thousand.
TEST(SelectionSummary, EachColumnVotesForItsOwnMark)
{
    TSelectionSummary summary(2);
    summary.Add(0, "1,5");
    summary.Add(1, "2.5");
    summary.Add(0, "1,5");
    summary.Add(1, "1,000");
    EXPECT_EQ(summary.Numbers().Count(), 4U);
    EXPECT_DOUBLE_EQ(summary.Numbers().Sum(), 1.5 + 1.5 + 2.5 + 1000);
}

} // namespace
} // namespace quillon::grid
