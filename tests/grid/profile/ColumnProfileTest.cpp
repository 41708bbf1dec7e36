// A column's profile against a plain computation over random columns: cells, empty cells,
// distinct texts, the numbers' least, greatest, mean and median, the ten most frequent texts
// (equal counts in byte order) and bins whose counts add up to the numbers, each number in
// its bin. Then past the limits, where the figures turn into estimates that say so.

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "grid/sort/NumberText.h"
#include "grid/profile/ColumnProfile.h"
#include "grid/profile/DateText.h"
#include "tests/grid/profile/ProfileTestSupport.h"

namespace quillon::grid {
namespace {

using testing_support::RandomCell;

// Every number lies in the one bin that covers it; the last bin includes its high end.
void ExpectEachInItsBin(const std::vector<double>& numbers, const std::vector<THistogramBin>& bins)
{
    // The code below takes the front and back bins and needs at least one number too. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    ASSERT_FALSE(bins.empty());
    std::vector<std::uint64_t> counted(bins.size(), 0);
    for (const double value : numbers) {
        std::size_t bin = 0;
        // A number on a border goes to the upper bin: with bins from 1 and from 2, the value 2
        // counts in the second. The walk stops at the last bin, so its high end counts there.
        while (bin + 1 < bins.size() && value >= bins[bin + 1].Low)
            ++bin;
        ++counted[bin];
    }
    for (std::size_t bin = 0; bin < bins.size(); ++bin)
        EXPECT_EQ(bins[bin].Count, counted[bin]) << "bin " << bin << " from " << bins[bin].Low;
    // The walk puts a number below the first bin into that bin, and one above the last into the
    // last, so the two ends are checked apart from the counts.
    EXPECT_LE(bins.front().Low, *std::min_element(numbers.begin(), numbers.end()));
    EXPECT_GE(bins.back().High, *std::max_element(numbers.begin(), numbers.end()));
}

// The map hands out the texts in byte order and the stable sort keeps that order among equal
// counts. So B:1, a:2, b:2, c:1 becomes a, b, B, c.
std::vector<TValueCount> PlainTop(const std::map<std::string, std::uint64_t>& counts, std::size_t count)
{
    std::vector<TValueCount> all;
    for (const auto& [value, times] : counts)
        all.push_back({value, times});
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.Count > b.Count; });
    all.resize(std::min(all.size(), count));
    return all;
}

// Sorts its own copy, so the caller's numbers keep their order. {10, 1, 3, 2} gives half = 2 and
// (2 + 3) / 2 = 2.5. The values must not be empty, or the index runs outside them.
double PlainMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

TEST(ColumnProfile, AgreesWithAPlainPassOverRandomColumns)
{
    // The fixed seed gives the same columns in every run, so a failing round, named by the trace,
    // can be run again.
    std::mt19937 random(77);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const bool comma = round % 3 == 0;
        const int rows = 1 + static_cast<int>(random() % 2000);
        std::vector<std::string> cells;
        for (int row = 0; row < rows; ++row)
            cells.push_back(RandomCell(random, comma));

        TColumnProfile profile;
        for (const std::string& cell : cells)
            profile.Add(cell);
        const TColumnProfileFigures figures = profile.Figures();

        // Two passes, because the decimal mark is settled only when every filled cell has voted.
        // Numbers read during the first pass could be read under a mark that later cells outvote.
        TDecimalMarkVote vote;
        std::map<std::string, std::uint64_t> counts;
        std::vector<double> numbers;
        std::uint64_t empty = 0;
        for (const std::string& cell : cells) {
            if (cell.empty()) {
                ++empty;
                continue;
            }
            vote.Add(cell);
            ++counts[cell];
        }
        for (const std::string& cell : cells)
            if (const auto number = NumberIn(cell, vote.Mark()))
                numbers.push_back(*number);

        EXPECT_EQ(figures.Cells, cells.size());
        EXPECT_EQ(figures.Empty, empty);
        EXPECT_EQ(figures.Distinct, counts.size());
        EXPECT_FALSE(figures.DistinctEstimated);
        EXPECT_EQ(figures.Top, PlainTop(counts, 10));
        EXPECT_FALSE(figures.TopEstimated);
        EXPECT_EQ(figures.DecimalMark, vote.Mark());
        // An ASSERT, since the comparisons below make sense only over the same numbers. A column
        // without any has no least, greatest or median to compare, and the round ends there.
        ASSERT_EQ(figures.Numbers, numbers.size());
        if (numbers.empty())
            continue;
        EXPECT_EQ(figures.Min, *std::min_element(numbers.begin(), numbers.end()));
        EXPECT_EQ(figures.Max, *std::max_element(numbers.begin(), numbers.end()));
        long double sum = 0;
        for (const double value : numbers)
            sum += value;
        // The mean may differ by rounding, depending on how the sum is built up: one part in 1e9
        // for means above 1, 1e-9 flat for smaller ones. The median must match exactly.
        EXPECT_NEAR(figures.Mean, static_cast<double>(sum / numbers.size()), 1e-9 * std::max(1.0, std::fabs(figures.Mean)));
        EXPECT_EQ(figures.Median, PlainMedian(numbers));
        EXPECT_FALSE(figures.MedianEstimated);
        ExpectEachInItsBin(numbers, figures.Bins);
    }
}

