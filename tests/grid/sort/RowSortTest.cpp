// The order of the Sort command: texts compared byte by byte with only a-z folded onto A-Z,
// and the stable row order built from it a few bytes at a time, which must agree with a
// plain stable sort by that comparison in both directions.

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/base/GridMessages.h"
#include "grid/model/GridTable.h"
#include "grid/sort/RowSort.h"

namespace quillon::grid {
namespace {

using namespace std::string_literals;
using testing_support::Fill;
using testing_support::TableOf;

// Keeps just the direction of a comparison, so that a case can expect -1, 0 or 1 whatever size of
// number the comparison returns: 7 gives 1 - 0 = 1, and -7 gives 0 - 1 = -1.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

struct CompareCase {
    // Also becomes the last part of the test's name through the lambda given to the suite, so it
    // must be unique within the suite and hold only characters GoogleTest accepts in a name.
    const char* name;
    std::string a;
    std::string b;
    int sign; // of CompareTextAscii(a, b)
};

// GoogleTest finds this overload through the argument's type and shows a failing case by its name;
// without it the raw bytes of the struct would be printed.
void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class SortCompareText : public ::testing::TestWithParam<CompareCase> {};

// Swapping the texts must turn the sign around, and 0 must stay 0. A comparison that is right one
// way round only would break the strict ordering a sort relies on.
TEST_P(SortCompareText, OrdersBothWaysRound)
{
    const CompareCase& c = GetParam();
    EXPECT_EQ(Sign(CompareTextAscii(c.a, c.b)), c.sign);
    EXPECT_EQ(Sign(CompareTextAscii(c.b, c.a)), -c.sign);
}

// Texts with a zero byte carry the s suffix, because a string made from a plain literal ends at
// the first zero: "a\0b"s has three bytes, "a\0b" would give just "a". Several cases guard the
// edges of the folding. "{" is 123 and "_" is 95, so "{" comes after; were it folded like a
// letter, by 32, it would be 91 and come before. "\xE0" and "\xC0" also lie 32 apart, as small and
// capital letters do, yet must stay different.
INSTANTIATE_TEST_SUITE_P(
    Grid, SortCompareText,
    ::testing::Values(
        CompareCase{"DigitsAsBytesNotNumbers", "10", "9", -1},
        CompareCase{"PrefixBeforeLonger", "1", "10", -1},
        CompareCase{"ShorterWordFirst", "a", "ab", -1},
        CompareCase{"LongerEvenWhenItsCaseDiffers", "ab", "A", 1},
        CompareCase{"EmptyBeforeAnything", "", "\x01", -1},
        CompareCase{"BothEmpty", "", "", 0},
        CompareCase{"EqualTexts", "same text", "same text", 0},
        CompareCase{"CaseFolded", "b", "B", 0},
        CompareCase{"CaseFoldedWord", "Hello World", "hELLO wORLD", 0},
        CompareCase{"FoldedLetterDecides", "apple", "Banana", -1},
        // 95 against letters as upper case (65..90), even when the letter is written small.
        CompareCase{"UnderscoreAfterUpper", "Y", "_x", -1},
        CompareCase{"UnderscoreAfterFoldedLower", "y", "_", -1},
        CompareCase{"AtSignBeforeLetters", "@", "a", -1},
        CompareCase{"BracketAfterFoldedLower", "[", "a", 1},
        CompareCase{"BacktickAfterFoldedLower", "`", "z", 1},
        CompareCase{"BraceAboveZNotFolded", "{", "_", 1},
        CompareCase{"HighByteAboveAscii", "\xC3\xA9", "z", 1},
        CompareCase{"HighBytesUnsigned", "\x80", "\x7F", 1},
        CompareCase{"HighBytesAmongThemselves", "\xC3\xA9", "\xC3\xBC", -1},
        CompareCase{"HighByteNotFolded", "\xE0", "\xC0", 1},
        CompareCase{"ZeroByteBeforeOtherBytes", "a\0b"s, "a\x01", -1},
        CompareCase{"ZeroByteAfterTheEnd", "a\0"s, "a", 1},
        CompareCase{"ZeroByteInsideEqual", "x\0y"s, "X\0Y"s, 0},
        CompareCase{"ZeroByteAlone", "\0"s, "", 1}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// The key column of the rows below; a row without a key text is narrower than that.
constexpr int KeyCol = 1;
using Keys = std::vector<std::optional<std::string>>;

// Gives row i the cell "row i" in column 0 and its key in column 1, so the sorted column is not
// the first one and a row without a key still has a cell.
csv::TRowList RowsWithKeys(const Keys& keys)
{
    csv::TRowList rows(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        rows[i].AppendNewCell(std::string("row ").append(std::to_string(i)));
        // Asks whether there is a key, not whether it has any text: "" still adds an empty cell,
        // while nullopt leaves the row one cell wide. The cases expect both to sort alike.
        if (keys[i])
            rows[i].AppendNewCell(*keys[i]);
    }
    return rows;
}

struct OrderCase {
    const char* name;
    Keys keys;
    // Rows at the top that stay out of the sort. The expected positions below count from this row,
    // not from the top of the list: with first 1, position 0 is row 1.
    int first;
    std::vector<int> ascending;
    // Written out separately because it is not the ascending order reversed. For "b", "B", "a"
    // ascending gives 2, 0, 1; reversed that would be 1, 0, 2, but the tie of "b" and "B" keeps
    // its order, so 0, 1, 2 is expected.
    std::vector<int> descending;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class SortRowOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SortRowOrder, Ascending)
{
    const OrderCase& c = GetParam();
    EXPECT_EQ(SortedRowOrder(RowsWithKeys(c.keys), c.first, KeyCol, true), c.ascending);
}

TEST_P(SortRowOrder, Descending)
{
    const OrderCase& c = GetParam();
    EXPECT_EQ(SortedRowOrder(RowsWithKeys(c.keys), c.first, KeyCol, false), c.descending);
}

// In FirstLeavesTheHeaderOut the sorted rows are "c", "a", "b" at positions 0, 1, 2, so ascending
// is 1, 2, 0. In NothingAfterFirst the first row equals the row count, which is allowed and gives
// an empty order. The cases with a zero as eighth, ninth or seventeenth byte need the length to
// count as well as the bytes: "1234567" must come before the same text with a zero byte added.
INSTANTIATE_TEST_SUITE_P(
    Grid, SortRowOrder,
    ::testing::Values(
        OrderCase{"TiesKeepTheirOrder", {"b", "B", "a"}, 0, {2, 0, 1}, {0, 1, 2}},
        OrderCase{"TiesKeepTheirOrderInEachGroup", {"a", "B", "A", "b"}, 0, {0, 2, 1, 3}, {1, 3, 0, 2}},
        OrderCase{"FirstLeavesTheHeaderOut", {"zz header", "c", "a", "b"}, 1, {1, 2, 0}, {0, 2, 1}},
        OrderCase{"NothingAfterFirst", {"b", "a"}, 2, {}, {}},
        OrderCase{"EmptyFirstAscendingLastDescending", {"x", "", "a", ""}, 0, {1, 3, 2, 0}, {0, 2, 1, 3}},
        OrderCase{"NarrowRowSortsAsEmpty", {"b", std::nullopt, "", "a"}, 0, {1, 2, 3, 0}, {0, 3, 1, 2}},
        // Alike for a long start (8, 16, 39 bytes): the next byte decides, or the length.
        OrderCase{"NinthByteDecides",
                  {"abcdefghZ", "ABCDEFGHa", "abcdefghij", "abcdefgh", "abcdefghA"},
                  0,
                  {3, 1, 4, 2, 0},
                  {0, 2, 1, 4, 3}},
        OrderCase{"PastSixteenBytes",
                  {"0123456789ABCDEFxyz1", "0123456789abcdefxyz0", "0123456789abcdefXYZ", "0123456789abcdefxyz0"},
                  0,
                  {2, 1, 3, 0},
                  {0, 1, 3, 2}},
        OrderCase{"SeventeenthByteDecides",
                  {"abcdefghijklmnopZ", "ABCDEFGHIJKLMNOPa", "abcdefghijklmnop", "abcdefghijklmnopA"},
                  0,
                  {2, 1, 3, 0},
                  {0, 1, 3, 2}},
        OrderCase{"LongTextsAlikeButForTheLastByte",
                  {std::string(39, 'q').append("b"), std::string(39, 'Q').append("a"), std::string(39, 'q').append("B"),
                   std::string(39, 'q')},
                  0,
                  {3, 1, 0, 2},
                  {0, 2, 1, 3}},
        // A zero byte in the text is not the end of a shorter text.
        OrderCase{"ZeroByte", {"a\0"s, "a", "a\0b"s, "A\x01", "A\0"s}, 0, {1, 0, 4, 2, 3}, {3, 2, 0, 4, 1}},
        OrderCase{"ZeroByteEighth", {"1234567\0"s, "1234567", "1234567\x01"}, 0, {1, 0, 2}, {2, 0, 1}},
        OrderCase{"ZeroByteNinth", {"12345678\0"s, "12345678", "12345678\0\0"s, "12345678\0"s}, 0, {1, 0, 3, 2},
                  {2, 0, 3, 1}},
        OrderCase{"ZeroByteSeventeenth", {"0123456789abcdef\0"s, "0123456789abcdef", "0123456789ABCDEF\0\0"s}, 0,
                  {1, 0, 2}, {2, 0, 1}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// The limit is the row count itself: with two rows, 2 is accepted and gives an empty order, while
// 3 and -1 must throw.
TEST(SortRowOrderFirst, OutsideTheRowsIsRefused)
{
    EXPECT_THROW((void)SortedRowOrder(RowsWithKeys({"a", "b"}), 3, KeyCol, true), EGridError);
    EXPECT_THROW((void)SortedRowOrder(RowsWithKeys({"a", "b"}), -1, KeyCol, true), EGridError);
}

// The order is what PermuteRows takes: applied to the table, the rows below the header are
// sorted and each row keeps its cells.
TEST(SortRowOrderApplied, SortsTheTableBelowTheHeader)
{
    TGridTable table;
    Fill(table, {{"name", "n"}, {"pear", "1"}, {"Apple", "2"}, {"fig", "3"}, {"apple", "4"}});
    // Both calls must be given the same first row, since the order holds positions counted from
    // it. Here the rows below the header are pear, Apple, fig, apple, and descending gives 0, 2,
    // 1, 3: the two apples tie and stay in their order.
    table.PermuteRows(1, SortedRowOrder(table.Rows(), 1, 0, false));
    EXPECT_EQ(TableOf(table), (testing_support::Table{
                                  {"name", "n"}, {"pear", "1"}, {"fig", "3"}, {"Apple", "2"}, {"apple", "4"}}));
}

// Random keys from a few bytes that fold, sort near letters, or are zero or above 127, often
// after a long shared start, so that ties, texts alike for more than 8 or 16 bytes and zero
// bytes come up often.
struct RandomCase {
    const char* name;
    unsigned seed;
    int first;
    int rows = 3000; // past 16,384 the sort splits the rows into parts first
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

Keys RandomKeys(unsigned seed, int count)
{
    // A list of characters rather than a string literal, so that sizeof counts exactly these seven
    // bytes and no closing zero; the zero byte is drawn because it is listed.
    static constexpr char Alphabet[] = {'a', 'A', '_', 'z', '0', '\0', '\xC3'};
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> byte(0, static_cast<int>(sizeof(Alphabet)) - 1);
    // One value in twenty stands for a row without a key cell, so about 150 of 3000 rows are
    // narrow.
    std::uniform_int_distribution<int> narrow(0, 19);
    // Lengths 0, 7 and 15, to which up to 12 random bytes are added: the first random byte is then
    // the first, eighth or sixteenth of the key, and the longest key has 27 bytes.
    static const std::string Starts[] = {"", "aaaaaaa", "aaaaaaaaaaaaaaa"};
    std::uniform_int_distribution<int> start(0, 2);
    Keys keys;
    for (int i = 0; i < count; ++i) {
        if (narrow(engine) == 0) {
            keys.emplace_back(std::nullopt);
            continue;
        }
        std::string key = Starts[start(engine)];
        for (int n = length(engine); n > 0; --n)
            key.push_back(Alphabet[byte(engine)]);
        keys.emplace_back(std::move(key));
    }
    return keys;
}

// The expected order by the plainest means: positions counted from the first sorted row, put in
// order by std::stable_sort with CompareTextAscii. Needs first to be between 0 and the row count,
// as the subtraction is unsigned.
std::vector<int> ReferenceOrder(const csv::TRowList& rows, int first, bool ascending)
{
    std::vector<int> order(rows.size() - static_cast<std::size_t>(first));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int compared = CompareTextAscii(rows[static_cast<std::size_t>(first + a)].TextView(KeyCol),
                                              rows[static_cast<std::size_t>(first + b)].TextView(KeyCol));
        // Descending turns the test around instead of reversing the finished order, so ties keep
        // their order both ways. Equal texts must give false in either direction, or
        // std::stable_sort would not have the strict ordering it requires.
        return ascending ? compared < 0 : compared > 0;
    });
    return order;
}

class SortRowOrderRandom : public ::testing::TestWithParam<RandomCase> {};

TEST_P(SortRowOrderRandom, EqualsAStableSortByTheComparison)
{
    const RandomCase& c = GetParam();
    const csv::TRowList rows = RowsWithKeys(RandomKeys(c.seed, c.rows));
    for (const bool ascending : {true, false}) {
        // Names the direction in a failure, which the two passes through the same check would
        // otherwise not tell apart.
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        EXPECT_EQ(SortedRowOrder(rows, c.first, KeyCol, ascending), ReferenceOrder(rows, c.first, ascending));
    }
}

// The last case sorts 70,000 - 2 = 69,998 rows and so takes the path that splits them; the other
// cases, with at most 3000, stay below that size. Fixed seeds make a failure repeat with the same
// standard library.
INSTANTIATE_TEST_SUITE_P(Grid, SortRowOrderRandom,
                         ::testing::Values(RandomCase{"Seed1", 1, 0}, RandomCase{"Seed2", 2, 0},
                                           RandomCase{"Seed3FromRow1", 3, 1}, RandomCase{"Seed4FromRow7", 4, 7},
                                           RandomCase{"Seed5SplitIntoParts", 5, 2, 70000}),
                         [](const ::testing::TestParamInfo<RandomCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillon::grid
