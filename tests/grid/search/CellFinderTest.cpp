// Finding a text in the cells: the matcher, which with matchCase compares bytes and without
// folds both texts as QString folds them (simple case folding, a byte that is not UTF-8 read as
// U+FFFD) wherever its faster paths decide; and the search from a cell on, row by row, that
// never wraps round.

#include <QByteArray>
#include <QChar>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "grid/search/CellFinder.h"
#include "grid/search/CellMatcher.h"
#include "tests/support/TestFiles.h"

namespace quillon::grid {

// For failure messages; found by argument-dependent lookup, so outside the unnamed namespace.
static void PrintTo(const TCellPosition& position, std::ostream* os)
{
    *os << "(col " << position.Col << ", row " << position.Row << ")";
}

namespace {

using namespace std::string_literals;
using quillon::testing::Visible;

// Invalid bytes become U+FFFD in the conversion to UTF-16, and the folded text goes back to UTF-8
// so that results can be compared as bytes. Passing the size explicitly keeps NUL bytes inside the
// text.
QByteArray Folded(std::string_view text)
{
    return QString::fromUtf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))).toCaseFolded().toUtf8();
}

// What a match is, the slow and obvious way.
bool ReferenceMatches(std::string_view needle, std::string_view cell, bool matchCase)
{
    // Both searches below would find an empty needle in any cell, so the rule that it matches
    // nothing has to be stated first.
    if (needle.empty())
        return false;
    if (matchCase)
        return cell.find(needle) != std::string_view::npos;
    // Searching bytes is enough here: both sides are valid UTF-8 after folding, so a hit can't
    // begin in the middle of a character.
    return Folded(cell).contains(Folded(needle));
}

std::string Utf8Of(char32_t character)
{
    return QString::fromUcs4(&character, 1).toUtf8().toStdString();
}

// The name also becomes part of the test's name, so it must be unique in the list and made of
// letters and digits only.
struct MatchCase {
    const char* name;
    std::string needle;
    bool matchCase;
    std::string cell;
    bool matches;
};

// Makes GoogleTest show a parameter by its name instead of dumping the object's bytes.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class CellMatcherCase : public ::testing::TestWithParam<MatchCase> {};

TEST_P(CellMatcherCase, MatchesAsFoldedTextsDo)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(TCellMatcher(c.needle, c.matchCase).Matches(c.cell), c.matches)
        << "needle " << Visible(c.needle) << ", cell " << Visible(c.cell);
}

// Three bytes fold to one here, so a needle can match a cell that has fewer bytes than it does,
// and an ASCII needle can match a cell without any ASCII letter of its own. Neither byte lengths
// nor a plain scan for "k" or "K" can rule out a match when case is ignored.
const std::string Kelvin = "\xE2\x84\xAA";      // U+212A, folds to "k"
const std::string LongS = "\xC5\xBF";           // U+017F, folds to "s"
// Simple folding maps one character to one character, so this gives the two bytes of "ß" and never
// "ss". The cases below rely on that in both directions.
const std::string CapitalSharpS = "\xE1\xBA\x9E"; // U+1E9E, folds to "ß"
const std::string Replacement = "\xEF\xBF\xBD"; // U+FFFD

