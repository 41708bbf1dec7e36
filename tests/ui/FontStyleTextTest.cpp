// The font style's text forms: every set of flags written and read back, the texts that
// stored files carry in any letter case, and the odd entries kept as they are.

#include <string>

#include <gtest/gtest.h>

#include "settings/FontStyleText.h"

namespace quillon::settings {
namespace {

struct TStyleCase {
    const char* Name;
    TFontStyles Styles;
    const char* Written;
    TFontStyles ReadBack;
};

constexpr TFontStyles Regular{};

class FontStyles : public ::testing::TestWithParam<TStyleCase> {};

TEST_P(FontStyles, WrittenAndReadBack)
{
    const TStyleCase& c = GetParam();
    EXPECT_EQ(FontStyleToText(c.Styles), c.Written);
    EXPECT_EQ(TextToFontStyle(c.Written), c.ReadBack);
}

// {bold, italic, strike-out, underline}
INSTANTIATE_TEST_SUITE_P(
    EverySet, FontStyles,
    ::testing::Values(TStyleCase{"none", {}, "", Regular},
                      TStyleCase{"b", {true, false, false, false}, "Bold", {true, false, false, false}},
                      TStyleCase{"i", {false, true, false, false}, "Italic", {false, true, false, false}},
                      TStyleCase{"s", {false, false, true, false}, "StrikeOut", {false, false, true, false}},
                      TStyleCase{"u", {false, false, false, true}, "UnderLine", {false, false, false, true}},
                      TStyleCase{"bi", {true, true, false, false}, "BoldItalic", {true, true, false, false}},
                      TStyleCase{"bs", {true, false, true, false}, "BoldStrike", {true, false, true, false}},
                      TStyleCase{"bu", {true, false, false, true}, "BoldUnderLine", {true, false, false, true}},
                      TStyleCase{"bis", {true, true, true, false}, "BoldItalicStrike", {true, true, true, false}},
                      TStyleCase{"bisu", {true, true, true, true}, "BoldItalicUnderLine", {true, true, true, true}},
                      TStyleCase{"bsu", {true, false, true, true}, "BoldStrikeUnderLine", {true, false, true, true}},
                      TStyleCase{"is", {false, true, true, false}, "ItalicStrike", {false, true, true, false}},
                      TStyleCase{"isu", {false, true, true, true}, "ItalicUnderLine", {false, true, true, true}},
                      TStyleCase{"su", {false, false, true, true}, "StrikeUnderLine", {false, false, true, true}},
                      // No text of their own: written empty, back as regular.
                      TStyleCase{"iu", {false, true, false, true}, "", Regular},
                      TStyleCase{"biu", {true, true, false, true}, "", Regular}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(TextToFontStyle, AnyLetterCaseAndTheTextsOnlyEverRead)
{
    EXPECT_EQ(TextToFontStyle("bolditalic"), (TFontStyles{true, true, false, false}));
    EXPECT_EQ(TextToFontStyle("bOlD"), (TFontStyles{true, false, false, false}));
    EXPECT_EQ(TextToFontStyle("ItalicUnderLine"), (TFontStyles{false, true, true, true}));
    EXPECT_EQ(TextToFontStyle("italicunderlinestrike"), (TFontStyles{false, true, true, false}));
    EXPECT_EQ(TextToFontStyle("Bold Italic"), Regular);
    EXPECT_EQ(TextToFontStyle("Heavy"), Regular);
    // Only a-z are folded: a dotless capital I is not an I.
    EXPECT_EQ(TextToFontStyle("\xC4\xB0talic"), Regular);
}

} // namespace
} // namespace quillon::settings
