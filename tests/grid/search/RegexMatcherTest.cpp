// Regular expressions: the cells they give up on at PCRE2's match limit are counted by every
// search (replace all, find, the filter), with the other cells still searched and replaced;
// and \w, \d, \b and case follow Unicode.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/search/CellFinder.h"
#include "grid/search/CellReplacer.h"
#include "grid/search/RegexMatcher.h"
#include "grid/search/RowFilter.h"

namespace quillon::grid {
namespace {

using testing_support::Fill;
using testing_support::Table;
using testing_support::TableOf;

// Long enough that `(a+)+$` reaches the match limit: a run of a's that a "b" ends.
const std::string Backtracking = std::string(40, 'a') + "b";

struct GivingUpCase {
    const char* name;
    std::string pattern;
    bool wholeCell;
    Table cells;
    Table expected;
    int replacements;
    std::uint64_t givenUp;
};

void PrintTo(const GivingUpCase& c, std::ostream* os) { *os << c.name; }

class RegexGivingUp : public ::testing::TestWithParam<GivingUpCase> {};

TEST_P(RegexGivingUp, ReplaceAllCountsTheCellsAndReplacesTheOthers)
{
    const GivingUpCase& c = GetParam();
    TGridTable table;
    Fill(table, c.cells);
    const TCellReplacer replacer(c.pattern, "x", true, c.wholeCell, true);
    int replacements = 0;
    {
        const TChangeStepScope step(table, "Replace all");
        replacements = ReplaceAll(table, replacer, {0, 0, table.ColCount() - 1, table.RowCount() - 1});
    }
    EXPECT_EQ(TableOf(table), c.expected);
    EXPECT_EQ(replacements, c.replacements);
    EXPECT_EQ(replacer.CellsGivenUp(), c.givenUp);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, RegexGivingUp,
    ::testing::Values(
        GivingUpCase{"MatchingCellsAmongThoseGivenUp", "(a+)+$", false,
                     {{"aaa", Backtracking}, {"b", Backtracking}, {"caa", "aab"}},
                     {{"x", Backtracking}, {"b", Backtracking}, {"cx", "aab"}}, 2, 2},
        // A match found before the limit is not replaced: the cell stays whole as it was.
        GivingUpCase{"CellWithAMatchBeforeTheLimitIsKept", "y|(a+)+$", false,
                     {{"y " + Backtracking, "y"}}, {{"y " + Backtracking, "x"}}, 1, 1},
        GivingUpCase{"WholeCells", "(a+)+$", true,
                     {{"aaaa", Backtracking, "aab"}}, {{"x", Backtracking, "aab"}}, 1, 1},
        // Matches of nothing run up to the text's end: no cell is given up on.
        GivingUpCase{"EmptyMatchesAtTheEnd", "z*", false, {{"ab", ""}}, {{"xaxbx", "x"}}, 4, 0},
        GivingUpCase{"NoneGivenUp", "a+b", false, {{"aab", "c"}}, {{"x", "c"}}, 1, 0}),
    [](const ::testing::TestParamInfo<GivingUpCase>& info) { return std::string(info.param.name); });

// Find next and the filter give up on the same cells and say how many, and still find and pass
// the cells past them.
TEST(RegexGivingUp, FindAndTheFilterCountTheCellsTheyPass)
{
    TGridTable table;
    Fill(table, {{"head", "er"}, {Backtracking, "c"}, {Backtracking, "aa"}, {"b", Backtracking}});
    const TCellMatcher matcher("(a+)+$", true, true);
    EXPECT_EQ(FindNextCell(table.Rows(), table.ColCount(), matcher, 0, 0), (TCellPosition{1, 2}));
    EXPECT_EQ(matcher.CellsGivenUp(), 2U);
    EXPECT_EQ(FindNextCell(table.Rows(), table.ColCount(), matcher, 0, 3), std::nullopt);
    EXPECT_EQ(matcher.CellsGivenUp(), 3U);

    const TPassingRows passing = RowsPassing(table.Rows(), 1, TRowFilter{"(a+)+$", -1, true}, table.ColCount());
    EXPECT_EQ(passing.Rows, (std::vector<int>{2}));
    EXPECT_EQ(passing.CellsGivenUp, 3U);
    EXPECT_EQ(RowsPassing(table.Rows(), 1, TRowFilter{"a+", -1, true}, table.ColCount()).CellsGivenUp, 0U);
    EXPECT_EQ(TCellMatcher("(a+)+$", true).CellsGivenUp(), 0U);
}

struct UnicodeCase {
    const char* name;
    std::string pattern;
    bool matchCase;
    std::string cell;
    std::string replacement;
    std::optional<std::string> expected; // nothing: no match
};

void PrintTo(const UnicodeCase& c, std::ostream* os) { *os << c.name; }

class RegexUnicode : public ::testing::TestWithParam<UnicodeCase> {};

TEST_P(RegexUnicode, FollowsUnicodeProperties)
{
    const UnicodeCase& c = GetParam();
    const TRegexMatcher matcher(c.pattern, c.matchCase);
    int count = 0;
    EXPECT_EQ(matcher.Replaced(c.cell, c.replacement, false, count), c.expected);
    EXPECT_EQ(matcher.Matches(c.cell), c.expected.has_value());
    EXPECT_EQ(matcher.CellsGivenUp(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, RegexUnicode,
    ::testing::Values(
        UnicodeCase{"WordsOfLettersAboveAscii", "(\\w+) (\\w+)", true, "José Müller", "\\2, \\1", "Müller, José"},
        UnicodeCase{"WordIsWhole", "^\\w+$", true, "Ærøskøbing", "x", "x"},
        UnicodeCase{"ArabicIndicDigits", "\\d+", true, "Nr. ١٢٣٤", "#", "Nr. #"},
        UnicodeCase{"DevanagariDigits", "^\\d\\d$", true, "४२", "n", "n"},
        UnicodeCase{"NoBoundaryInsideAWord", "\\bller\\b", true, "Herr Müller", "x", std::nullopt},
        UnicodeCase{"BoundaryAtAWordsEdge", "\\bMü", true, "Herr Müller", "Mu", "Herr Muller"},
        UnicodeCase{"AccentAnyCase", "é", false, "ÉTÉ", "e", "eTe"},
        UnicodeCase{"AccentMatchCase", "é", true, "ÉTÉ", "e", std::nullopt},
        UnicodeCase{"SharpSAndItsCapital", "straße", false, "STRAẞE", "x", "x"},
        // Case folding is one character to one: "ß" is not "SS".
        UnicodeCase{"SharpSIsNotDoubleS", "ß", false, "STRASSE", "x", std::nullopt},
        UnicodeCase{"KelvinSign", "\\d+k", false, "300\u212A", "T", "T"},
        UnicodeCase{"GreekWordAnyCase", "\\bσοφία\\b", false, "ΣΟΦΊΑ", "x", "x"}),
    [](const ::testing::TestParamInfo<UnicodeCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillon::grid