// Some literals are split, as in "\x9F" "e", because a hex escape takes in every hex digit that
// follows, and "e" or "b" would become part of it. The s suffix on the NUL case keeps the text
// from ending at its first NUL. In AsciiAfterCutSequence the lone \xC3 reads as U+FFFD and leaves
// the "ab" after it whole, so "AB" is found.
INSTANTIATE_TEST_SUITE_P(
    Grid, CellMatcherCase,
    ::testing::Values(
        MatchCase{"CaseOnSameBytes", "lin", true, "Berlin", true},
        MatchCase{"CaseOnOtherCase", "BERLIN", true, "Berlin", false},
        MatchCase{"CaseOffUpperNeedle", "BERLIN", false, "in berlin", true},
        MatchCase{"CaseOffLowerNeedle", "berl", false, "BERLIN", true},
        MatchCase{"CaseOnAccentOtherCase", "\xC3\x89", true, "caf\xC3\xA9", false},
        MatchCase{"CaseOnAccentSameCase", "\xC3\xA9", true, "caf\xC3\xA9", true},
        MatchCase{"CaseOffAccentUpperFindsLower", "CAF\xC3\x89", false, "un caf\xC3\xA9", true},
        MatchCase{"CaseOffAccentLowerFindsUpper", "\xC3\xA9", false, "CAF\xC3\x89", true},
        MatchCase{"PlainLetterIsNotAccented", "cafe", false, "caf\xC3\xA9", false},
        MatchCase{"AccentedNeedleWithAsciiInOtherCase", "\xC3\x89zzz", false, "x\xC3\xA9ZzZ", true},
        MatchCase{"AccentedNeedleAsciiPartMissing", "\xC3\x89zzz", false, "\xC3\xA9zz z", false},
        MatchCase{"SsDoesNotFindSharpS", "ss", false, "Stra\xC3\x9F" "e", false},
        MatchCase{"SharpSDoesNotFindSs", "\xC3\x9F", false, "STRASSE", false},
        MatchCase{"UpperSsFindsLowerSs", "STRASSE", false, "strasse", true},
        MatchCase{"CapitalSharpSFindsSharpS", CapitalSharpS, false, "Stra\xC3\x9F" "e", true},
        MatchCase{"KelvinSignFindsK", Kelvin, false, "5 kg", true},
        MatchCase{"KFindsKelvinSign", "k", false, "5 " + Kelvin, true},
        MatchCase{"UpperWordFindsKelvinSignInIt", "KELVIN", false, Kelvin + "elvin", true},
        MatchCase{"KelvinSignBeforeOtherLetters", "kx", false, Kelvin + "y", false},
        MatchCase{"AccentedNeedleFindsKelvinSign", "\xC3\xA9K", false, "\xC3\x89" + Kelvin, true},
        MatchCase{"CaseOnKDoesNotFindKelvinSign", "k", true, Kelvin, false},
        MatchCase{"SFindsLongS", "S", false, LongS, true},
        MatchCase{"UpperWordFindsLongSInIt", "STRASSE", false, LongS + "tra" + LongS + LongS + "e", true},
        MatchCase{"LongSFindsS", LongS, false, "Bus", true},
        MatchCase{"ThetaSymbolFindsCapitalTheta", "\xCF\x91", false, "\xCE\x98", true},
        MatchCase{"EmptyNeedleCaseOff", "", false, "abc", false},
        MatchCase{"EmptyNeedleCaseOn", "", true, "abc", false},
        MatchCase{"EmptyNeedleEmptyCell", "", false, "", false},
        MatchCase{"EmptyCell", "a", false, "", false},
        MatchCase{"NeedleLongerThanCellCaseOff", "abcd", false, "ABC", false},
        MatchCase{"NeedleLongerThanCellCaseOn", "abcd", true, "abc", false},
        MatchCase{"NulBytes", "a\0b"s, false, "xA\0By"s, true},
        // A byte that is not UTF-8 reads as U+FFFD, which separates the letters around it.
        MatchCase{"InvalidByteSeparates", "ab", false, "a\xFF" "b", false},
        MatchCase{"AsciiAfterCutSequence", "AB", false, "\xC3" "ab", true},
        MatchCase{"AccentAfterInvalidByte", "\xC3\x89", false, "\xFF" "caf\xC3\xA9", true},
        MatchCase{"CaseOnInvalidByteSame", "\xFF", true, "a\xFF", true},
        MatchCase{"CaseOnInvalidByteOther", "\xFF", true, "\xFE", false},
        MatchCase{"CaseOffInvalidBytesAlike", "\xFF", false, "\xFE", true},
        MatchCase{"ReplacementCharacterFindsInvalidByte", Replacement, false, "x\xC0y", true},
        MatchCase{"CaseOnReplacementCharacterIsBytes", Replacement, true, "x\xC0y", false},
        MatchCase{"InvalidByteNeedleInValidText", "\xFF", false, "caf\xC3\xA9", false}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// Every character that folds to another is found by what it folds to, and finds it, whether
// that is ASCII (the Kelvin sign, the long s) or not.
TEST(CellMatcherFolding, EveryFoldingCharacterAndItsFoldingFindEachOther)
{
    int folding = 0;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        // Surrogates are halves of UTF-16 pairs, not characters, and have no valid UTF-8 form to
        // search for.
        if (QChar::isSurrogate(c))
            continue;
        const std::string character = Utf8Of(c);
        const std::string folded = Folded(character).toStdString();
        // A character that is its own folding would only be compared with itself, so it is passed
        // over and not counted.
        if (folded == character)
            continue;
        ++folding;
        // The letters on both sides put the character inside the cell, so the match can't rest on
        // the two texts being equal as a whole.
        const std::string cell = std::string("x").append(character).append("y");
        ASSERT_TRUE(TCellMatcher(folded, false).Matches(cell)) << "U+" << std::hex << static_cast<std::uint32_t>(c);
        ASSERT_TRUE(TCellMatcher(character, false).Matches(std::string("x").append(folded).append("y")))
            << "U+" << std::hex << static_cast<std::uint32_t>(c);
    }
    // Keeps the test from passing without having compared much, for instance if folding left
    // nearly every character unchanged.
    EXPECT_GT(folding, 1000);
}

// Texts of pieces picked at random, with a fixed seed.
class RandomTexts {
public:
    explicit RandomTexts(std::uint32_t seed) : m_engine(seed) {}

    // Joins 0 to maxPieces pieces, so the text may be empty. The limit counts pieces and not
    // bytes, as one piece can be three bytes long.
    std::string Text(int maxPieces)
    {
        // The pieces mix letters in both cases, characters that fold to them, and broken bytes. No
        // piece begins with a continuation byte, so a lone "\xC3" is never completed by the piece
        // after it and always reads as U+FFFD.
        static const std::vector<std::string> pieces = {
            "a", "b", "k", "s", "A", "B", "K", "S", "1", "2", " ", "\xC3\xA9", "\xC3\x89", "\xC3\x9F", CapitalSharpS,
            Kelvin, LongS, "\xFF", "\xC3", Replacement};
        std::string text;
        const int count = static_cast<int>(m_engine() % static_cast<std::uint32_t>(maxPieces + 1));
        for (int i = 0; i < count; ++i)
            text += pieces[m_engine() % pieces.size()];
        return text;
    }
    // Gives 0 to bound - 1. The bound must be above zero, since it is the divisor.
    int Below(int bound) { return static_cast<int>(m_engine() % static_cast<std::uint32_t>(bound)); }

private:
    std::mt19937 m_engine;
};

TEST(CellMatcherRandom, AgreesWithTheFoldedTexts)
{
    RandomTexts random(20240611);
    int matched = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string needle = random.Text(3);
        const std::string cell = random.Text(8);
        // The same pair is checked in both modes, which makes 8000 checks in all. The limits of
        // 400 and 7600 below thus ask for more than 5 percent of each answer.
        for (const bool matchCase : {false, true}) {
            const bool expected = ReferenceMatches(needle, cell, matchCase);
            ASSERT_EQ(TCellMatcher(needle, matchCase).Matches(cell), expected)
                << "needle " << Visible(needle) << ", cell " << Visible(cell) << ", matchCase " << matchCase;
            matched += expected ? 1 : 0;
        }
    }
    // Both answers come up often enough for the agreement to mean something.
    EXPECT_GT(matched, 400);
    EXPECT_LT(matched, 7600);
}

