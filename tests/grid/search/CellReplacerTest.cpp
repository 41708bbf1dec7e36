// Find and replace in cells: what a cell becomes, whole cells, case, bytes that are not UTF-8,
// and Replace all over a range as one undoable change.

#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/search/CellReplacer.h"
#include "grid/changes/ChangeStepScope.h"

namespace quillon::grid {
namespace {

using testing_support::Fill;
using testing_support::StepLog;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::Visible;

struct ReplaceCase {
    const char* name;
    std::string cell;
    std::string text;
    std::string replacement;
    bool matchCase;
    bool wholeCell;
    std::optional<std::string> expected; // nothing: the cell does not match
    int count;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class CellReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(CellReplace, GivesTheCellWithItsMatchesReplaced)
{
    const ReplaceCase& c = GetParam();
    const TCellReplacer replacer(c.text, c.replacement, c.matchCase, c.wholeCell);
    int count = -1;
    const auto replaced = replacer.Replaced(c.cell, count);
    EXPECT_EQ(replaced ? Visible(*replaced) : "none", c.expected ? Visible(*c.expected) : "none");
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(replacer.Matches(c.cell), c.expected.has_value());
}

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
        ReplaceCase{"LineBreaksKept", "a\r\nb a", "a", "c", true, false, "c\r\nb c", 2}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.name); });

TEST(ReplaceAll, ReplacesInTheRangeOnlyAsOneStepThatUndoes)
{
    TGridTable table;
    Fill(table, {{"cat", "Cat", "dog"}, {"cat cat", "x", "CAT"}, {"cat", "cat", "cat"}});
    const Table before = TableOf(table);
    StepLog log(table);
    int replacements = 0;
    {
        const TChangeStepScope step(table, "Replace all");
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
    EXPECT_EQ(TableOf(table), (Table{{"", "cow", "dog"}, {" ", "x", "cow"}, {"", "", ""}}));
}

TEST(ReplaceFind, AWholeCellSearchPassesCellsThatOnlyHoldTheText)
{
    TGridTable table;
    Fill(table, {{"apple pie", "Apple"}, {"pineapple", "apple"}});
    const TCellReplacer whole("apple", "", false, true);
    EXPECT_EQ(whole.FindNext(table, 0, 0), (TCellPosition{1, 0}));
    EXPECT_EQ(whole.FindNext(table, 2, 0), (TCellPosition{1, 1}));
    EXPECT_EQ(TCellReplacer("apple", "", true, true).FindNext(table, 0, 0), (TCellPosition{1, 1}));
    EXPECT_EQ(whole.FindNext(table, 0, 2), std::nullopt);
}

} // namespace
} // namespace quillon::grid
