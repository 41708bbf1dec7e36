// The reader: how bytes become (row, column, text) steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsvTestSupport.h"
#include "csv/CSVParser.h"
#include "io/MemoryStream.h"

namespace quillon::csv {
namespace {

using namespace std::string_literals;
using testing_support::ParseAll;
using testing_support::ParsedCell;

// The optional settings follow the three required members in declaration order, and the tables
// rely on this: designated initializers must keep that order, so a new setting goes where existing
// rows still compile. A row names just the settings it changes, and the rest stay at comma, double
// quote, no trimming and CR LF.
struct ParseCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique within its table.
    const char* name;
    std::string input;
    // The full list of cells, in reading order, as row, column and text. Row numbers count lines
    // of input, so they can begin above 0 when the first line is empty.
    std::vector<ParsedCell> expected;
    char separator = ',';
    char quote = '"';
    bool trim = false;
    // What the reader puts in place of each line break inside quotes, whatever kind was read: with
    // the default, a quoted x LF z comes out as x CR LF z. It plays no part in ending rows.
    std::string terminator = "\r\n";
    // When true, breaks inside quotes come out as they were read and the terminator is not used,
    // so a lone LF stays a lone LF even though the terminator is still CR LF.
    bool keepBreaks = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it a failing case would be printed as raw object bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    // The cut to 60 characters is made on the converted text, so the limit holds for what is
    // printed and not for the input's own length. The 1000-character cells of the quoting table
    // would otherwise flood the output.
    const std::string shown = testing_support::Visible(c.input);
    *os << c.name << ": '" << shown.substr(0, 60) << (shown.size() > 60 ? "...'" : "'");
}

// Holds no state: each case builds its own parser and stream in the test body, so no case can
// depend on the one before it. All five tables below run through this one fixture.
class ParserCases : public ::testing::TestWithParam<ParseCase> {};

// Compares the whole list of cells at once, so a missing, extra or misplaced cell fails the case
// just as a wrong text does.
TEST_P(ParserCases, ReadsCellsInStepOrder)
{
    const ParseCase& c = GetParam();
    TCSVParser parser;
    // Every setting is applied in each case, even at its default, so these tables test the values
    // in ParseCase and not whatever a new parser starts with. All of it is done before the parser
    // is given any input.
    parser.SetSeparatorChar(c.separator);
    parser.SetQuoteMark(c.quote);
    parser.SetTrimCellSpaces(c.trim);
    parser.SetRowTerminator(c.terminator);
    parser.SetKeepCellLineBreaks(c.keepBreaks);
    // A named local and not a temporary, because the parser is stepped once more after ParseAll
    // has returned and the stream must still exist then.
    io::TMemoryStream input{c.input};
    EXPECT_EQ(ParseAll(parser, input), c.expected);
    // Once exhausted, it stays exhausted.
    EXPECT_FALSE(parser.StepToNextCell());
}

// Named after what each input exercises.
const ParseCase kStructure[] = {
    {.name = "empty_input", .input = "", .expected = {}},
    {.name = "crlf_only", .input = "\r\n", .expected = {}},
    {.name = "lf_only", .input = "\n", .expected = {}},
    {.name = "cr_only", .input = "\r", .expected = {}},
    {.name = "lf_cr_only_is_two_breaks", .input = "\n\r", .expected = {{1, 0, ""}}},
    {.name = "two_rows_final_crlf", .input = "a,b\r\nc,d\r\n", .expected = {{0, 0, "a"}, {0, 1, "b"}, {1, 0, "c"}, {1, 1, "d"}}},
    {.name = "two_rows_no_final_break", .input = "a,b\r\nc,d", .expected = {{0, 0, "a"}, {0, 1, "b"}, {1, 0, "c"}, {1, 1, "d"}}},
    {.name = "rows_split_by_lone_lf", .input = "a,b\nc\n", .expected = {{0, 0, "a"}, {0, 1, "b"}, {1, 0, "c"}}},
    {.name = "rows_split_by_lone_cr", .input = "a\rb", .expected = {{0, 0, "a"}, {1, 0, "b"}}},
    {.name = "final_lone_cr_adds_no_row", .input = "a\r", .expected = {{0, 0, "a"}}},
    {.name = "lf_cr_is_two_breaks", .input = "a\n\rb", .expected = {{0, 0, "a"}, {1, 0, ""}, {2, 0, "b"}}},
    {.name = "cr_cr_is_two_breaks", .input = "a\r\rb", .expected = {{0, 0, "a"}, {1, 0, ""}, {2, 0, "b"}}},
    {.name = "cr_cr_lf_is_two_breaks", .input = "a\r\r\nb", .expected = {{0, 0, "a"}, {1, 0, ""}, {2, 0, "b"}}},
    {.name = "final_lf_cr_leaves_one_empty_row", .input = "a\n\r", .expected = {{0, 0, "a"}, {1, 0, ""}}},
    {.name = "trailing_separator", .input = "a,", .expected = {{0, 0, "a"}, {0, 1, ""}}},
    {.name = "trailing_separator_then_crlf", .input = "a,\r\n", .expected = {{0, 0, "a"}, {0, 1, ""}}},
    {.name = "leading_separator", .input = ",a", .expected = {{0, 0, ""}, {0, 1, "a"}}},
    {.name = "separators_only", .input = ",,\r\n,", .expected = {{0, 0, ""}, {0, 1, ""}, {0, 2, ""}, {1, 0, ""}, {1, 1, ""}}},
    {.name = "empty_line_inside_is_one_empty_cell", .input = "a\r\n\r\nb", .expected = {{0, 0, "a"}, {1, 0, ""}, {2, 0, "b"}}},
    {.name = "blank_last_line_is_one_empty_cell", .input = "a\r\n\r\n", .expected = {{0, 0, "a"}, {1, 0, ""}}},
    {.name = "empty_first_line_yields_no_cell", .input = "\r\na", .expected = {{1, 0, "a"}}},
    {.name = "two_empty_first_lines", .input = "\r\n\r\na", .expected = {{1, 0, ""}, {2, 0, "a"}}},
    {.name = "ragged_rows", .input = "a,b,c\r\nd\r\ne,f", .expected = {{0, 0, "a"}, {0, 1, "b"}, {0, 2, "c"}, {1, 0, "d"}, {2, 0, "e"}, {2, 1, "f"}}},
};

// A quote mark opens a quoted part only as the first character of a cell. Inside, a doubled mark
// stands for one; after the closing mark, the rest up to the next separator or break is plain text
// in which quotes mean nothing. So "a"b"c",d gives a from the quoted part, then b"c" as the tail,
// joined to ab"c", and then d. A part that is not closed runs to the end of the input, separators
// and breaks included.
const ParseCase kQuoting[] = {
    {.name = "doubled_quote", .input = "\"a\"\"b\"", .expected = {{0, 0, "a\"b"}}},
    {.name = "empty_quoted", .input = "\"\"", .expected = {{0, 0, ""}}},
    {.name = "one_quote_char", .input = "\"\"\"\"", .expected = {{0, 0, "\""}}},
    {.name = "empty_quoted_between", .input = "a,\"\",b", .expected = {{0, 0, "a"}, {0, 1, ""}, {0, 2, "b"}}},
    {.name = "separator_inside_quotes", .input = "\"a,b\",c", .expected = {{0, 0, "a,b"}, {0, 1, "c"}}},
    {.name = "crlf_inside_quotes", .input = "\"x,y\r\nz\"", .expected = {{0, 0, "x,y\r\nz"}}},
    {.name = "lone_lf_inside_quotes", .input = "\"x\nz\"", .expected = {{0, 0, "x\r\nz"}}},
    {.name = "lone_cr_inside_quotes", .input = "\"x\rz\"", .expected = {{0, 0, "x\r\nz"}}},
    {.name = "lf_cr_inside_quotes_two_breaks", .input = "\"x\n\rz\"", .expected = {{0, 0, "x\r\n\r\nz"}}},
    {.name = "cr_at_end_inside_quotes", .input = "\"x\r\",y", .expected = {{0, 0, "x\r\n"}, {0, 1, "y"}}},
    {.name = "quoted_then_next_row", .input = "\"a\"\r\nb", .expected = {{0, 0, "a"}, {1, 0, "b"}}},
    {.name = "quoted_then_tail", .input = "\"ab\"cd,e", .expected = {{0, 0, "abcd"}, {0, 1, "e"}}},
    {.name = "quoted_then_space", .input = "\"ab\" ,e", .expected = {{0, 0, "ab "}, {0, 1, "e"}}},
    {.name = "tail_keeps_later_quotes", .input = "\"a\"b\"c\",d", .expected = {{0, 0, "ab\"c\""}, {0, 1, "d"}}},
    {.name = "stray_quote_in_plain_cell", .input = "ab\"c,d", .expected = {{0, 0, "ab\"c"}, {0, 1, "d"}}},
    {.name = "space_before_quote_is_plain", .input = " \"a\"", .expected = {{0, 0, " \"a\""}}},
    {.name = "unterminated_at_end", .input = "\"abc", .expected = {{0, 0, "abc"}}},
    {.name = "unterminated_swallows_rest", .input = "\"a,b\r\nc", .expected = {{0, 0, "a,b\r\nc"}}},
    {.name = "unterminated_after_doubled_quote", .input = "\"a\"\"", .expected = {{0, 0, "a\""}}},
    {.name = "lone_opening_quote", .input = "x,\"", .expected = {{0, 0, "x"}, {0, 1, ""}}},
    // Cells longer than any internal chunk the reader may gather bytes in.
    {.name = "long_plain_cell", .input = std::string(1000, 'p') + ",q", .expected = {{0, 0, std::string(1000, 'p')}, {0, 1, "q"}}},
    {.name = "long_quoted_cell_with_tail", .input = "\"" + std::string(700, 'q') + "\"\"" + std::string(300, 'r') + "\"" + std::string(300, 't') + "\r\nz",
     .expected = {{0, 0, std::string(700, 'q') + "\"" + std::string(300, 'r') + std::string(300, 't')}, {1, 0, "z"}}},
    {.name = "quoted_last_cell_then_separator", .input = "\"a\",", .expected = {{0, 0, "a"}, {0, 1, ""}}},
};

// Inputs with a zero byte need the s suffix, since a plain literal turned into a string ends at
// the first zero byte. The byte order mark is a literal of its own because a hex escape takes in
// all hex digits that follow it, and the a after it is one.
const ParseCase kBytes[] = {
    {.name = "utf8_bom_is_cell_text", .input = "\xEF\xBB\xBF" "a,b", .expected = {{0, 0, "\xEF\xBB\xBF" "a"}, {0, 1, "b"}}},
    {.name = "nul_bytes_are_ordinary", .input = "a\0b,\0\r\n\0"s, .expected = {{0, 0, "a\0b"s}, {0, 1, "\0"s}, {1, 0, "\0"s}}},
    {.name = "nul_inside_quotes", .input = "\"\0,\0\""s, .expected = {{0, 0, "\0,\0"s}}},
    {.name = "high_bytes", .input = "\xE9\xFF,\x80", .expected = {{0, 0, "\xE9\xFF"}, {0, 1, "\x80"}}},
    {.name = "tabs_are_kept_without_trim", .input = "\ta\t,b", .expected = {{0, 0, "\ta\t"}, {0, 1, "b"}}},
    {.name = "spaces_are_kept_without_trim", .input = " a , b ", .expected = {{0, 0, " a "}, {0, 1, " b "}}},
};

// Trimming is not symmetric: only spaces go at the front, spaces and tabs at the end, and text
// inside quotes is left alone. Spaces before a quote mark are skipped and the mark still opens the
// cell, but a leading tab counts as text and makes the mark plain. In "a"  b  the quoted a is
// kept, the tail loses its last two spaces but not its first two, and the cell is a  b.
const ParseCase kTrim[] = {
    {.name = "spaces_both_sides", .input = "  a  ", .expected = {{0, 0, "a"}}, .trim = true},
    {.name = "leading_tab_stays_trailing_tab_goes", .input = "\ta\t", .expected = {{0, 0, "\ta"}}, .trim = true},
    {.name = "mixed_trailing_tabs_spaces", .input = "a \t \t,b", .expected = {{0, 0, "a"}, {0, 1, "b"}}, .trim = true},
    {.name = "inner_spaces_stay", .input = " a  b ", .expected = {{0, 0, "a  b"}}, .trim = true},
    {.name = "spaces_around_quoted", .input = "  \"a\"  ", .expected = {{0, 0, "a"}}, .trim = true},
    {.name = "quoted_keeps_inner_spaces", .input = "\" a \"", .expected = {{0, 0, " a "}}, .trim = true},
    {.name = "tail_after_quote_loses_trailing_only", .input = "\"a\"  b  ", .expected = {{0, 0, "a  b"}}, .trim = true},
    {.name = "per_cell", .input = " a , b \r\n c ", .expected = {{0, 0, "a"}, {0, 1, "b"}, {1, 0, "c"}}, .trim = true},
    {.name = "all_spaces_cell_is_empty", .input = "   ,x", .expected = {{0, 0, ""}, {0, 1, "x"}}, .trim = true},
    // Only the tail after the closing quote is trimmed, however long it is.
    {.name = "long_spaced_tail", .input = "\"a  \"" + std::string(300, ' ') + "b" + std::string(300, ' ') + "\t,c",
     .expected = {{0, 0, "a  " + std::string(300, ' ') + "b"}, {0, 1, "c"}}, .trim = true},
    {.name = "quoted_part_keeps_trailing_spaces", .input = "\"a  \"  ", .expected = {{0, 0, "a  "}}, .trim = true},
    {.name = "quote_after_tab_is_plain", .input = "\t\"a\"", .expected = {{0, 0, "\t\"a\""}}, .trim = true},
};

// A changed separator or quote mark turns the usual one into ordinary text: with ; and ' set, "d"
// keeps its double quotes. A tab used as separator ends the cell before trimming could take it for
// trailing blank, so two cells remain.
const ParseCase kDialects[] = {
    {.name = "semicolon_comma_is_text", .input = "a,b;c", .expected = {{0, 0, "a,b"}, {0, 1, "c"}}, .separator = ';'},
    {.name = "tab_delimiter", .input = "a\tb\r\n\t", .expected = {{0, 0, "a"}, {0, 1, "b"}, {1, 0, ""}, {1, 1, ""}}, .separator = '\t'},
    {.name = "tab_delimiter_with_trim_keeps_cells", .input = "a \tb", .expected = {{0, 0, "a"}, {0, 1, "b"}}, .separator = '\t', .trim = true},
    {.name = "pipe_delimiter_quoted", .input = "\"a|b\"|c", .expected = {{0, 0, "a|b"}, {0, 1, "c"}}, .separator = '|'},
    {.name = "single_quote_mark", .input = "'a;b''c';\"d\"", .expected = {{0, 0, "a;b'c"}, {0, 1, "\"d\""}}, .separator = ';', .quote = '\''},
    {.name = "dollar_delimiter", .input = "1$2$$", .expected = {{0, 0, "1"}, {0, 1, "2"}, {0, 2, ""}, {0, 3, ""}}, .separator = '$'},
    {.name = "lf_terminator_inside_quotes", .input = "\"a\r\nb\rc\"", .expected = {{0, 0, "a\nb\nc"}}, .terminator = "\n"},
    {.name = "empty_terminator_inside_quotes", .input = "\"a\r\nb\"", .expected = {{0, 0, "ab"}}, .terminator = ""},
    {.name = "long_terminator_inside_quotes", .input = "\"a\nb\"", .expected = {{0, 0, "a<br>b"}}, .terminator = "<br>"},
    // Kept as read: each kind of break, a CR LF split by nothing, a break at the cell's end,
    // and rows still ended by any break outside quotes.
    {.name = "kept_breaks_inside_quotes",
     .input = "\"a\r\nb\nc\rd\n\re\r\"\nx,\"\ny\"\r\n",
     .expected = {{0, 0, "a\r\nb\nc\rd\n\re\r"}, {1, 0, "x"}, {1, 1, "\ny"}},
     .keepBreaks = true},
};

// Shared by the five instantiations below. Names need to be unique only within one table, as each
// table has its own prefix.
auto CaseName = [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); };

