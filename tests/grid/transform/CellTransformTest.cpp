// The Transform menu's texts: Unicode's case mappings whatever the language (Turkish dotted
// and dotless i, German sharp s, Greek final sigma), title case by words, trimming of any
// white space; a cell that is not valid UTF-8, or that would not change, gives nothing.

#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "grid/transform/CellTransform.h"

namespace quillon::grid {
namespace {

struct TTransformCase {
    const char* Name;
    TTextTransform Transform;
    std::string Cell;
    std::optional<std::string> Expected; // none: left as it is
};

void PrintTo(const TTransformCase& c, std::ostream* os) { *os << c.Name; }

class CellTransform : public ::testing::TestWithParam<TTransformCase> {};

TEST_P(CellTransform, GivesTheNewTextOrNothing)
{
    EXPECT_EQ(Transformed(GetParam().Cell, GetParam().Transform), GetParam().Expected);
}

using enum TTextTransform;

INSTANTIATE_TEST_SUITE_P(
    Texts, CellTransform,
    ::testing::Values(
        // Unicode's own mapping, not the Turkish locale's: "i" becomes "I" as "ı" does.
        TTransformCase{"UpperTurkishDotlessAndDottedI", Upper, "ıspanak iğne", "ISPANAK IĞNE"},
        TTransformCase{"LowerTurkishDottedCapitalI", Lower, "İSTANBUL", "i\u0307stanbul"},
        TTransformCase{"UpperSharpSBecomesTwoLetters", Upper, "Straße", "STRASSE"},
        TTransformCase{"LowerGermanUmlauts", Lower, "ÄRGER ÜBER ÖL", "ärger über öl"},
        TTransformCase{"UpperGreekKeepsTheTonos", Upper, "σοφία", "ΣΟΦΊΑ"},
        TTransformCase{"LowerGreekFinalSigma", Lower, "ΟΔΟΣ ΣΟΦΙΑΣ, ΟΣ.", "οδος σοφιας, ος."},
        TTransformCase{"LowerGreekSigmaInsideAWord", Lower, "ΣΟΦΟΣ", "σοφος"},
        TTransformCase{"LowerLoneSigmaIsNotFinal", Lower, "Σ", "σ"},
        TTransformCase{"TitleByWords", Title, "hello WORLD-wide o'neil", "Hello World-Wide O'neil"},
        TTransformCase{"TitleGreekAndDigraph", Title, "ΟΔΟΣ ǆemal", "Οδος ǅemal"},
        TTransformCase{"TitleLettersAfterDigitsStayLow", Title, "2ND floor", "2nd Floor"},
        TTransformCase{"TitleBeyondTheBasicPlane", Title, "𐐨𐐨 x", "𐐀𐐨 X"},
        TTransformCase{"TrimAnyWhiteSpace", Trim, "\u00a0\t two  words \u3000\r\n", "two  words"},
        TTransformCase{"UnchangedUpperIsNothing", Upper, "ABC 123", std::nullopt},
        TTransformCase{"UnchangedTrimIsNothing", Trim, "a b", std::nullopt},
        TTransformCase{"EmptyIsNothing", Upper, "", std::nullopt},
        TTransformCase{"InvalidUtf8Upper", Upper, "abc\xff", std::nullopt},
        TTransformCase{"InvalidUtf8Trim", Trim, " \xc3 ", std::nullopt},
        TTransformCase{"CutSequenceLower", Lower, "ABC\xe2\x82", std::nullopt}),
    [](const ::testing::TestParamInfo<TTransformCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quillon::grid
