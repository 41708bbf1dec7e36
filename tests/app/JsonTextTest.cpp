// Cell bytes as JSON strings: valid UTF-8 passes through unchanged, quotes and backslashes
// are escaped, and every control byte or byte outside valid UTF-8 becomes \u00XX of itself.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/JsonText.h"

namespace quillon::app {
namespace {

using namespace std::string_literals;

// Input bytes and the JSON text they must become. The bytes are a std::string so that a case can
// hold a zero byte.
struct JsonCase {
    const char* name;
    std::string bytes;
    std::string json; // without the surrounding quotes
};

// Prints the case by name; the default would dump bytes, many of which are not printable here.
void PrintTo(const JsonCase& c, std::ostream* os) { *os << c.name; }

class JsonString : public ::testing::TestWithParam<JsonCase> {};

// The expected text is compared with its surrounding quotes added, so the function under test has
// to write those itself.
TEST_P(JsonString, EscapesWhatJsonCannotHold)
{
    std::string out;
    AppendJsonString(out, GetParam().bytes);
    EXPECT_EQ(out, "\"" + GetParam().json + "\"");
}

// Valid sequences stand next to their closest invalid neighbours: ED 9F BF is the last character
// before the surrogates and passes, ED A0 80 is the first surrogate and becomes three escapes. A
// broken sequence is escaped byte by byte, and reading resumes at the next byte that can start a
// character: F0 9F 98 C3 A9 gives three escapes, then C3 A9 unchanged. Literals such as "\xAC" "5"
// are split because a hex escape would otherwise swallow the digit.
INSTANTIATE_TEST_SUITE_P(
    App, JsonString,
    ::testing::Values(
        JsonCase{"Empty", "", ""},
        JsonCase{"Ascii", "abc 123 ~{}[]/", "abc 123 ~{}[]/"},
        JsonCase{"QuoteAndBackslash", "say \"a\\b\"", "say \\\"a\\\\b\\\""},
        JsonCase{"ControlBytes", "\t\n\r\x01\x1f\x7f", "\\u0009\\u000a\\u000d\\u0001\\u001f\\u007f"},
        JsonCase{"NulInTheMiddle", "a\0b"s, "a\\u0000b"},
        JsonCase{"TwoByteSequence", "caf\xC3\xA9", "caf\xC3\xA9"},
        JsonCase{"ThreeByteSequence", "\xE2\x82\xAC" "5", "\xE2\x82\xAC" "5"},
        JsonCase{"FourByteSequence", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        JsonCase{"HighestCodePoint", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        JsonCase{"LastBeforeSurrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
        JsonCase{"FirstAfterSurrogates", "\xEE\x80\x80", "\xEE\x80\x80"},
        JsonCase{"ByteOrderMarkIsACharacter", "\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a"},
        JsonCase{"LoneContinuationByte", "a\x80" "b", "a\\u0080b"},
        JsonCase{"BytesNeverInUtf8", "\xFE\xFF\xF5\x80", "\\u00fe\\u00ff\\u00f5\\u0080"},
        JsonCase{"OverlongTwoByte", "\xC0\xAF", "\\u00c0\\u00af"},
        JsonCase{"OverlongTwoByteC1", "\xC1\xBF", "\\u00c1\\u00bf"},
        JsonCase{"OverlongThreeByte", "\xE0\x80\xAF", "\\u00e0\\u0080\\u00af"},
        JsonCase{"OverlongFourByte", "\xF0\x8F\xBF\xBF", "\\u00f0\\u008f\\u00bf\\u00bf"},
        JsonCase{"HighSurrogate", "\xED\xA0\x80", "\\u00ed\\u00a0\\u0080"},
        JsonCase{"LowSurrogate", "\xED\xBF\xBF", "\\u00ed\\u00bf\\u00bf"},
        JsonCase{"AboveHighestCodePoint", "\xF4\x90\x80\x80", "\\u00f4\\u0090\\u0080\\u0080"},
        JsonCase{"TruncatedAtTheEnd", "ok\xE2\x82", "ok\\u00e2\\u0082"},
        JsonCase{"TruncatedBeforeAscii", "\xC3" "a", "\\u00c3a"},
        // After a broken sequence the next valid character is found again.
        JsonCase{"TruncatedBeforeAValidCharacter", "\xF0\x9F\x98\xC3\xA9", "\\u00f0\\u009f\\u0098\xC3\xA9"},
        JsonCase{"LeadByteBeforeAnotherLead", "\xE2\xE2\x82\xAC", "\\u00e2\xE2\x82\xAC"},
        JsonCase{"QuoteAfterBrokenSequence", "\xC3\"", "\\u00c3\\\""}),
    [](const ::testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

// Appending must keep what the string holds and add no comma: "[1," followed by x and an empty
// string ends in "x" and "" side by side. Separators are the caller's business.
TEST(JsonStringAppend, AddsToWhatIsThere)
{
    std::string out = "[1,";
    AppendJsonString(out, "x");
    AppendJsonString(out, "");
    EXPECT_EQ(out, "[1,\"x\"\"\"");
}

} // namespace
} // namespace quillon::app
