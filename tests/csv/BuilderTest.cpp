// The writer: minimal quoting, escaping, line-break normalisation, delimiters and row ends.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CsvTestSupport.h"
#include "csv/CSVBuilder.h"
#include "io/MemoryStream.h"

namespace quillon::csv {
namespace {

using namespace std::string_literals;
using testing_support::Visible;

// A sequence of rows written with WriteCell/EndRow; an empty row means EndRow alone.
using Rows = std::vector<std::vector<std::string>>;

// Settings must be made on the builder before the call. OpenOutput empties the builder's own
// buffer first, so the result holds these rows alone even if the builder was used before.
std::string Build(TCSVBuilder& builder, const Rows& rows)
{
    builder.OpenOutput();
    for (const auto& row : rows) {
        for (const auto& cell : row)
            builder.WriteCell(cell);
        // Called once a row even when the row has no cells, so {{}} gives a bare row end, the same
        // bytes as {{""}}.
        builder.EndRow();
    }
    return builder.OwnBuffer().Bytes();
}

// The cases name the fields they set, and C++ wants those names in the order of declaration, so
// moving a field here breaks the table below. A field left out takes the default given here.
struct BuildCase {
    const char* name;
    Rows rows;
    std::string expected;
    char separator = ',';
    // Ends rows and, unless keepBreaks is set, replaces the line breaks in cells too: with "\n"
    // the cell "a\r\nb" is written as "a\nb" in quotes.
    std::string terminator = "\r\n";
    // Whether a space or tab at either end of a cell is enough to quote it; one in the middle
    // never is.
    bool quoteSpaced = true;
    bool keepBreaks = false;
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class BuilderCases : public ::testing::TestWithParam<BuildCase> {};

// All four settings are passed on in every case, so the results do not depend on what the builder
// starts with.
TEST_P(BuilderCases, WritesExactBytes)
{
    const BuildCase& c = GetParam();
    TCSVBuilder builder;
    builder.SetSeparatorChar(c.separator);
    builder.SetRowTerminator(c.terminator);
    builder.SetQuoteSpacedCells(c.quoteSpaced);
    builder.SetKeepCellLineBreaks(c.keepBreaks);
    EXPECT_EQ(Visible(Build(builder, c.rows)), Visible(c.expected));
}

// Breaks are converted before the need for quotes is judged: with "<br>" as row end, "a\nb"
// becomes a<br>b, which holds nothing to quote. Only CR LF in that order counts as one break, so
// LF CR gives two. Literals such as "\xBF" "a" are split because a hex escape takes in every hex
// digit that follows, and a, b and c are such digits. The case with a zero byte needs the s
// suffix, or the string would end at that byte.
const BuildCase kBuild[] = {
    {.name = "two_cells", .rows = {{"a", "b"}}, .expected = "a,b\r\n"},
    {.name = "three_empty_cells", .rows = {{"", "", ""}}, .expected = ",,\r\n"},
    {.name = "one_empty_cell_is_bare_terminator", .rows = {{""}}, .expected = "\r\n"},
    {.name = "end_row_alone", .rows = {{}}, .expected = "\r\n"},
    {.name = "two_end_rows", .rows = {{}, {}}, .expected = "\r\n\r\n"},
    {.name = "inner_space_not_quoted", .rows = {{"a b"}}, .expected = "a b\r\n"},
    {.name = "inner_tab_not_quoted", .rows = {{"a\tb"}}, .expected = "a\tb\r\n"},
    {.name = "leading_space_quoted", .rows = {{" a"}}, .expected = "\" a\"\r\n"},
    {.name = "trailing_space_quoted", .rows = {{"a "}}, .expected = "\"a \"\r\n"},
    {.name = "trailing_tab_quoted", .rows = {{"a\t"}}, .expected = "\"a\t\"\r\n"},
    {.name = "leading_tab_quoted", .rows = {{"\ta"}}, .expected = "\"\ta\"\r\n"},
    {.name = "two_spaces_only_quoted", .rows = {{"  "}}, .expected = "\"  \"\r\n"},
    {.name = "delimiter_quoted", .rows = {{"a,b"}}, .expected = "\"a,b\"\r\n"},
    {.name = "quote_doubled", .rows = {{"a\"b"}}, .expected = "\"a\"\"b\"\r\n"},
    {.name = "lone_quote", .rows = {{"\""}}, .expected = "\"\"\"\"\r\n"},
    {.name = "quotes_at_both_ends", .rows = {{"\"x\""}}, .expected = "\"\"\"x\"\"\"\r\n"},
    {.name = "lf_becomes_crlf_and_quoted", .rows = {{"a\nb"}}, .expected = "\"a\r\nb\"\r\n"},
    {.name = "cr_becomes_crlf_and_quoted", .rows = {{"a\rb"}}, .expected = "\"a\r\nb\"\r\n"},
    {.name = "crlf_stays_and_quoted", .rows = {{"a\r\nb"}}, .expected = "\"a\r\nb\"\r\n"},
    {.name = "kept_breaks_as_they_are",
     .rows = {{"\xEF\xBB\xBFg\nh", "a\nb"}, {"c\rd", "e\r\nf"}},
     .expected = "\"\xEF\xBB\xBFg\nh\",\"a\nb\"\n\"c\rd\",\"e\r\nf\"\n",
     .terminator = "\n",
     .keepBreaks = true},
    {.name = "lf_cr_is_two_breaks", .rows = {{"a\n\rb"}}, .expected = "\"a\r\n\r\nb\"\r\n"},
    {.name = "break_at_end_quoted", .rows = {{"a\r"}, {"b"}}, .expected = "\"a\r\n\"\r\nb\r\n"},
    {.name = "other_bytes_never_quote", .rows = {{"\0\x01\xff;|*:$'"s}}, .expected = "\0\x01\xff;|*:$'\r\n"s},
    {.name = "no_separator_after_last_cell", .rows = {{"a", ""}, {"", "b"}}, .expected = "a,\r\n,b\r\n"},
    {.name = "ragged_rows", .rows = {{"a"}, {}, {"b", "c", "d"}}, .expected = "a\r\n\r\nb,c,d\r\n"},
    {.name = "spaced_cells_unquoted_when_switched_off", .rows = {{" a", "b\t", "  "}}, .expected = " a,b\t,  \r\n", .quoteSpaced = false},
    {.name = "switch_off_still_quotes_delimiter", .rows = {{" a,b "}}, .expected = "\" a,b \"\r\n", .quoteSpaced = false},
    {.name = "lf_terminator", .rows = {{"a\r\nb", "c"}, {"d"}}, .expected = "\"a\nb\",c\nd\n", .terminator = "\n"},
    // Converted breaks no longer force quoting when the terminator holds neither CR nor LF.
    {.name = "terminator_without_cr_lf", .rows = {{"a\nb", "c"}}, .expected = "a<br>b,c<br>", .terminator = "<br>"},
    {.name = "empty_terminator", .rows = {{"a\r\nb"}, {"c"}}, .expected = "abc", .terminator = ""},
    // A reader takes the bytes of a UTF-8 byte-order mark at the start for the mark.
    {.name = "mark_bytes_quoted_only_at_the_start",
     .rows = {{"\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "b"}, {"\xEF\xBB\xBF" "c"}},
     .expected = "\"\xEF\xBB\xBF" "a\",\xEF\xBB\xBF" "b\r\n\xEF\xBB\xBF" "c\r\n"},
    {.name = "mark_bytes_alone_quoted_at_the_start", .rows = {{"\xEF\xBB\xBF"}}, .expected = "\"\xEF\xBB\xBF\"\r\n"},
    {.name = "mark_bytes_after_an_empty_row_unquoted", .rows = {{}, {"\xEF\xBB\xBF"}}, .expected = "\r\n\xEF\xBB\xBF\r\n"},
    {.name = "part_of_the_mark_unquoted", .rows = {{"\xEF\xBB" "x"}}, .expected = "\xEF\xBB" "x\r\n"},
    {.name = "mark_bytes_with_a_line_break_quoted_once", .rows = {{"\xEF\xBB\xBF\n"}}, .expected = "\"\xEF\xBB\xBF\r\n\"\r\n"},
};

// GoogleTest wants these names unique within the suite and made of letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(Builder, BuilderCases, ::testing::ValuesIn(kBuild),
                         [](const ::testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

// Minimal quoting under each delimiter the program offers.
struct DelimiterCase {
    const char* name;
    char delimiter;
};

void PrintTo(const DelimiterCase& c, std::ostream* os) { *os << c.name; }

class BuilderDelimiters : public ::testing::TestWithParam<DelimiterCase> {};

// Holds the same characters as the list of cases below. A delimiter added there must be added here
// too, or no test tries it as an ordinary character under the others.
const std::string kAllDelimiters = ",;|*:$\t";

TEST_P(BuilderDelimiters, QuotesOnlyForTheActiveDelimiter)
{
    const char d = GetParam().delimiter;
    TCSVBuilder builder;
    builder.SetSeparatorChar(d);
    for (const char other : kAllDelimiters) {
        // The s makes this a std::string; a plain literal plus a char would move a pointer instead
        // of joining text.
        const std::string cell = "a"s + other + "b";
        // A tab in the middle is quoted only when it is the delimiter, since the rule for spaced
        // cells looks at the ends alone.
        const std::string expected = other == d ? "\"" + cell + "\"" : cell;
        EXPECT_EQ(Visible(builder.EncodeCell(cell)), Visible(expected)) << "delimiter " << Visible({&d, 1});
    }
    // A cell that is only the delimiter, and the delimiter at either end.
    const std::string lone(1, d);
    // With a tab as delimiter these cells trip the rule for spaced ends too, and still get one
    // pair of quotes.
    EXPECT_EQ(builder.EncodeCell(lone), "\"" + lone + "\"");
    EXPECT_EQ(builder.EncodeCell(lone + "x"), "\"" + lone + "x\"");
    EXPECT_EQ(builder.EncodeCell("x" + lone), "\"x" + lone + "\"");
}

TEST_P(BuilderDelimiters, WritesRowsJoinedByExactlyOneDelimiter)
{
    const char d = GetParam().delimiter;
    TCSVBuilder builder;
    builder.SetSeparatorChar(d);
    const std::string D(1, d);
    // Every other delimiter inside a cell stays unquoted; quotes, breaks and spaced ends do not.
    std::string others;
    // The tab is left out because it comes last in the list: it would end the cell and have it
    // quoted as spaced.
    for (const char c : kAllDelimiters)
        if (c != d && c != '\t')
            others += c;
    const std::string got = Build(builder, {{"x", others, "", "q\"q", " s"}, {"l\nf", "", ""}});
    // With a comma the first row is x,;|*:$,,"q""q"," s" where the two commas in a row enclose the
    // empty cell. The two empty cells ending the second row leave two delimiters before the row
    // end.
    const std::string expected = "x" + D + others + D + D + "\"q\"\"q\"" + D + "\" s\"\r\n"
                               + "\"l\r\nf\"" + D + D + "\r\n";
    EXPECT_EQ(Visible(got), Visible(expected));
}

// GoogleTest joins tests and values when it starts, so the tests of this suite further down run
// with each of these delimiters too.
INSTANTIATE_TEST_SUITE_P(
    Builder, BuilderDelimiters,
    ::testing::Values(DelimiterCase{"comma", ','}, DelimiterCase{"semicolon", ';'}, DelimiterCase{"pipe", '|'},
                      DelimiterCase{"asterisk", '*'}, DelimiterCase{"colon", ':'}, DelimiterCase{"dollar", '$'},
                      DelimiterCase{"tab", '\t'}),
    [](const ::testing::TestParamInfo<DelimiterCase>& info) { return std::string(info.param.name); });

// The quoting rule spelled out byte by byte, to compare the builder's word-at-a-time scan against.
std::string ReferenceEncode(std::string_view text, char delimiter, char quote, bool quoteSpaced)
{
    // Works on the text as it stands: it converts no line breaks and knows nothing of a byte-order
    // mark, so a comparison with WriteCell has to convert the breaks beforehand.
    bool mustQuote = false;
    // The check for empty comes first because front and back are undefined on an empty view.
    if (!text.empty() && quoteSpaced) {
        const char first = text.front();
        const char last = text.back();
        mustQuote = first == ' ' || first == '\t' || last == ' ' || last == '\t';
    }
    for (const char c : text)
        mustQuote = mustQuote || c == '\r' || c == '\n' || c == delimiter || c == quote;
    if (!mustQuote)
        return std::string(text);
    std::string out(1, quote);
    for (const char c : text) {
        out.push_back(c);
        // A quote mark goes out twice, so a"b becomes "a""b" within the outer pair.
        if (c == quote)
            out.push_back(quote);
    }
    out.push_back(quote);
    return out;
}

// A trigger is put at each position in turn, so that none can be missed at the edge of a word or
// in the bytes left over after the last whole word.
TEST_P(BuilderDelimiters, OneTriggerAtAnyPositionOfAnyLengthForcesQuoting)
{
    const char d = GetParam().delimiter;
    TCSVBuilder builder;
    builder.SetSeparatorChar(d);
    // Every length up to a few words, every position, each trigger; the filler includes bytes
    // one away from the triggers and bytes above 127, which a faulty scan could confuse with them.
    const std::string fillers = std::string("a\x0b\x0c\x0e\x09\x80\xff") + static_cast<char>(d + 1)
                              + static_cast<char>(d - 1) + "!#";
    for (const char filler : fillers) {
        // Such a filler would itself force quotes. With a tab as delimiter this drops both the tab
        // and the byte after it, which is LF.
        if (filler == d || filler == '\r' || filler == '\n')
            continue;
        for (std::size_t length = 1; length <= 40; ++length) {
            // The x in front keeps a tab filler from making the cell start spaced; at length 1 it
            // is the whole text.
            const std::string plain = "x" + std::string(length - 1, filler);
            std::string text = plain;
            // Does the same for the end of the cell, where a tab filler would otherwise force
            // quotes.
            if (text.back() == '\t' || text.back() == ' ')
                text.back() = 'x';
            // Shows that the text needs no quotes by itself, so any quotes below are due to the
            // trigger.
            ASSERT_EQ(builder.EncodeCell(text), text) << "length " << length << " filler " << int(filler);
            for (const char trigger : {'\r', '\n', d, '"'}) {
                for (std::size_t at = 0; at < length; ++at) {
                    std::string with = text;
                    // Replaces a byte instead of inserting one, so the length under test stays as
                    // the loop gave it.
                    with[at] = trigger;
                    ASSERT_EQ(Visible(builder.EncodeCell(with)), Visible(ReferenceEncode(with, d, '"', true)))
                        << "length " << length << " trigger at " << at;
                    // Guards against the builder and the reference both missing a trigger, which
                    // the comparison above would let pass.
                    ASSERT_NE(builder.EncodeCell(with), with);
                }
            }
        }
    }
}

TEST_P(BuilderDelimiters, RandomCellsAreWrittenAsTheByteByByteRuleSays)
{
    const char d = GetParam().delimiter;
    // Seeded from the delimiter, so a failure comes back on the next run. The distribution's
    // results may differ between standard libraries, though the engine's do not.
    std::mt19937 rng(static_cast<unsigned>(d) * 131u);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (const bool quoteSpaced : {true, false}) {
        TCSVBuilder builder;
        builder.SetSeparatorChar(d);
        builder.SetQuoteSpacedCells(quoteSpaced);
        for (int i = 0; i < 4000; ++i) {
            // Mostly harmless bytes, so that unquoted long cells are common too.
            std::string text(static_cast<std::size_t>(pick(0, 40)), '\0');
            for (char& c : text) {
                // Of 61 equally likely values, six choose a special byte outright, 14 a byte above
                // 127, five a control byte and 36 a printable one. The last two ranges can hit a
                // special byte as well.
                const int kind = pick(0, 60);
                c = kind == 0   ? '\r'
                  : kind == 1   ? '\n'
                  : kind == 2   ? d
                  : kind == 3   ? '"'
                  : kind == 4   ? ' '
                  : kind == 5   ? '\t'
                  : kind < 20   ? static_cast<char>(pick(128, 255))
                  : kind < 25   ? static_cast<char>(pick(0, 31))
                                : static_cast<char>(pick(32, 126));
            }
            // The row as written: the breaks become CR LF first, then the quoting rule applies.
            std::string converted;
            // CR LF is taken as one break by stepping over its LF, while any other CR or LF counts
            // alone: "\r\n\n" becomes two CR LF, and so does "\n\r".
            for (std::size_t k = 0; k < text.size(); ++k) {
                if (text[k] == '\r' || text[k] == '\n') {
                    converted += "\r\n";
                    if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')
                        ++k;
                } else {
                    converted.push_back(text[k]);
                }
            }
            // EncodeCell leaves line breaks alone, so it is held against the text as drawn, and
            // WriteCell below against the converted one.
            ASSERT_EQ(Visible(builder.EncodeCell(text)), Visible(ReferenceEncode(text, d, '"', quoteSpaced)));
            // Opened anew for each cell; otherwise the buffer would still hold the earlier cells
            // and a delimiter would come before this one.
            builder.OpenOutput();
            builder.WriteCell(text);
            ASSERT_EQ(Visible(builder.OwnBuffer().Bytes()), Visible(ReferenceEncode(converted, d, '"', quoteSpaced)));
        }
    }
}

TEST_P(BuilderDelimiters, WriteRowWritesWhatWriteCellForEachCellWrites)
{
    // Rows of random cells, most of them plain, some with a trigger, a spaced edge or a
    // byte-order mark up front; written whole and cell by cell, with cells asked for beyond
    // the row's end too.
    const char d = GetParam().delimiter;
    std::mt19937 rng(static_cast<unsigned>(d) * 7u);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Six characters, matched by the index range 0 to 5 used below; adding one means widening that
    // range.
    const std::string specials = std::string("\r\n\" \t") + d;
    for (const bool quoteSpaced : {true, false}) {
        TCSVBuilder whole;
        TCSVBuilder cellwise;
        for (TCSVBuilder* builder : {&whole, &cellwise}) {
            builder->SetSeparatorChar(d);
            builder->SetQuoteSpacedCells(quoteSpaced);
            // Opened once for all the rows, so both buffers grow through the whole loop and only
            // the first row stands at the start of the output.
            builder->OpenOutput();
        }
        for (int i = 0; i < 3000; ++i) {
            TCSVRow row;
            const int width = pick(0, 6);
            for (int col = 0; col < width; ++col) {
                std::string text(static_cast<std::size_t>(pick(0, 12)), 'x');
                for (char& c : text)
                    c = pick(0, 80) == 0 ? specials[static_cast<std::size_t>(pick(0, 5))] : static_cast<char>(pick(33, 126));
                // A first row that has cells puts the mark at the very start, where it needs
                // quotes; the next two rows put it further on, where it does not.
                if (i < 3 && col == 0)
                    text = "\xEF\xBB\xBF" + text;
                row.AppendNewCell(text);
            }
            // The index of the last column to write, itself included. A row of 3 cells gets 2 to
            // 5: just its cells, or up to three columns more. An empty row can get -1, which
            // writes no cell and only the row end.
            const int last = width + pick(-1, 2);
            whole.WriteRow(row, last);
            for (int col = 0; col <= last; ++col)
                cellwise.WriteCell(row.TextView(col));
            cellwise.EndRow();
        }
        // Compared once after all the rows, which also catches a delimiter or row end carried
        // wrongly from one row to the next.
        EXPECT_EQ(Visible(whole.OwnBuffer().Bytes()), Visible(cellwise.OwnBuffer().Bytes())) << "quote spaced " << quoteSpaced;
    }
}

// The builder is used as constructed here, with a comma and the double quote mark.
TEST(Builder, EncodeCellQuotesAndEscapesButDoesNotConvertBreaks)
{
    TCSVBuilder builder;
    EXPECT_EQ(builder.EncodeCell(""), "");
    EXPECT_EQ(builder.EncodeCell("plain"), "plain");
    EXPECT_EQ(builder.EncodeCell("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(Visible(builder.EncodeCell("a\nb")), Visible("\"a\nb\""));
    // Two quote marks are doubled to four, and the outer pair makes six.
    EXPECT_EQ(builder.EncodeCell("\"\""), "\"\"\"\"\"\"");
}

TEST(Builder, SingleQuoteMarkEscapesOnlyItself)
{
    TCSVBuilder builder;
    builder.SetQuoteMark('\'');
    EXPECT_EQ(builder.EncodeCell("it's"), "'it''s'");
    // Under another quote mark the double quote is an ordinary byte: it forces no quotes here, and
    // in the next cell, quoted for its comma, it is not doubled.
    EXPECT_EQ(builder.EncodeCell("say \"hi\""), "say \"hi\"");
    EXPECT_EQ(builder.EncodeCell("a,b\"c"), "'a,b\"c'");
}

TEST(Builder, SecondOpenOutputOnOwnBufferEmptiesItFirst)
{
    TCSVBuilder builder;
    // Nothing has been opened yet: a new builder writes to its own buffer from the start.
    builder.WriteCell("old");
    builder.EndRow();
    ASSERT_EQ(builder.OwnBuffer().Bytes(), "old\r\n");
    builder.OpenOutput();
    builder.WriteCell("new");
    EXPECT_EQ(builder.OwnBuffer().Bytes(), "new");
    // Compares addresses, so it must be the very same buffer object and not one with equal
    // content.
    EXPECT_EQ(&builder.OutputStream(), &builder.OwnBuffer());
}

TEST(Builder, OpenOutputOnAGivenStreamWritesAtItsPositionAndKeepsItsContent)
{
    io::TMemoryStream target;
    // Leaves the stream's position after the five bytes, which is where the builder goes on
    // writing.
    target.WriteBuffer("head:");
    TCSVBuilder builder;
    builder.WriteCell("inbuffer"); // left in the builder's own buffer, untouched afterwards
    builder.OpenOutput(target);
    builder.WriteCell("a");
    builder.WriteCell("b");
    builder.EndRow();
    EXPECT_EQ(Visible(target.Bytes()), Visible("head:a,b\r\n"));
    EXPECT_EQ(builder.OwnBuffer().Bytes(), "inbuffer");
    // The separator state starts fresh on the new stream: no leading delimiter above.
}

TEST(Builder, OpenOutputNeverSeeksSoItOverwritesFromTheCurrentPosition)
{
    io::TMemoryStream target{"XXXXXXXX"}; // position 0
    TCSVBuilder builder;
    builder.OpenOutput(target);
    // The row is four bytes with its CR LF, so it replaces the first four X and the other four
    // stay; the stream is not cut off after the row.
    builder.WriteCell("ab");
    builder.EndRow();
    EXPECT_EQ(Visible(target.Bytes()), Visible("ab\r\nXXXX"));
}

TEST(Builder, RestartOutputOnAGivenStreamOnlyResetsTheSeparator)
{
    io::TMemoryStream target;
    TCSVBuilder builder;
    builder.OpenOutput(target);
    builder.WriteCell("a");
    // Makes the next cell count as the first in its row, so no comma comes between a and b. It
    // writes no row end and leaves the bytes and the position as they are.
    builder.RestartOutput();
    builder.WriteCell("b");
    EXPECT_EQ(target.Bytes(), "ab");
}

} // namespace
} // namespace quillon::csv
