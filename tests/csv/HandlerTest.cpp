// The dialect base: defaults, the two caches derived from delimiter and quote character,
// TakeSettings, and the free ConvertLineBreaks / HasLineBreak.

#include <gtest/gtest.h>

#include <bitset>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>

#include "CsvTestSupport.h"
#include "csv/CSVBuilder.h"
#include "csv/CSVDocument.h"
#include "csv/CSVHandler.h"
#include "csv/CSVParser.h"

namespace quillon::csv {
namespace {

using testing_support::Visible;

// Builds an expected trigger set with one bit per byte value. The elements are unsigned because
// the value is the index: a high byte is written as 0xA7, since the char constant '\xA7' is
// negative where char is signed and would be a narrowing error inside the braces.
std::bitset<256> Bits(std::initializer_list<unsigned char> bytes)
{
    std::bitset<256> bits;
    for (const unsigned char b : bytes)
        bits.set(b);
    return bits;
}

// Takes the base class by reference, so one list of checks serves the handler and its descendants.
// EXPECT rather than ASSERT keeps one wrong default from hiding the others.
void ExpectDefaults(const TCSVHandler& h)
{
    EXPECT_EQ(h.SeparatorChar(), ',');
    EXPECT_EQ(h.QuoteMark(), '"');
    EXPECT_EQ(h.RowTerminator(), "\r\n");
    EXPECT_FALSE(h.TrimCellSpaces());
    EXPECT_TRUE(h.QuoteSpacedCells());
    EXPECT_TRUE(h.EvenRowWidths());
    EXPECT_EQ(h.QuotePair(), "\"\"");
    EXPECT_EQ(h.QuoteTriggers(), Bits({'\n', '\r', ',', '"'}));
}

TEST(Handler, NewHandlerAndEveryDescendantStartWithTheDefaultDialect)
{
    {
        // A failure inside ExpectDefaults is reported at a line of that helper, so the trace is
        // what names the object under test. It ends with its block.
        SCOPED_TRACE("handler");
        TCSVHandler h;
        ExpectDefaults(h);
    }
    {
        SCOPED_TRACE("parser");
        TCSVParser p;
        ExpectDefaults(p);
    }
    {
        SCOPED_TRACE("builder");
        TCSVBuilder b;
        ExpectDefaults(b);
    }
    {
        SCOPED_TRACE("document");
        TCSVDocument d;
        ExpectDefaults(d);
    }
}

TEST(Handler, IsQuoteTriggerAgreesWithTheSetForEveryByte)
{
    TCSVHandler h;
    h.SetSeparatorChar('\xE9'); // a byte above 127 must not be sign-confused
    // An unsigned char counter would wrap to 0 before reaching 256. The int also lets 0xE9 be
    // compared as 233; as a signed char the same byte is -23 and would match no value of b.
    for (int b = 0; b < 256; ++b) {
        const bool expected = b == '\n' || b == '\r' || b == 0xE9 || b == '"';
        EXPECT_EQ(h.IsQuoteTrigger(static_cast<char>(b)), expected) << "byte " << b;
        EXPECT_EQ(h.QuoteTriggers().test(static_cast<std::size_t>(b)), expected) << "byte " << b;
    }
}

// A sequence of setter calls and the caches they must leave behind.
struct CacheCase {
    const char* name;
    std::string separators; // passed to SetSeparatorChar in order
    std::string quotes;     // then passed to SetQuoteMark in order
    // The complete set, so a bit left over from an earlier setter call fails the comparison just
    // as a missing one does.
    std::bitset<256> triggers;
    std::string quotePair;
};

void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

class HandlerCaches : public ::testing::TestWithParam<CacheCase> {};

TEST_P(HandlerCaches, AreRebuiltFromScratchAfterSetterCalls)
{
    const CacheCase& c = GetParam();
    TCSVHandler h;
    for (const char s : c.separators)
        h.SetSeparatorChar(s);
    for (const char q : c.quotes)
        h.SetQuoteMark(q);
    EXPECT_EQ(h.QuoteTriggers(), c.triggers);
    EXPECT_EQ(h.QuotePair(), c.quotePair);
    // Calling back() on an empty string is undefined, and an empty list means the setter was not
    // called.
    if (!c.separators.empty()) {
        EXPECT_EQ(h.SeparatorChar(), c.separators.back());
    }
    if (!c.quotes.empty()) {
        EXPECT_EQ(h.QuoteMark(), c.quotes.back());
    }
}

// Cases with a shared byte show why clearing the old character's bit is not enough. With quote
// marks comma then apostrophe, the comma stops being the quote mark but is still the delimiter, so
// its bit stays. With delimiters LF then colon, LF is no longer the delimiter but remains a
// trigger as a line break. When delimiter and quote mark are the same character, the set has three
// bits instead of four.
INSTANTIATE_TEST_SUITE_P(
    Handler, HandlerCaches,
    ::testing::Values(
        CacheCase{"tab_delimiter_drops_comma", "\t", "", Bits({'\n', '\r', '\t', '"'}), "\"\""},
        CacheCase{"same_delimiter_again_changes_nothing", ",,", "\"", Bits({'\n', '\r', ',', '"'}), "\"\""},
        CacheCase{"semicolon_then_pipe_leaves_no_semicolon", ";|", "", Bits({'\n', '\r', '|', '"'}), "\"\""},
        CacheCase{"single_quote_mark", "", "'", Bits({'\n', '\r', ',', '\''}), "''"},
        CacheCase{"quote_changed_twice", "", "'$", Bits({'\n', '\r', ',', '$'}), "$$"},
        CacheCase{"delimiter_equal_to_quote", "\"", "", Bits({'\n', '\r', '"'}), "\"\""},
        CacheCase{"quote_moved_off_the_delimiter_keeps_delimiter", "", ",'", Bits({'\n', '\r', ',', '\''}), "''"},
        CacheCase{"delimiter_lf_then_colon_keeps_fixed_lf", "\n:", "", Bits({'\n', '\r', ':', '"'}), "\"\""},
        CacheCase{"high_byte_delimiter", "\xA7", "\xFF", Bits({'\n', '\r', 0xA7, 0xFF}), "\xFF\xFF"}),
    [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

TEST(Handler, PlainPropertiesHaveNoSideEffectOnTheCaches)
{
    TCSVHandler h;
    h.SetRowTerminator("\n");
    h.SetTrimCellSpaces(true);
    h.SetQuoteSpacedCells(false);
    h.SetEvenRowWidths(false);
    EXPECT_EQ(h.RowTerminator(), "\n");
    EXPECT_TRUE(h.TrimCellSpaces());
    EXPECT_FALSE(h.QuoteSpacedCells());
    EXPECT_FALSE(h.EvenRowWidths());
    EXPECT_EQ(h.QuoteTriggers(), Bits({'\n', '\r', ',', '"'}));
    EXPECT_EQ(h.QuotePair(), "\"\"");
}

TEST(Handler, TakeSettingsCopiesAllSixSettingsAndRebuildsTheCaches)
{
    TCSVHandler source;
    // Each value set here differs from the one the receiver holds before the copy, so a setting
    // that is not carried over fails its check below.
    source.SetSeparatorChar(';');
    source.SetQuoteMark('\'');
    source.SetRowTerminator("<br>");
    source.SetTrimCellSpaces(true);
    source.SetQuoteSpacedCells(false);
    source.SetEvenRowWidths(false);

    // The receiver has a different dialect whose caches must not survive.
    TCSVParser target;
    target.SetSeparatorChar('|');
    target.SetQuoteMark('$');
    target.TakeSettings(source);

    EXPECT_EQ(target.SeparatorChar(), ';');
    EXPECT_EQ(target.QuoteMark(), '\'');
    EXPECT_EQ(target.RowTerminator(), "<br>");
    EXPECT_TRUE(target.TrimCellSpaces());
    EXPECT_FALSE(target.QuoteSpacedCells());
    EXPECT_FALSE(target.EvenRowWidths());
    EXPECT_EQ(target.QuoteTriggers(), Bits({'\n', '\r', ';', '\''}));
    EXPECT_EQ(target.QuotePair(), "''");

    // And back to the defaults from a fresh handler.
    TCSVHandler defaults;
    target.TakeSettings(defaults);
    ExpectDefaults(target);
}

TEST(Handler, DestroyingThroughTheBaseRunsTheDescendantsDestructor)
{
    // Under a leak checker (ASan) this shows the builder's own buffer is released.
    std::unique_ptr<TCSVHandler> h = std::make_unique<TCSVBuilder>();
    // The x's need no quoting and the first cell has no delimiter before it, so the buffer holds
    // exactly the 1000 bytes.
    static_cast<TCSVBuilder&>(*h).WriteCell(std::string(1000, 'x'));
    EXPECT_EQ(static_cast<TCSVBuilder&>(*h).OwnBuffer().Bytes().size(), 1000u);
    h.reset();
    // Deleting a descendant through a base pointer is undefined without a virtual destructor, so
    // the property is also checked as a type trait.
    EXPECT_TRUE(std::has_virtual_destructor_v<TCSVHandler>);
}

struct BreakCase {
    const char* name;
    std::string text;
    std::string terminator;
    std::string expected;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class ConvertLineBreaksCases : public ::testing::TestWithParam<BreakCase> {};

TEST_P(ConvertLineBreaksCases, ReplacesEachBreakByTheTerminator)
{
    const BreakCase& c = GetParam();
    EXPECT_EQ(Visible(ConvertLineBreaks(c.text, c.terminator)), Visible(c.expected));
}

using namespace std::string_literals;

// CR LF counts as one break and the other pairs as two. CR CR LF is therefore a lone CR followed
// by a CR LF and gives two terminators, while LF CR never joins into one.
INSTANTIATE_TEST_SUITE_P(
    Handler, ConvertLineBreaksCases,
    ::testing::Values(
        BreakCase{"crlf_to_lf", "a\r\nb", "\n", "a\nb"},
        BreakCase{"lone_cr_and_lone_lf_to_crlf", "a\rb\nc", "\r\n", "a\r\nb\r\nc"},
        BreakCase{"lf_cr_is_two_breaks", "\n\r", "\r\n", "\r\n\r\n"},
        BreakCase{"cr_cr_lf_is_two_breaks", "\r\r\n", "\n", "\n\n"},
        BreakCase{"lf_lf_is_two_breaks", "x\n\ny", "\r\n", "x\r\n\r\ny"},
        BreakCase{"crlf_stays_crlf", "a\r\nb\r\n", "\r\n", "a\r\nb\r\n"},
        BreakCase{"empty_text", "", "\r\n", ""},
        BreakCase{"empty_terminator_deletes_breaks", "a\r\nb", "", "ab"},
        BreakCase{"empty_terminator_mixed_breaks", "\ra\n\rb\r\n", "", "ab"},
        BreakCase{"only_breaks_to_empty", "\r\n\n\r", "", ""},
        BreakCase{"trailing_lone_cr", "ab\r", "\r\n", "ab\r\n"},
        BreakCase{"trailing_lone_cr_to_lf", "ab\r", "\n", "ab\n"},
        BreakCase{"leading_lone_lf", "\nab", "\r\n", "\r\nab"},
        BreakCase{"longer_terminator", "a\nb\r\nc\rd", "<br>", "a<br>b<br>c<br>d"},
        BreakCase{"no_breaks_unchanged", "a,b\t\"c\" \0\xff"s, "\n", "a,b\t\"c\" \0\xff"s},
        BreakCase{"single_cr", "\r", "\r\n", "\r\n"},
        BreakCase{"crlf_to_cr", "a\r\nb\nc", "\r", "a\rb\rc"}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(Handler, HasLineBreakSeesCrOrLfAnywhere)
{
    EXPECT_FALSE(HasLineBreak(""));
    // The s suffix keeps the zero byte and the x after it; converted from a plain literal, the
    // string would end before them. The last check below uses the same suffix to put a break
    // behind two zero bytes.
    EXPECT_FALSE(HasLineBreak("a,b\t\"c\"\0x"s));
    EXPECT_TRUE(HasLineBreak("\r"));
    EXPECT_TRUE(HasLineBreak("abc\n"));
    EXPECT_TRUE(HasLineBreak("\0\0\r"s));
}

} // namespace
} // namespace quillon::csv
