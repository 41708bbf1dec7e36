// The UTF-8 rules the encoding guess, the JSON dump and the XML writer share: well-formed
// sequences only (no overlong forms, surrogates or code points past U+10FFFF).

#include <gtest/gtest.h>

#include <string>

#include "text/Utf8Check.h"

namespace quillon::text {
namespace {

using namespace std::string_literals;

struct TUtf8Case {
    const char* Name;
    std::string Text;
    bool Valid;       // as a whole
    // Allowing a cut only loosens the check: each case that is valid as a whole is valid here too.
    bool ValidIfCut;  // when it may end inside a character
    std::size_t Head; // Utf8SequenceLength at 0
};

class Utf8Cases : public ::testing::TestWithParam<TUtf8Case> {};

TEST_P(Utf8Cases, AreJudgedAlikeWholeAndAtTheirFirstByte)
{
    const TUtf8Case& c = GetParam();
    EXPECT_EQ(IsValidUtf8(c.Text), c.Valid);
    EXPECT_EQ(IsValidUtf8(c.Text, true), c.ValidIfCut);
    // The length is 0 for an ASCII byte as well as for a malformed or cut sequence, so 0 alone
    // doesn't mean that the text is invalid.
    EXPECT_EQ(Utf8SequenceLength(c.Text, 0), c.Head);
}

// A cut is forgiven only at the very end: E2 82 lacks its third byte and passes as the last bytes
// of the text, but not with an "a" after it. FF can start no character, so it fails even there.
// The overlong C0 AF would spell U+002F, a slash, in two bytes; ED A0 80 would be U+D800 and F4 90
// 80 80 would be U+110000. The literal before "a" is split because "a" is a hex digit and would
// join the escape. The s suffix keeps the bytes after the NUL, which a plain literal would lose on
// becoming a std::string.
INSTANTIATE_TEST_SUITE_P(
    Grid, Utf8Cases,
    ::testing::Values(TUtf8Case {"Ascii", "plain text, 0123456789", true, true, 0},
                      TUtf8Case {"TwoBytes", "\xC3\xA9t\xC3\xA9", true, true, 2},
                      TUtf8Case {"ThreeBytes", "\xE2\x82\xAC", true, true, 3},
                      TUtf8Case {"FourBytes", "\xF0\x9F\x98\x80", true, true, 4},
                      TUtf8Case {"HighestCodePoint", "\xF4\x8F\xBF\xBF", true, true, 4},
                      TUtf8Case {"PastU10FFFF", "\xF4\x90\x80\x80", false, false, 0},
                      TUtf8Case {"OverlongTwo", "\xC0\xAF", false, false, 0},
                      TUtf8Case {"OverlongThree", "\xE0\x80\xAF", false, false, 0},
                      TUtf8Case {"OverlongFour", "\xF0\x80\x80\xAF", false, false, 0},
                      TUtf8Case {"Surrogate", "\xED\xA0\x80", false, false, 0},
                      TUtf8Case {"StrayContinuation", "a\x80", false, false, 0},
                      TUtf8Case {"BrokenSecondByte", "\xC3(", false, false, 0},
                      TUtf8Case {"CutAtTheEnd", "caf\xE2\x82", false, true, 0},
                      TUtf8Case {"CutLeadAlone", "\xF0", false, true, 0},
                      TUtf8Case {"CutThenMore", "\xE2\x82" "a", false, false, 0},
                      TUtf8Case {"CutAfterLongAscii", "0123456789abcdef\xE9", false, true, 0},
                      TUtf8Case {"NoLeadAfterLongAscii", "0123456789abcdef\xFF", false, false, 0},
                      TUtf8Case {"Nul", "a\0b"s, true, true, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Utf8SequenceLength, LooksOnlyAtTheGivenPlace)
{
    // The characters start at 0, 1, 3 and 6, taking one, two, three and four bytes. At 10 only two
    // bytes of a three-byte sequence are left.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82";
    EXPECT_EQ(Utf8SequenceLength(text, 1), 2U);
    EXPECT_EQ(Utf8SequenceLength(text, 2), 0U); // a continuation byte starts nothing
    EXPECT_EQ(Utf8SequenceLength(text, 3), 3U);
    EXPECT_EQ(Utf8SequenceLength(text, 6), 4U);
    EXPECT_EQ(Utf8SequenceLength(text, 10), 0U); // cut off by the end
}

} // namespace
} // namespace quillon::text
