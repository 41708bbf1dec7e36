// Sorting by several keys, by numbers and in natural order: the numbers people write in
// tables, the decimal mark a column's cells speak for, and row orders that must agree with a
// plain stable sort by a straightforward comparison of each kind.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "grid/base/GridMessages.h"
#include "grid/sort/NumberText.h"
#include "grid/sort/RowSort.h"

namespace quillon::grid {
namespace {

using namespace std::string_literals;

struct NumberCase {
    const char* name;
    std::string text;
    // The character read as the decimal mark; the same text can give another number with another
    // mark, as "1,234" gives 1234 with the point and 1.234 with the comma.
    char mark;
    // No value means that the text is not a number as a whole, which is different from zero: ""
    // and "12 kg" give none, "1e-400" gives 0.
    std::optional<double> number;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class SortNumberIn : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SortNumberIn, ReadsTheNumberOrNone)
{
    const NumberCase& c = GetParam();
    // Compares the doubles exactly, with no tolerance, so "1.5e-3" must read as the very double
    // the compiler makes of 0.0015.
    EXPECT_EQ(NumberIn(c.text, c.mark), c.number);
}

// Numbers too large for a double stay numbers: "1e400" is past the largest double, about 1.8e308,
// and is expected as infinity, so it sorts after the other numbers instead of among the texts.
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Some literals are cut in two after a hex escape because the escape takes in as many hex digits
// as follow: in "\x92" "4" the 4 would otherwise become part of the escape. Groups are accepted
// only in threes after a first group of up to three digits, with one separator throughout and
// before the decimal mark, hence no number for "1,23,456", "1234,567", "1,234 567" and "1.234,567"
// read with the point.
INSTANTIATE_TEST_SUITE_P(
    Grid, SortNumberIn,
    ::testing::Values(
        NumberCase{"Whole", "42", '.', 42}, NumberCase{"LeadingZeros", "007", '.', 7},
        NumberCase{"Fraction", "3.25", '.', 3.25}, NumberCase{"CommaFraction", "3,25", ',', 3.25},
        NumberCase{"NoWholePart", ".5", '.', 0.5}, NumberCase{"NoFraction", "5.", '.', 5},
        NumberCase{"Minus", "-12.5", '.', -12.5}, NumberCase{"Plus", "+8", '.', 8},
        NumberCase{"MinusSign", "\xE2\x88\x92" "4", '.', -4}, NumberCase{"SpacesAround", "  17\t", '.', 17},
        NumberCase{"Exponent", "1.5e-3", '.', 0.0015}, NumberCase{"ExponentCapitalPlus", "2E+2", '.', 200},
        NumberCase{"CommaGroups", "1,234,567.5", '.', 1234567.5},
        NumberCase{"PointGroups", "1.234.567,5", ',', 1234567.5},
        NumberCase{"SpaceGroups", "12 345", ',', 12345}, NumberCase{"NoBreakSpaceGroups", "12\xC2\xA0" "345", '.', 12345},
        NumberCase{"NarrowNoBreakSpaceGroups", "1\xE2\x80\xAF" "000\xE2\x80\xAF" "000", ',', 1e6},
        NumberCase{"ApostropheGroups", "1'000'000.25", '.', 1000000.25},
        NumberCase{"AmbiguousGroupReadWithThePoint", "1,234", '.', 1234},
        NumberCase{"AmbiguousGroupReadWithTheComma", "1,234", ',', 1.234},
        NumberCase{"HugeIsInfinite", "1e400", '.', Infinity}, NumberCase{"HugeNegative", "-9e99999", '.', -Infinity},
        NumberCase{"TinyIsZero", "1e-400", '.', 0.0}, NumberCase{"LongDigitsRun", std::string(400, '9'), '.', Infinity},
        NumberCase{"Empty", "", '.', std::nullopt}, NumberCase{"Blank", "   ", '.', std::nullopt},
        NumberCase{"Unit", "12 kg", '.', std::nullopt}, NumberCase{"SignAlone", "-", '.', std::nullopt},
        NumberCase{"MarkAlone", ".", '.', std::nullopt}, NumberCase{"TwoDecimalMarks", "1.2.3", '.', std::nullopt},
        NumberCase{"GroupOfTwo", "1,23,456", '.', std::nullopt}, NumberCase{"FirstGroupOfFour", "1234,567", '.', std::nullopt},
        NumberCase{"MixedSeparators", "1,234 567", '.', std::nullopt}, NumberCase{"GroupAfterFraction", "1.234,567", '.', std::nullopt},
        NumberCase{"ExponentWithoutDigits", "1e", '.', std::nullopt}, NumberCase{"Hex", "0x1F", '.', std::nullopt},
        NumberCase{"InfinityWord", "inf", '.', std::nullopt}, NumberCase{"Date", "2018-05-12", '.', std::nullopt},
        NumberCase{"ZeroByte", "1\0"s, '.', std::nullopt}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

struct MarkCase {
    const char* name;
    std::vector<std::string> cells;
    char mark;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class SortDecimalMark : public ::testing::TestWithParam<MarkCase> {};

// One vote takes in the cells of the whole column before its mark is asked for, since a single
// cell may leave the question open.
TEST_P(SortDecimalMark, FollowsWhatTheCellsSpeakFor)
{
    TDecimalMarkVote vote;
    for (const std::string& cell : GetParam().cells)
        vote.Add(cell);
    EXPECT_EQ(vote.Mark(), GetParam().mark);
}

// "1,234" can be a grouped 1234 or a fraction. Beside "1.234,5", whose last mark is the comma, the
// comma is expected; a full vote of "1,234" for the point would make a tie, and a tie gives the
// point. "0,125" is not open in this way, as a group would not follow a lone zero.
INSTANTIATE_TEST_SUITE_P(
    Grid, SortDecimalMark,
    ::testing::Values(MarkCase{"NothingSaidIsThePoint", {"12", "abc", ""}, '.'},
                      MarkCase{"CommaFractions", {"3,5", "12,75", "1,234"}, ','},
                      MarkCase{"PointFractions", {"3.5", "1,234", "1,234,567"}, '.'},
                      MarkCase{"BothMarksTheLastDecides", {"1.234,5", "1,234"}, ','},
                      MarkCase{"SeveralCommasAreGroups", {"1,234,567", "1.234"}, '.'},
                      MarkCase{"ZeroBeforeTheMark", {"0,125"}, ','},
                      MarkCase{"TextsHaveNoSay", {"a,b", "Smith, John", "3.5"}, '.'},
                      MarkCase{"TieIsThePoint", {"3,5", "3.5"}, '.'}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

using Rows = std::vector<std::vector<std::string>>;

csv::TRowList RowListOf(const Rows& rows)
{
    csv::TRowList list(rows.size());
    // Rows keep the widths they are given; nothing is added to make them alike.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (const std::string& cell : rows[i])
            list[i].AppendNewCell(cell);
    return list;
}

// The texts of column 0 in the order the keys give.
std::vector<std::string> SortedTexts(const Rows& rows, const TSortKeys& keys)
{
    const csv::TRowList list = RowListOf(rows);
    std::vector<std::string> texts;
    // The sort starts at row 0, so its positions are also indexes into rows; with a later first
    // row that row would have to be added.
    for (const int row : SortedRowOrder(list, 0, keys))
        texts.push_back(rows[static_cast<std::size_t>(row)][0]);
    return texts;
}

struct OneKeyCase {
    const char* name;
    std::vector<std::string> texts;
    TSortKind kind;
    // Texts, not positions, so ties show their order only where the tied texts are written
    // differently, such as "0", "-0" and "0.0".
    std::vector<std::string> ascending;
    std::vector<std::string> descending;
};

void PrintTo(const OneKeyCase& c, std::ostream* os) { *os << c.name; }

class SortOneKey : public ::testing::TestWithParam<OneKeyCase> {};

TEST_P(SortOneKey, InBothDirections)
{
    const OneKeyCase& c = GetParam();
    Rows rows;
    for (const std::string& text : c.texts)
        rows.push_back({text});
    EXPECT_EQ(SortedTexts(rows, {{0, true, c.kind}}), c.ascending);
    EXPECT_EQ(SortedTexts(rows, {{0, false, c.kind}}), c.descending);
}

// NotNumbersAfterNumbersBothWays: descending turns the numbers around and the other texts around,
// but the texts stay behind the numbers. ColumnOfCommaFractions gives no mark; the cells
// themselves must lead to the comma, so that 2.05, 2.5 and 10.25 are compared. In
// NaturalLeadingZerosAlike "a007" and "a7" both hold 7 and keep their order. NaturalLongRun has
// 300 digits, more than an integer type or a double can hold, so runs have to be compared as
// digits.
INSTANTIATE_TEST_SUITE_P(
    Grid, SortOneKey,
    ::testing::Values(
        OneKeyCase{"NumbersByValue", {"10", "9", "-1", "1.5", "1e1"}, TSortKind::Number,
                   {"-1", "1.5", "9", "10", "1e1"}, {"10", "1e1", "9", "1.5", "-1"}},
        OneKeyCase{"NotNumbersAfterNumbersBothWays", {"b", "", "2", "a", "1"}, TSortKind::Number,
                   {"1", "2", "", "a", "b"}, {"2", "1", "b", "a", ""}},
        OneKeyCase{"ZeroAndMinusZeroAlike", {"0", "-0", "0.0"}, TSortKind::Number, {"0", "-0", "0.0"},
                   {"0", "-0", "0.0"}},
        OneKeyCase{"InfinitiesAtTheEnds", {"1e400", "5", "-1e400"}, TSortKind::Number, {"-1e400", "5", "1e400"},
                   {"1e400", "5", "-1e400"}},
        OneKeyCase{"ColumnOfCommaFractions", {"2,5", "10,25", "2,05"}, TSortKind::Number, {"2,05", "2,5", "10,25"},
                   {"10,25", "2,5", "2,05"}},
        OneKeyCase{"NaturalFileNames", {"file10", "file2", "File1", "file"}, TSortKind::Natural,
                   {"file", "File1", "file2", "file10"}, {"file10", "file2", "File1", "file"}},
        OneKeyCase{"NaturalLeadingZerosAlike", {"a007", "a7", "a06"}, TSortKind::Natural, {"a06", "a007", "a7"},
                   {"a007", "a7", "a06"}},
        OneKeyCase{"NaturalSeveralRuns", {"v1.10", "v1.9", "v1.9.1", "v10"}, TSortKind::Natural,
                   {"v1.9", "v1.9.1", "v1.10", "v10"}, {"v10", "v1.10", "v1.9.1", "v1.9"}},
        OneKeyCase{"NaturalLongRun", {std::string(300, '9'), "1" + std::string(299, '0'), "9"}, TSortKind::Natural,
                   {"9", "1" + std::string(299, '0'), std::string(300, '9')},
                   {std::string(300, '9'), "1" + std::string(299, '0'), "9"}}),
    [](const ::testing::TestParamInfo<OneKeyCase>& info) { return std::string(info.param.name); });

// An empty list of keys is an error, not a request to keep the rows as they are.
TEST(SortKeys, NoKeysIsRefused)
{
    EXPECT_THROW((void)SortedRowOrder(RowListOf({{"a"}}), 0, TSortKeys{}), EGridError);
}

// A plain comparison of each kind, written for the test: the sort must give the order a
// stable sort by it gives.
int Sign(long long value)
{
    return (value > 0) - (value < 0);
}

// Walks both texts with an index for each, as equal numbers may differ in length. Runs of digits
// that meet are compared by value, other bytes after folding. "file10" against "file2": the four
// letters agree, then the runs "10" and "2" have two digits and one, so the result is 1.
int CompareNatural(std::string_view a, std::string_view b)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // Both sides must be at a digit. A digit against another character is compared as a byte
        // below: in "a1" and "ab" the 1 is 49 and the folded b is 66, so "a1" comes first.
        if (digit(a[i]) && digit(b[j])) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && digit(a[endA]))
                ++endA;
            while (endB < b.size() && digit(b[endB]))
                ++endB;
            std::string_view runA = a.substr(i, endA - i);
            std::string_view runB = b.substr(j, endB - j);
            // A run of zeros alone has no other digit, and find_first_not_of then gives npos;
            // std::min cuts that to the run's length, as removing more than the view holds is
            // undefined. "0" and "000" both become empty, so they tie and come before "7".
            runA.remove_prefix(std::min(runA.find_first_not_of('0'), runA.size()));
            runB.remove_prefix(std::min(runB.find_first_not_of('0'), runB.size()));
            // With the leading zeros gone, the run with more digits is the larger number, so no
            // conversion is needed and none can overflow.
            if (runA.size() != runB.size())
                return runA.size() < runB.size() ? -1 : 1;
            // For runs of the same length, the order of the bytes is the order of the numbers.
            if (const int compared = runA.compare(runB); compared != 0)
                return Sign(compared);
            // Each index goes to the end of its own run: after "a007" and "a7" they stand at 4 and
            // 2.
            i = endA;
            j = endB;
            continue;
        }
        // Where char is signed, a byte above 127 would be negative and sort before the letters
        // without this cast.
        const int x = SortFolded(static_cast<unsigned char>(a[i]));
        const int y = SortFolded(static_cast<unsigned char>(b[j]));
        if (x != y)
            return Sign(x - y);
        ++i;
        ++j;
    }
    // At least one text has ended here, and the one with more left is the greater. The sizes are
    // unsigned, so they are made signed before subtracting: "v1.9" against "v1.9.1" is 0 - 2 and
    // gives -1, where the unsigned result would be a huge positive number.
    return Sign(static_cast<long long>(a.size() - i) - static_cast<long long>(b.size() - j));
}

// The comparison by one key, negative when a goes first, with the direction already applied. The
// mark matters for Number keys alone.
int CompareKey(const TSortKey& key, char mark, std::string_view a, std::string_view b)
{
    const int direction = key.Ascending ? 1 : -1;
    switch (key.Kind) {
    case TSortKind::Text:
        return direction * Sign(CompareTextAscii(a, b));
    case TSortKind::Natural:
        return direction * CompareNatural(a, b);
    case TSortKind::Number: {
        const std::optional<double> x = NumberIn(a, mark);
        const std::optional<double> y = NumberIn(b, mark);
        // Uses two comparisons instead of a difference: infinity minus infinity is not a number,
        // but here two equal infinities give 0 - 0 = 0, and so do 0 and -0.
        if (x && y)
            return direction * ((*x > *y) - (*x < *y));
        // Exactly one side is a number here, and it goes first. The direction is left out on
        // purpose of the rule that numbers lead both ways.
        if (x || y)
            return x ? -1 : 1;
        // Neither side is a number, so they are ordered as texts, and the direction applies again.
        return direction * Sign(CompareTextAscii(a, b));
    }
    }
    return 0;
}

std::vector<int> ReferenceOrder(const csv::TRowList& rows, const TSortKeys& keys)
{
    // Runs in step with keys: marks[k] is the mark for the column of keys[k]. It has to be settled
    // from the whole column before sorting, as a mark that changed between comparisons would give
    // no consistent order.
    std::vector<char> marks;
    for (const TSortKey& key : keys) {
        TDecimalMarkVote vote;
        for (const csv::TCSVRow& row : rows)
            vote.Add(row.TextView(key.Col));
        marks.push_back(vote.Mark());
    }
    std::vector<int> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const int col = keys[k].Col;
            const int compared = CompareKey(keys[k], marks[k], rows[static_cast<std::size_t>(a)].TextView(col),
                                            rows[static_cast<std::size_t>(b)].TextView(col));
            // The first key that tells the rows apart decides; later keys are looked at only on a
            // tie.
            if (compared != 0)
                return compared < 0;
        }
        // Rows alike by all keys count as equal, and the stable sort then keeps their order.
        return false;
    });
    return order;
}