// CR LF counts as one break, while LF CR, CR CR and LF LF count as two. A break at the end of the
// input closes its row without opening another, so a LF CR gives a in row 0 and one empty cell in
// row 1: LF ends row 0 and CR ends the empty row 1. An empty first line is the exception, as it
// uses up row 0 but gives no cell.
INSTANTIATE_TEST_SUITE_P(Structure, ParserCases, ::testing::ValuesIn(kStructure), CaseName);
INSTANTIATE_TEST_SUITE_P(Quoting, ParserCases, ::testing::ValuesIn(kQuoting), CaseName);
INSTANTIATE_TEST_SUITE_P(Bytes, ParserCases, ::testing::ValuesIn(kBytes), CaseName);
INSTANTIATE_TEST_SUITE_P(TrimCellSpaces, ParserCases, ::testing::ValuesIn(kTrim), CaseName);
INSTANTIATE_TEST_SUITE_P(Dialects, ParserCases, ::testing::ValuesIn(kDialects), CaseName);

// Stepping without a source is allowed and simply reports no cell. Column -1 means that no cell
// has been read yet, since the first cell of a row is column 0.
TEST(Parser, WithoutSourceReportsNoCells)
{
    TCSVParser parser;
    EXPECT_FALSE(parser.StepToNextCell());
    EXPECT_EQ(parser.RowNo(), 0);
    EXPECT_EQ(parser.ColNo(), -1);
    EXPECT_EQ(parser.CellValue(), "");
}

