// Colour values and their text forms: the 107 names both ways, the "$" form with eight
// upper-case digits, decimal and hexadecimal numbers, any letter case, and the texts that
// are no colour at all.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/Color.h"

namespace quillon::grid {
namespace {

// Checks the conversion between colours and texts against values written out by hand. AllNames
// builds the table of names, AsColor narrows its 64-bit entries to a TColor before they are
// compared, and Lower supplies a second spelling of each name. The first two tests go over named
// and unnamed values; the two parameterised suites feed TextToColor texts it must read and texts
// it must refuse with an EConversionError that quotes them. The tests share no changing state, so
// they can run in any order.
struct TNamed {
    std::string Name;
    std::int64_t Value; // as written down: system colours 0x80000000 + index, the rest signed
};

// Written out from the list of names, not taken from the program.
std::vector<TNamed> AllNames()
{
    // Red sits in the low byte and blue in the third: clRed is 0x000000FF, clBlue 0x00FF0000. The
    // last two entries lie above the 24 colour bits.
    std::vector<TNamed> names = {
        {"clBlack", 0x00000000}, {"clRed", 0x000000FF}, {"clMaroon", 0x00000080}, {"clLime", 0x0000FF00},
        {"clGreen", 0x00008000}, {"clYellow", 0x0000FFFF}, {"clOlive", 0x00008080}, {"clBlue", 0x00FF0000},
        {"clNavy", 0x00800000}, {"clFuchsia", 0x00FF00FF}, {"clPurple", 0x00800080}, {"clAqua", 0x00FFFF00},
        {"clTeal", 0x00808000}, {"clWhite", 0x00FFFFFF}, {"clGray", 0x00808080}, {"clMoneyGreen", 0x00C0DCC0},
        {"clSilver", 0x00C0C0C0}, {"clSkyBlue", 0x00F0CAA6}, {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0},
        {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
    };
    // The indexes run from 0 to 31 without 25, in no strict order; the test of unnamed values
    // relies on that gap.
    const std::pair<const char*, int> system[] = {
        {"clScrollBar", 0}, {"clBackground", 1}, {"clActiveCaption", 2}, {"clInactiveCaption", 3}, {"clMenu", 4},
        {"clMenuBar", 30}, {"clMenuHighlight", 29}, {"clMenuText", 7}, {"clWindow", 5}, {"clWindowFrame", 6},
        {"clWindowText", 8}, {"clCaptionText", 9}, {"clActiveBorder", 10}, {"clInactiveBorder", 11},
        {"clAppWorkspace", 12}, {"clHighlight", 13}, {"clHighlightText", 14}, {"clBtnFace", 15},
        {"clBtnShadow", 16}, {"clGrayText", 17}, {"clBtnText", 18}, {"clInactiveCaptionText", 19},
        {"clBtnHighlight", 20}, {"cl3DDkShadow", 21}, {"cl3DLight", 22}, {"clInfoText", 23}, {"clInfoBk", 24},
        {"clHotLight", 26}, {"clGradientActiveCaption", 27}, {"clGradientInactiveCaption", 28}, {"clForm", 31},
    };
    // The LL suffix keeps the sum in 64 bits: index 15 gives 0x8000000F, which is 2147483663 and
    // would not fit a signed 32-bit int.
    for (const auto& [name, index] : system)
        names.push_back({name, 0x80000000LL + index});
    // The four groups lie 32 apart: clForeground is -1, clNormalForeground -33,
    // clDisabledForeground -65, clActiveForeground -97. The first group skips -11 and -13, because
    // clBackground and clHighlight already stand in the system list, and a name can have only one
    // value.
    const std::pair<const char*, int> palette[] = {
        {"clForeground", -1}, {"clButton", -2}, {"clLight", -3}, {"clMidlight", -4}, {"clDark", -5},
        {"clMid", -6}, {"clText", -7}, {"clBrightText", -8}, {"clButtonText", -9}, {"clBase", -10},
        {"clShadow", -12}, {"clHighlightedText", -14}, {"clNormalForeground", -33}, {"clNormalButton", -34},
        {"clNormalLight", -35}, {"clNormalMidlight", -36}, {"clNormalDark", -37}, {"clNormalMid", -38},
        {"clNormalText", -39}, {"clNormalBrightText", -40}, {"clNormalButtonText", -41}, {"clNormalBase", -42},
        {"clNormalBackground", -43}, {"clNormalShadow", -44}, {"clNormalHighlight", -45},
        {"clNormalHighlightedText", -46}, {"clDisabledForeground", -65}, {"clDisabledButton", -66},
        {"clDisabledLight", -67}, {"clDisabledMidlight", -68}, {"clDisabledDark", -69}, {"clDisabledMid", -70},
        {"clDisabledText", -71}, {"clDisabledBrightText", -72}, {"clDisabledButtonText", -73},
        {"clDisabledBase", -74}, {"clDisabledBackground", -75}, {"clDisabledShadow", -76},
        {"clDisabledHighlight", -77}, {"clDisabledHighlightedText", -78}, {"clActiveForeground", -97},
        {"clActiveButton", -98}, {"clActiveLight", -99}, {"clActiveMidlight", -100}, {"clActiveDark", -101},
        {"clActiveMid", -102}, {"clActiveText", -103}, {"clActiveBrightText", -104}, {"clActiveButtonText", -105},
        {"clActiveBase", -106}, {"clActiveBackground", -107}, {"clActiveShadow", -108},
        {"clActiveHighlight", -109}, {"clActiveHighlightedText", -110},
    };
    for (const auto& [name, value] : palette)
        names.push_back({name, value});
    return names;
}

// The step through uint32_t takes the value modulo 2^32, so both ways of writing a colour end in
// the same 32 bits: 0x8000000F keeps its bits and -5 becomes 0xFFFFFFFB.
TColor AsColor(std::int64_t value) { return static_cast<TColor>(static_cast<std::uint32_t>(value)); }

// Changes only A to Z and does not depend on the locale; the text comes in by value, so the
// caller's name stays as it was.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

TEST(ColorNames, EveryNameBothWaysAndInAnyLetterCase)
{
    const std::vector<TNamed> names = AllNames();
    // 22 fixed colours, 31 system colours and 54 palette colours. An entry dropped from the lists
    // would otherwise just go untested.
    ASSERT_EQ(names.size(), 107U);
    for (const TNamed& named : names) {
        const TColor color = AsColor(named.Value);
        // This direction needs every value in the table to be distinct: if two names shared one,
        // the program could return only one of them and the other would fail here.
        EXPECT_EQ(ColorToText(color), named.Name);
        EXPECT_EQ(TextToColor(named.Name), color) << named.Name;
        EXPECT_EQ(TextToColor(Lower(named.Name)), color) << named.Name;
    }
    // The loop tries the written and the lower-case spelling; this adds one in capitals only.
    EXPECT_EQ(TextToColor("CLBTNFACE"), AsColor(0x8000000F));
}

TEST(ColorNames, ValuesWithoutANameAreWrittenAsEightUpperCaseHexDigits)
{
    // Small values are padded with zeros to eight digits, so 10 becomes "$0000000A".
    EXPECT_EQ(ColorToText(0x00EEEEEE), "$00EEEEEE");
    EXPECT_EQ(ColorToText(0x0000000A), "$0000000A");
    EXPECT_EQ(ColorToText(0x00ABCDEF), "$00ABCDEF");
    EXPECT_EQ(ColorToText(AsColor(0x80000019)), "$80000019"); // index 25 has no name
    // -11 lies in the gap between clBase (-10) and clShadow (-12). Its 32 bits are 0x100000000 -
    // 0xB = 0xFFFFFFF5.
    EXPECT_EQ(ColorToText(-11), "$FFFFFFF5");
}

// Name becomes the end of the test's name, so it must be unique in the suite and made of letters,
// digits and underscores.
struct TColorText {
    const char* Name;
    const char* Text;
    std::int64_t Value;
};

class TextToColorReads : public ::testing::TestWithParam<TColorText> {};

TEST_P(TextToColorReads, TheValue)
{
    EXPECT_EQ(TextToColor(GetParam().Text), AsColor(GetParam().Value));
}

// Hexadecimal texts cover all 32 bits, so "$FFFFFFFF" is -1, while decimal ones are tried at both
// ends of the signed range.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToColorReads,
    ::testing::Values(TColorText{"name", "clRed", 0xFF}, TColorText{"hex_form", "$000000FF", 0xFF},
                      TColorText{"decimal", "255", 0xFF}, TColorText{"lower_hex_digits", "$00eeeeee", 0xEEEEEE},
                      TColorText{"short_hex", "$C", 12}, TColorText{"negative", "-5", -5},
                      TColorText{"plus_sign", "+7", 7}, TColorText{"all_bits", "$FFFFFFFF", -1},
                      TColorText{"system_by_number", "$8000000F", 0x8000000F},
                      TColorText{"largest", "2147483647", 2147483647},
                      TColorText{"smallest", "-2147483648", -2147483648LL}),
    [](const auto& info) { return std::string(info.param.Name); });

// Text is a std::string so that the expected message can be joined from it with +.
struct TBadText {
    const char* Name;
    std::string Text;
};

class TextToColorRefuses : public ::testing::TestWithParam<TBadText> {};

TEST_P(TextToColorRefuses, WithTheTextInQuotes)
{
    // Caught by hand because the message is compared too. An exception of another type is not
    // caught here and fails the test through the framework.
    try {
        (void)TextToColor(GetParam().Text);
        FAIL() << "no error";
    } catch (const EConversionError& error) {
        EXPECT_EQ(std::string(error.what()), "\"" + GetParam().Text + "\" is an invalid integer");
    }
}

// "2147483648" is one past the largest signed value, and "$100000000" needs a 33rd bit. "12pt" and
// " 12" show that the whole text must be a number, not just a part of it.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToColorRefuses,
    ::testing::Values(TBadText{"bare_word", "red"}, TBadText{"empty", ""}, TBadText{"dollar_alone", "$"},
                      TBadText{"nine_hex_digits", "$100000000"}, TBadText{"too_large", "2147483648"},
                      TBadText{"unit", "12pt"}, TBadText{"spaces", " 12"}, TBadText{"sign_alone", "-"},
                      TBadText{"c_hex", "0xFF"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TextToColor, ReadsOnlyTheFirst255Characters)
{
    // 301 characters. The message is expected to quote the 255 that were read, the 1 and 254
    // zeros, not the whole text.
    const std::string longText = "1" + std::string(300, '0');
    try {
        (void)TextToColor(longText);
        FAIL() << "no error";
    } catch (const EConversionError& error) {
        EXPECT_EQ(std::string(error.what()), "\"" + longText.substr(0, 255) + "\" is an invalid integer");
    }
    // Leading zeros past the cut: the 7 is never read.
    EXPECT_EQ(TextToColor(std::string(255, '0') + "7"), 0);
}

} // namespace
} // namespace quillon::grid