// Name becomes part of the test's name, so it must be unique in its list and hold only letters,
// digits and underscores.
struct TKindCase {
    const char* Name;
    std::vector<std::string> Cells;
    TColumnKind Kind;
};

class ColumnKinds : public ::testing::TestWithParam<TKindCase> {};

TEST_P(ColumnKinds, FollowNineInTenOfTheFilledCells)
{
    TColumnProfile profile;
    for (const std::string& cell : GetParam().Cells)
        profile.Add(cell);
    EXPECT_EQ(profile.Figures().Kind, GetParam().Kind);
}

// Appends the repeated cell after the given ones: {"n/a"} with "7" nine times makes ten cells,
// nine of them numbers.
std::vector<std::string> Repeated(std::vector<std::string> cells, const std::string& cell, int times)
{
    cells.insert(cells.end(), static_cast<std::size_t>(times), cell);
    return cells;
}

// Nine numbers in ten filled cells are just enough, eight are not. Empty cells stay out of the
// share: in "Numbers" three of three filled cells count, where three of four would fall short.
INSTANTIATE_TEST_SUITE_P(
    Profile, ColumnKinds,
    ::testing::Values(TKindCase{"NothingButEmptyCells", {"", ""}, TColumnKind::Empty},
                      TKindCase{"Numbers", {"1", "2,5", "", "3,25"}, TColumnKind::Numbers},
                      TKindCase{"NumbersWithOneNoteInTen", Repeated({"n/a"}, "7", 9), TColumnKind::Numbers},
                      TKindCase{"NumbersWithTwoNotesInTen", Repeated({"n/a", "?"}, "7", 8), TColumnKind::Text},
                      TKindCase{"Dates", {"2024-02-29", "31.12.1999", "12/31/2020 10:00"}, TColumnKind::Dates},
                      TKindCase{"Words", {"pear", "fig", "1"}, TColumnKind::Text}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ColumnProfile, EqualCountsListInByteOrder)
{
    TColumnProfile profile;
    // The empty text comes twice, as often as "a" and "b", yet must appear neither among the top
    // texts nor among the distinct ones.
    for (const char* cell : {"b", "a", "B", "c", "a", "b", "", ""})
        profile.Add(cell);
    const TColumnProfileFigures figures = profile.Figures();
    EXPECT_EQ(figures.Top, (std::vector<TValueCount>{{"a", 2}, {"b", 2}, {"B", 1}, {"c", 1}}));
    EXPECT_EQ(figures.Empty, 2U);
    EXPECT_EQ(figures.Distinct, 4U);
}

TEST(ColumnProfile, ShortRangesOfWholeNumbersGetABinEach)
{
    TColumnProfile profile;
    for (const char* cell : {"1", "3", "3", "9"})
        profile.Add(cell);
    const std::vector<THistogramBin> bins = profile.Figures().Bins;
    // From 1 to 9 there are nine bins, each one wide, those without numbers included; 3 lies in
    // bin 3 - 1 = 2. The last runs to 10, so 9 has a bin of its own.
    ASSERT_EQ(bins.size(), 9U);
    EXPECT_EQ(bins[0], (THistogramBin{1, 2, 1}));
    EXPECT_EQ(bins[2], (THistogramBin{3, 4, 2}));
    EXPECT_EQ(bins[8], (THistogramBin{9, 10, 1}));
}

// Past the limits: more different texts than fit, more numbers than are held.
TEST(ColumnProfile, PastItsLimitsEstimatesAndSaysSo)
{
    const TProfileLimits small{1000, std::size_t{1} << 20, 5000};
    TColumnProfile profile(small);
    std::mt19937 random(5);
    std::vector<double> numbers;
    std::map<std::string, std::uint64_t> counts;
    // A quarter of the rows, 50000, share the texts "0" to "6", about 7143 each. The other 150000
    // are all different, which makes 150007 distinct texts.
    const int rows = 200000;
    for (int row = 0; row < rows; ++row) {
        // A few frequent texts among many rare ones, numbers rising so that the bins grow.
        const std::string cell = row % 4 == 0 ? std::to_string(row % 7) : std::to_string(row) + ".5";
        profile.Add(cell);
        ++counts[cell];
        numbers.push_back(std::stod(cell));
    }
    const TColumnProfileFigures figures = profile.Figures();
    EXPECT_TRUE(figures.DistinctEstimated);
    EXPECT_NEAR(static_cast<double>(figures.Distinct), static_cast<double>(counts.size()), 0.03 * counts.size());
    EXPECT_TRUE(figures.MedianEstimated);
    // Taken before the sort only for the failure message. It lies near 66667 rather than 100000,
    // because a quarter of the numbers are 6 or less.
    const double truth = PlainMedian(numbers);
    std::sort(numbers.begin(), numbers.end());
    // The sample's median lies within a few hundredths of the middle, by rank.
    const auto rank = std::lower_bound(numbers.begin(), numbers.end(), figures.Median) - numbers.begin();
    // Compared by place in the sorted numbers, not by value, so the tolerance does not depend on
    // how the values are spread: 6000 places either side of 100000.
    EXPECT_NEAR(static_cast<double>(rank), rows / 2.0, rows * 0.03) << "true median " << truth;
    // The limits loosen only the median, the distinct count and the top counts; least, greatest
    // and the bins' counts must still be exact.
    EXPECT_EQ(figures.Min, numbers.front());
    EXPECT_EQ(figures.Max, numbers.back());
    ExpectEachInItsBin(numbers, figures.Bins);
    // The seven frequent texts lead, each count at most the stated undercount too low.
    ASSERT_TRUE(figures.TopEstimated);
    ASSERT_GE(figures.Top.size(), 7U);
    for (std::size_t i = 0; i < 7; ++i) {
        const std::uint64_t truthCount = counts.at(figures.Top[i].Value);
        // One character is enough to know a frequent text: the rare ones, such as "1.5", have at
        // least three. The order among the seven is not checked.
        EXPECT_EQ(figures.Top[i].Value.size(), 1U) << figures.Top[i].Value;
        EXPECT_LE(figures.Top[i].Count, truthCount);
        // Together with the line above, the true count lies between Count and Count +
        // TopUndercount, so an estimate may be too low but not too high.
        EXPECT_GE(figures.Top[i].Count + figures.TopUndercount, truthCount);
    }
}

// Name follows the same rules as in TKindCase; Date is the answer expected for Text.
struct TDateCase {
    const char* Name;
    const char* Text;
    bool Date;
};

class DateTexts : public ::testing::TestWithParam<TDateCase> {};

TEST_P(DateTexts, ReadAsTablesWriteThem)
{
    EXPECT_EQ(LooksLikeDate(GetParam().Text), GetParam().Date);
}

// The refused texts are each near a valid one: 29 February in a year without it, a month 13, an
// hour 25, two different marks in one date, and eight digits without marks, which stay a number.
INSTANTIATE_TEST_SUITE_P(
    Profile, DateTexts,
    ::testing::Values(TDateCase{"Iso", "2024-03-31", true}, TDateCase{"IsoWithTimeAndZone", "2024-03-31T14:05:59.250+01:00", true},
                      TDateCase{"IsoWithSpaceAndMinutes", " 2024/3/31 14:05 ", true},
                      TDateCase{"DayFirstDots", "31.03.2024", true}, TDateCase{"MonthFirstSlashes", "03/31/2024", true},
                      TDateCase{"LeapDay", "29.02.2024", true}, TDateCase{"NoLeapDay", "29.02.2023", false},
                      TDateCase{"NoThirteenthMonth", "2024-13-01", false}, TDateCase{"MixedMarks", "2024-03/31", false},
                      TDateCase{"BadTime", "2024-03-31 25:00", false}, TDateCase{"ANumber", "20240331", false},
                      TDateCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quillon::grid