// Cells made of few bytes, so that ties are many: numbers of several forms, numbers in text,
// words sharing long starts, zero bytes; some rows narrower than the keys' columns.
csv::TRowList RandomRows(std::mt19937& engine, int count)
{
    // Up to three pieces are joined, which makes new forms: "12", "," and "7" give "12,7", a comma
    // fraction that takes part in the vote on the mark, while "7" and "a" give a text with a
    // number in it.
    static const std::string Pieces[] = {"0", "7", "12", "-3", "2.5", "1e2", "a", "B", "file", "\0"s,
                                         "aaaaaaaaaaaaaaaa", ",", "x9"};
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(Pieces)) - 1);
    std::uniform_int_distribution<int> pieces(0, 3);
    // The keys name columns 0 to 2, so a row of width 1 lacks the last two and a row of width 0
    // lacks them all. That differs from a cell of no pieces, which is present but empty.
    std::uniform_int_distribution<int> width(0, 3);
    csv::TRowList rows(static_cast<std::size_t>(count));
    for (csv::TCSVRow& row : rows) {
        for (int col = width(engine); col > 0; --col) {
            std::string cell;
            for (int n = pieces(engine); n > 0; --n)
                cell += Pieces[piece(engine)];
            row.AppendNewCell(cell);
        }
    }
    return rows;
}