using Rows = std::vector<std::vector<std::string>>;

// Each row is only as wide as its own texts and nothing is padded or cut, so narrow and overlong
// rows reach the search as they are.
csv::TRowList RowsOf(const Rows& texts)
{
    csv::TRowList rows(texts.size());
    for (std::size_t row = 0; row < texts.size(); ++row) {
        for (const std::string& text : texts[row])
            rows[row].AppendNewCell(text);
    }
    return rows;
}

// Three columns; row 2 is narrower, row 3 wider (its fourth cell is outside the table); the
// last row has a Kelvin sign, which only folding finds.
const Rows Fixture = {
    {"alpha", "Beta", "gamma"},
    {"delta", "beta", "omega"},
    {"kappa"},
    {"sigma", "tau", "phi", "beta"},
    {"lam", "bda", "mbda"},
    {"Kilo", "x", Kelvin + "g"},
};
// Passed to the search as the table's width, which puts the "beta" in the fourth cell of row 3 out
// of reach.
constexpr int FixtureCols = 3;

// startCol applies to startRow alone, and later rows are searched from column 0. An empty found
// means that the search runs to the last row without a hit.
struct FindCase {
    const char* name;
    std::string needle;
    bool matchCase;
    int startCol;
    int startRow;
    std::optional<TCellPosition> found;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindNextCellCase : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindNextCellCase, FindsTheFirstCellFromTheStart)
{
    const FindCase& c = GetParam();
    const std::optional<TCellPosition> found =
        FindNextCell(RowsOf(Fixture), FixtureCols, TCellMatcher(c.needle, c.matchCase), c.startCol, c.startRow);
    EXPECT_EQ(found, c.found);
}