// Opening an input does not read a cell by itself: the position stays at row 0, column -1 until
// the first step. The input ends in a break to show that it does not move the row on, so the last
// position is row 1 and not 2.
TEST(Parser, PositionBeforeTheFirstStepAndAfterTheLast)
{
    TCSVParser parser;
    io::TMemoryStream input{"a,b\r\nc,dd\r\n"};
    parser.OpenInput(input);
    EXPECT_EQ(parser.RowNo(), 0);
    EXPECT_EQ(parser.ColNo(), -1);
    EXPECT_EQ(parser.CellValue(), "");
    while (parser.StepToNextCell()) {
    }
    // The failed step keeps the last cell's results.
    EXPECT_EQ(parser.RowNo(), 1);
    EXPECT_EQ(parser.ColNo(), 1);
    EXPECT_EQ(parser.CellValue(), "dd");
    // A second step past the end must fail like the first and still leave the last text in place,
    // so a caller may read it after its loop.
    EXPECT_FALSE(parser.StepToNextCell());
    EXPECT_EQ(parser.CellValue(), "dd");
}

// The first source is left in a given state, then a second one is attached.
struct ReattachCase {
    const char* name;
    std::string first;
    // Counts cells, not bytes: 4 steps on a,b CR LF c,d,e read a, b, c and d and leave e unread
    // when the second source arrives.
    int stepsOnFirst; // -1: until exhausted
    std::string second;
    std::vector<ParsedCell> expected;
};