TEST(SortKeys, EqualAStableSortByEachKeyInTurn)
{
    std::mt19937 engine(23);
    std::uniform_int_distribution<int> keyCount(1, 3);
    std::uniform_int_distribution<int> col(0, 2);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int round = 0; round < 60; ++round) {
        // Rounds 0, 10, 20, 30, 40 and 50 have 20,000 rows, enough for the sort to split them into
        // parts; the others have 400.
        const csv::TRowList rows = RandomRows(engine, round % 10 == 0 ? 20000 : 400);
        TSortKeys keys;
        // Columns are drawn independently, so one may come up twice. The later key can still
        // matter: "a007" and "a7" tie in natural order but not as texts. The cast relies on the
        // kinds having the values 0 to 2; a kind with another value would not be drawn.
        for (int k = keyCount(engine); k > 0; --k)
            keys.push_back({col(engine), coin(engine) == 1, static_cast<TSortKind>(kind(engine))});
        SCOPED_TRACE(::testing::Message() << "round " << round);
        EXPECT_EQ(SortedRowOrder(rows, 0, keys), ReferenceOrder(rows, keys));
    }
}

TEST(SortKeys, TheFirstRowsStayOut)
{
    const Rows rows = {{"header", "h"}, {"b", "2"}, {"a", "2"}, {"c", "1"}};
    // Below the header the rows b, a, c are positions 0, 1, 2. The number in column 1 puts c first
    // with 1; b and a tie at 2, and the second key, descending by text, puts b before a, which
    // gives 2, 0, 1.
    const std::vector<int> order =
        SortedRowOrder(RowListOf(rows), 1, {{1, true, TSortKind::Number}, {0, false, TSortKind::Text}});
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
}

} // namespace
} // namespace quillon::grid