// In HitAfterOneAcrossTwoCells, "lam" and "bda" side by side read "lambda", which contains "mbd".
// That hit spans two cells and must be passed over without giving up the row, since "mbda" in
// column 2 is a real one. In StartPastNarrowRowsEnd, row 2 has no column 1, so the search goes on
// to "sigma" at column 0 of row 3. StartRowPastTheEnd uses row 6, one past the last of the six
// rows.
INSTANTIATE_TEST_SUITE_P(
    Grid, FindNextCellCase,
    ::testing::Values(
        FindCase{"StartCellIncluded", "beta", false, 1, 0, TCellPosition{1, 0}},
        FindCase{"LaterCellOfStartRow", "gamma", false, 1, 0, TCellPosition{2, 0}},
        FindCase{"CaseOnSkipsOtherCase", "beta", true, 0, 0, TCellPosition{1, 1}},
        FindCase{"NextRowFromColumnZero", "delta", false, 1, 0, TCellPosition{0, 1}},
        FindCase{"EarlierCellOfStartRowSkipped", "beta", false, 2, 0, TCellPosition{1, 1}},
        FindCase{"StartColumnPastTheLast", "beta", false, 3, 0, TCellPosition{1, 1}},
        FindCase{"NoWrapAtTheEnd", "alpha", false, 1, 0, std::nullopt},
        FindCase{"StartRowPastTheEnd", "alpha", false, 0, 6, std::nullopt},
        FindCase{"NarrowRowFound", "KAPPA", false, 0, 1, TCellPosition{0, 2}},
        FindCase{"StartPastNarrowRowsEnd", "a", false, 1, 2, TCellPosition{0, 3}},
        FindCase{"CellOutsideTheTableIgnored", "beta", false, 2, 1, std::nullopt},
        FindCase{"TextAcrossTwoCellsIsNoMatch", "lambda", true, 0, 0, std::nullopt},
        FindCase{"FoldedTextAcrossTwoCellsIsNoMatch", "AB", false, 0, 0, std::nullopt},
        FindCase{"HitAfterOneAcrossTwoCells", "mbd", true, 0, 4, TCellPosition{2, 4}},
        FindCase{"LetterBeforeKelvinSign", "k", false, 0, 5, TCellPosition{0, 5}},
        FindCase{"KelvinSignFound", "k", false, 1, 5, TCellPosition{2, 5}},
        FindCase{"CaseOnKelvinSignNotFound", "k", true, 1, 5, std::nullopt}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(FindNextCell, EmptyTableHasNothing)
{
    // With no rows, even the start cell (0, 0) does not exist, although the width is given as 3.
    EXPECT_FALSE(FindNextCell({}, 3, TCellMatcher("a", false), 0, 0).has_value());
}

// Random tables against a cell-by-cell search, to check that searching a row's cells at once
// neither lets a hit run from one cell into the next nor misses a cell that folding makes match.
TEST(FindNextCellRandom, AgreesWithACellByCellSearch)
{
    RandomTexts random(7);
    constexpr int Cols = 4;
    for (int round = 0; round < 3000; ++round) {
        Rows texts(static_cast<std::size_t>(random.Below(6)));
        for (auto& row : texts) {
            // Widths run from 0 to 5 for a table of 4 columns, so some rows are empty and some
            // have a fifth cell that the search must ignore.
            const int width = random.Below(Cols + 2);
            for (int col = 0; col < width; ++col)
                row.push_back(random.Text(4));
        }
        const csv::TRowList rows = RowsOf(texts);
        // With 0 to 2 pieces, about a third of the needles are empty, and those must find nothing
        // in any table.
        const std::string needle = random.Text(2);
        const bool matchCase = random.Below(2) == 1;
        // The start may be column 4, just past the last, in which case the start row has nothing
        // to offer and the next row is searched from its beginning.
        const int startCol = random.Below(Cols + 1);
        // The start may also lie one past the last row. The added 1 keeps the bound above zero
        // when the table has no rows.
        const int startRow = random.Below(static_cast<int>(texts.size()) + 1);

        std::optional<TCellPosition> expected;
        // Both loops stop once expected is set, so it holds the first hit in row order, then
        // column order.
        for (int row = startRow; row < static_cast<int>(texts.size()) && !expected; ++row) {
            // Cuts overlong rows to the table's width while leaving short ones at their own, so
            // the loop never reads a cell that is missing.
            const int width = std::min(Cols, static_cast<int>(texts[row].size()));
            for (int col = row == startRow ? startCol : 0; col < width && !expected; ++col) {
                if (ReferenceMatches(needle, texts[row][col], matchCase))
                    expected = TCellPosition{col, row};
            }
        }
        const std::optional<TCellPosition> found =
            FindNextCell(rows, Cols, TCellMatcher(needle, matchCase), startCol, startRow);
        ASSERT_EQ(found, expected) << "round " << round << ", needle " << Visible(needle);
    }
}

} // namespace
} // namespace quillon::grid