void PrintTo(const ReattachCase& c, std::ostream* os) { *os << c.name; }

class ParserReattach : public ::testing::TestWithParam<ReattachCase> {};

// Whatever the parser still holds from the first source, such as a break not yet acted on or the
// end of input, has to be dropped by OpenInput alone, as nothing else resets it here.
TEST_P(ParserReattach, SecondSourceRestartsAtRowZeroColumnMinusOne)
{
    const ReattachCase& c = GetParam();
    TCSVParser parser;
    io::TMemoryStream first{c.first};
    parser.OpenInput(first);
    // With a negative count the left side is true on each pass, so only the failed step ends the
    // loop. With a count, the loop also stops early if the source runs out first.
    for (int i = 0; c.stepsOnFirst < 0 || i < c.stepsOnFirst; ++i)
        if (!parser.StepToNextCell())
            break;

    io::TMemoryStream second{c.second};
    parser.OpenInput(second);
    // Checked before any step, so it is OpenInput that must clear the position and the text, not
    // the first cell of the new source.
    EXPECT_EQ(parser.RowNo(), 0);
    EXPECT_EQ(parser.ColNo(), -1);
    EXPECT_EQ(parser.CellValue(), "");
    // Stepped by hand so that the cells come from the OpenInput call above, with no further
    // attaching in between.
    std::vector<ParsedCell> cells;
    while (parser.StepToNextCell())
        cells.push_back({parser.RowNo(), parser.ColNo(), parser.CellValue()});
    EXPECT_EQ(cells, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Parser, ParserReattach,
    ::testing::Values(
        // Mid-row, deep in the first source.
        ReattachCase{"mid_row", "a,b\r\nc,d,e", 4, "x,y", {{0, 0, "x"}, {0, 1, "y"}}},
        // Stopped on a line break: the pending break must not leak into the second source.
        ReattachCase{"at_pending_line_break", "a\r\nb", 1, "c,d", {{0, 0, "c"}, {0, 1, "d"}}},
        // Exhausted first source: the second must not be seen as ended.
        ReattachCase{"after_exhaustion", "a,b", -1, "c", {{0, 0, "c"}}},
        // Stopped inside nothing yet; second starts with a break so row 0 has no cell.
        ReattachCase{"second_starts_with_break", "a,b", 1, "\r\nz", {{1, 0, "z"}}},
        ReattachCase{"empty_second_source", "a,b", 1, "", {}}),
    [](const ::testing::TestParamInfo<ReattachCase>& info) { return std::string(info.param.name); });

// Two bytes are taken first, which leaves the stream at the separator. Reading on from there would
// give an empty cell and then c; the expected ab shows that the stream was taken back to its
// start.
TEST(Parser, OpenInputRewindsAStreamAlreadyReadFrom)
{
    io::TMemoryStream input{"ab,c"};
    char c = 0;
    ASSERT_EQ(input.ReadByte(c), 1);
    ASSERT_EQ(input.ReadByte(c), 1);
    TCSVParser parser;
    EXPECT_EQ(ParseAll(parser, input), (std::vector<ParsedCell>{{0, 0, "ab"}, {0, 1, "c"}}));
}

// The parser is exhausted when Restart is called, so the row count, the column and the end state
// must all be reset for the second reading to match.
TEST(Parser, RestartReadsTheSameSourceAgainAndLeavesItOpen)
{
    io::TMemoryStream input{"a\r\nb"};
    TCSVParser parser;
    const auto once = ParseAll(parser, input);
    parser.Restart();
    std::vector<ParsedCell> again;
    while (parser.StepToNextCell())
        again.push_back({parser.RowNo(), parser.ColNo(), parser.CellValue()});
    // Pins the first reading to known cells; otherwise two equally wrong or empty readings would
    // pass the comparison that follows.
    EXPECT_EQ(once, (std::vector<ParsedCell>{{0, 0, "a"}, {1, 0, "b"}}));
    EXPECT_EQ(again, once);
}

// Byte 0 is what the parser holds once the input has ended; a quote mark or a delimiter of
// byte 0 must not be taken for one more byte of input there (it used to loop for ever).
TEST(Parser, DialectOfByteZeroStopsAtTheEndOfInput)
{
    struct TCase {
        char quote;
        char separator;
        std::string input;
        std::vector<ParsedCell> expected;
    };
    // The lengths are given because the inputs hold zero bytes, at which a string made from the
    // pointer alone would end. The first input opens a quote and ends without closing it. The
    // second ends right on the closing mark, where the reader looks for a doubled one. The last
    // ends on a separator, which still owes one empty cell in column 1.
    const TCase cases[] = {
        {'\0', ',', std::string("\0x", 2), {{0, 0, "x"}}},
        {'\0', ',', std::string("\0x\0", 3), {{0, 0, "x"}}},
        {'"', '\0', std::string("a\0b", 3), {{0, 0, "a"}, {0, 1, "b"}}},
        {'"', '\0', std::string("a\0", 2), {{0, 0, "a"}, {0, 1, ""}}},
    };
    for (const TCase& c : cases) {
        TCSVParser parser;
        parser.SetQuoteMark(c.quote);
        parser.SetSeparatorChar(c.separator);
        io::TMemoryStream input(c.input);
        // The cases have no names, so the input is added to the message to tell which one failed.
        // The loop goes on to the next case after a failure.
        EXPECT_EQ(ParseAll(parser, input), c.expected) << testing_support::Visible(c.input);
    }
}

} // namespace
} // namespace quillon::csv
