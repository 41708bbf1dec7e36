// Find and replace in cells: what a cell becomes, whole cells, case, bytes that are not UTF-8,
// and Replace all over a range as one undoable change.

#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/search/CellReplacer.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/base/GridMessages.h"
#include "tests/support/RecordingProgress.h"

namespace quillon::grid {
namespace {

using testing_support::Fill;
using testing_support::StepLog;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::Visible;

// Checks replacing at three levels. A table of ReplaceCase runs single cells through
// TCellReplacer, as plain text and as regular expressions; ReplaceAll then applies a replacer to a
// range of a TGridTable, with the change logged, undone and redone; and FindNext searches a table
// from a given cell. The regular expression tests also pin the error messages, cells that are not
// UTF-8 and patterns that backtrack heavily.
struct ReplaceCase {
    const char* name;
    std::string cell;
    std::string text;
    std::string replacement;
    bool matchCase;
    bool wholeCell;
    std::optional<std::string> expected; // nothing: the cell does not match
    int count;
    // Has a default so that the plain text cases can leave it out.
    bool regex = false;
};

// GoogleTest finds this through the type's namespace and names a failing case with it instead of
// dumping the struct's bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class CellReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(CellReplace, GivesTheCellWithItsMatchesReplaced)
{
    const ReplaceCase& c = GetParam();
    const TCellReplacer replacer(c.text, c.replacement, c.matchCase, c.wholeCell, c.regex);
    // No real count is -1, so Replaced has to set it even when nothing matches, where the cases
    // expect 0.
    int count = -1;
    const auto replaced = replacer.Replaced(c.cell, count);
    // Both sides become strings, with "none" for no match, so one comparison covers the match and
    // the text.
    EXPECT_EQ(replaced ? Visible(*replaced) : "none", c.expected ? Visible(*c.expected) : "none");
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(replacer.Matches(c.cell), c.expected.has_value());
}

// The search goes on after each match, never inside it or its replacement: "aa" in "aaa" is taken
// once and leaves "ba", and "a" to "aa" in "ab" ends at "aab". The pattern x* matches nothing
// before a, before b and at the end, hence 3 in "-a-b-". The literal after \xFF is split since a
// and b would be read as more hex digits.
INSTANTIATE_TEST_SUITE_P(
    Grid, CellReplace,
    ::testing::Values(
        ReplaceCase{"MatchCase", "Apple apple APPLE", "apple", "pear", true, false, "Apple pear APPLE", 1},
        ReplaceCase{"AnyCase", "Apple apple APPLE", "apple", "pear", false, false, "pear pear pear", 3},
        ReplaceCase{"AccentedAnyCase", "ÉCLAIR éclair", "é", "e", false, false, "eCLAIR eclair", 2},
        ReplaceCase{"NotOverlapping", "aaa", "aa", "b", true, false, "ba", 1},
        ReplaceCase{"ToNothing", "a-b-c", "-", "", true, false, "abc", 2},
        ReplaceCase{"ReplacementHoldsTheText", "ab", "a", "aa", true, false, "aab", 1},
        ReplaceCase{"NoMatch", "apple", "pear", "x", false, false, std::nullopt, 0},
        ReplaceCase{"WholeCellAnyCase", "Apple", "APPLE", "pear", false, true, "pear", 1},
        ReplaceCase{"WholeCellIsNotPart", "apple pie", "apple", "pear", false, true, std::nullopt, 0},
        ReplaceCase{"WholeCellMatchCase", "Apple", "apple", "pear", true, true, std::nullopt, 0},
        // Not UTF-8: only the exact bytes are replaced, so the others stay as they are.
        ReplaceCase{"BytesNotUtf8Kept", "\xFF" "ab AB", "ab", "x", false, false, "\xFF" "x AB", 1},
        ReplaceCase{"LineBreaksKept", "a\r\nb a", "a", "c", true, false, "c\r\nb c", 2},
        // Regular expressions: groups, case, whole cells, matches of nothing, line breaks.
        ReplaceCase{"RegexGroups", "2024-05-17", "(\\d+)-(\\d+)-(\\d+)", "\\3.\\2.\\1", true, false, "17.05.2024", 1, true},
        ReplaceCase{"RegexAnyCase", "Straße STRASSE", "stra(ss|ß)e", "Weg", false, false, "Weg Weg", 2, true},
        ReplaceCase{"RegexMatchCase", "Ab ab", "a(b)", "<\\1>", true, false, "Ab <b>", 1, true},
        ReplaceCase{"RegexWholeCellOnlyWhole", "abc", "b", "x", true, true, std::nullopt, 0, true},
        ReplaceCase{"RegexWholeCell", "abc", "a.c", "x", true, true, "x", 1, true},
        ReplaceCase{"RegexEmptyMatches", "ab", "x*", "-", true, false, "-a-b-", 3, true},
        ReplaceCase{"RegexAcrossLineBreak", "a\r\nb", "a\\s+b", "ab", true, false, "ab", 1, true},
        ReplaceCase{"RegexAccents", "Œuvre", "œ", "oe", false, false, "oeuvre", 1, true},
        ReplaceCase{"RegexNoMatch", "abc", "^b", "x", true, false, std::nullopt, 0, true}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

TEST(ReplaceAll, ReplacesInTheRangeOnlyAsOneStepThatUndoes)
{
    TGridTable table;
    Fill(table, {{"cat", "Cat", "dog"}, {"cat cat", "x", "CAT"}, {"cat", "cat", "cat"}});
    const Table before = TableOf(table);
    // Starts after the table is filled, so the log holds the replacement's step alone.
    StepLog log(table);
    int replacements = 0;
    {
        const TChangeStepScope step(table, "Replace all");
        // The range is left, top, right, bottom: columns 1 to 2 of rows 0 to 1. "Cat" and "CAT"
        // lie inside; "cat cat" in column 0 and the last row must stay.
        replacements = ReplaceAll(table, TCellReplacer("cat", "cow", false, false), {1, 0, 2, 1});
    }
    EXPECT_EQ(replacements, 2);
    EXPECT_EQ(TableOf(table), (Table{{"cat", "cow", "dog"}, {"cat cat", "x", "cow"}, {"cat", "cat", "cat"}}));
    ASSERT_EQ(log.Steps.size(), 1U);
    log.Steps.front()->Undo(table);
    EXPECT_EQ(TableOf(table), before);
    log.Steps.front()->Redo(table);
    EXPECT_EQ(TableOf(table)[1][2], "cow");

    // The whole table, matching case.
    EXPECT_EQ(ReplaceAll(table, TCellReplacer("cat", "", true, false), {0, 0, 2, 2}), 6);
    // Matches are counted, not cells: one in the first row, two in "cat cat" and three in the last
    // row make 6. The space between the two matches remains, and the "cow" cells from the redone
    // step do not match.
    EXPECT_EQ(TableOf(table), (Table{{"", "cow", "dog"}, {" ", "x", "cow"}, {"", "", ""}}));
}

// Not UTF-8: found, but replacing would change the bytes around the match.
TEST(ReplaceRegex, ACellThatIsNotUtf8IsFoundButLeftAsItIs)
{
    const TCellReplacer replacer("ab", "x", true, false, true);
    int count = -1;
    EXPECT_TRUE(replacer.Matches("\xFF" "ab"));
    // Matches being true is therefore no promise that Replaced returns a text, and a cell left
    // alone counts 0.
    EXPECT_EQ(replacer.Replaced("\xFF" "ab", count), std::nullopt);
    EXPECT_EQ(count, 0);
}

TEST(ReplaceRegex, APatternThatIsNoExpressionIsNamed)
{
    // Characters are counted from 1, so a fault at the end of the pattern is one past it: "a(b"
    // has 3 characters and reports 4. A valid pattern gives an empty string.
    EXPECT_EQ(RegexProblem("a(b"), "The regular expression is not valid: missing closing parenthesis at character 4.");
    EXPECT_EQ(RegexProblem("[z-a]"), "The regular expression is not valid: range out of order in character class at character 4.");
    EXPECT_EQ(RegexProblem("a(b)"), "");
    try {
        // The constructor itself throws, so a replacer never exists with a pattern that does not
        // compile.
        const TCellReplacer replacer("*", "", false, false, true);
        FAIL() << "no error";
    } catch (const EGridError& error) {
        EXPECT_STREQ(error.what(), "The regular expression is not valid: quantifier does not follow a repeatable item at character 1.");
    }
}

// An expression that backtracks without end gives up on a cell rather than hang, and the
// search over many rows reports after each row so that it can be cancelled.
TEST(ReplaceRegex, ACatastrophicPatternEndsAndReportsEveryRow)
{
    TGridTable table;
    // The "!" keeps $ from matching after the a's, and a run of 60 can be split into ones and twos
    // in a vast number of ways, all of which a plain backtracking search would try.
    std::vector<std::vector<std::string>> rows(3, std::vector<std::string>{std::string(60, 'a') + "!"});
    Fill(table, rows);
    const TCellReplacer replacer("(a|aa)+$", "x", true, false, true);
    quillon::testing::TRecordingProgress progress;
    EXPECT_FALSE(replacer.FindNext(table, 0, 0, progress).has_value());
    EXPECT_GE(progress.Reports().size(), 3U);
}

TEST(ReplaceFind, AWholeCellSearchPassesCellsThatOnlyHoldTheText)
{
    TGridTable table;
    Fill(table, {{"apple pie", "Apple"}, {"pineapple", "apple"}});
    const TCellReplacer whole("apple", "", false, true);
    EXPECT_EQ(whole.FindNext(table, 0, 0), (TCellPosition{1, 0}));
    // Arguments are column, then row. Column 2 is past the last one, so the search moves on to the
    // next row.
    EXPECT_EQ(whole.FindNext(table, 2, 0), (TCellPosition{1, 1}));
    EXPECT_EQ(TCellReplacer("apple", "", true, true).FindNext(table, 0, 0), (TCellPosition{1, 1}));
    // A start below the last row finds nothing: the search does not wrap to the top.
    EXPECT_EQ(whole.FindNext(table, 0, 2), std::nullopt);
}

} // namespace
} // namespace quillon::grid
