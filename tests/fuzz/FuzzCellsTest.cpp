// How the fuzz targets read cells out of their bytes, turn line breaks and report a
// difference: a fault here would make the targets check less than they claim.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCells.h"
#include "fuzz/FuzzTargets.h"

namespace quillon::fuzz {
namespace {

using ::testing::HasSubstr;

// Checks the fuzz targets' helpers against results worked out by hand, mostly from tables of
// cases. In the byte format the decoding cases pin down, 0xFE ends a cell, 0xFF ends a row and
// 0xFD makes the byte after it plain text. The tests share no state, so their order does not
// matter.
struct TDecodeCase {
    const char* Name;
    std::string Bytes;
    TCells Cells;
};

class DecodeCells : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeCells, GivesTheRowsAndCellsTheBytesDescribe)
{
    // The full name is needed: the fixture class is also called DecodeCells and would hide the
    // function.
    EXPECT_EQ(quillon::fuzz::DecodeCells(GetParam().Bytes), GetParam().Cells);
}

// A cell end opens another cell, so "a" 0xFE gives "a" and "", while no bytes give no row at all.
// The literals are split after \xFE and \xFF because a "b" or "c" right behind would be read as
// one more hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeCells,
    ::testing::Values(TDecodeCase{"Nothing", "", {}},
                      TDecodeCase{"OneCellWithoutRowEnd", "a", {{"a"}}},
                      TDecodeCase{"CellsAndRows", "a\xFE"
                                                  "b\xFF"
                                                  "c",
                                  {{"a", "b"}, {"c"}}},
                      TDecodeCase{"RowEndAloneIsOneEmptyCell", "\xFF", {{""}}},
                      TDecodeCase{"EmptyRowsAfterARow", "a\xFF\xFF\xFF", {{"a"}, {""}, {""}}},
                      TDecodeCase{"TrailingCellEnd", "a\xFE", {{"a", ""}}},
                      TDecodeCase{"LiteralGivesTheMarkBytes", "\xFD\xFF\xFD\xFE\xFD\xFD", {{"\xFF\xFE\xFD"}}},
                      TDecodeCase{"LiteralAtTheEndGivesNothing", "x\xFD", {{"x"}}},
                      TDecodeCase{"OtherBytesAsTheyAre", std::string("\0\r\n\"", 4), {{std::string("\0\r\n\"", 4)}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DecodeCellsLimit, StopsBeforeTheRowThatMakesTheTableTooLarge)
{
    // A first row as wide as half the limit: two rows fit, the third does not.
    const std::string wideRow = std::string(MaxDecodedCells / 2 - 1, '\xFE').append("\xFF");
    // The size that counts is rows times the widest row, not the cells spelled out: with "b" those
    // are only half the limit plus two, yet three rows of half the limit are too many.
    const TCells cells = quillon::fuzz::DecodeCells(wideRow + "a\xFF"
                                                              "b\xFF"
                                                              "c\xFF");
    // Ends the test on a wrong count, as the lines below index both rows.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].size(), MaxDecodedCells / 2);
    EXPECT_EQ(cells[1], std::vector<std::string>{"a"});
}

struct TLineBreakCase {
    const char* Name;
    std::string Text;
    std::string Terminator;
    std::string Expected;
};

class LineBreaksAs : public ::testing::TestWithParam<TLineBreakCase> {};

TEST_P(LineBreaksAs, TurnsEachLineBreakIntoTheTerminator)
{
    EXPECT_EQ(quillon::fuzz::LineBreaksAs(GetParam().Text, GetParam().Terminator), GetParam().Expected);
}

// CR LF has to be matched before a lone CR: "\r\r\n\n" is CR, CR LF, LF, three breaks and not
// four. The reverse pair, "\n\r", is two.
INSTANTIATE_TEST_SUITE_P(Cases, LineBreaksAs,
                         ::testing::Values(TLineBreakCase{"EachKindToLf", "a\r\nb\rc\nd", "\n", "a\nb\nc\nd"},
                                           TLineBreakCase{"CrThenCrLfThenLf", "\r\r\n\n", "\r\n", "\r\n\r\n\r\n"},
                                           TLineBreakCase{"LfCrIsTwoBreaks", "\n\r", "\r", "\r\r"},
                                           TLineBreakCase{"NoBreak", "plain", "\r\n", "plain"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FirstDifference, IsEmptyForEqualTablesAndNamesTheFirstCellThatDiffers)
{
    EXPECT_EQ(FirstDifference({{"a", "b"}, {"c"}}, {{"a", "b"}, {"c"}}), "");
    // Rows and columns count from 0, and control bytes are spelled out, so that LF and CR can be
    // told apart in the message.
    EXPECT_EQ(FirstDifference({{"a", "b"}, {"c\n"}}, {{"a", "b"}, {"c\r"}}),
              "row 1, column 0: expected \"c\\x0A\", got \"c\\x0D\"");
    EXPECT_THAT(FirstDifference({{"a"}}, {{"a", ""}}), HasSubstr("row 0: expected 1 cells, got 2"));
    EXPECT_THAT(FirstDifference({{"a"}}, {}), HasSubstr("expected 1 rows, got 0"));
}

TEST(Require, ThrowsTheMessageOfAViolatedProperty)
{
    EXPECT_NO_THROW(Require(true, "holds"));
    try {
        // Caught by hand rather than with EXPECT_THROW, to compare the message as well as the
        // type.
        Require(false, "the cells differ");
        FAIL() << "no exception";
    } catch (const EPropertyViolated& error) {
        EXPECT_STREQ(error.what(), "the cells differ");
    }
}

} // namespace
} // namespace quillon::fuzz
