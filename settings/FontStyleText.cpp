/*
 * Converts between style flags and their stored text by scanning two fixed tables from the top.
 * Writing compares all four flags and reading compares the whole capitalised text, so part of a
 * name never matches. Without a match, writing gives an empty text and reading gives no flags.
 */
#include "settings/FontStyleText.h"

#include <algorithm>

namespace quillon::settings {

namespace {

struct TStyleText {
    TFontStyles Styles;
    // In ReadTexts this must be all capitals, because the text looked up is capitalised first.
    const char* Text;
};

// The values follow the field order of TFontStyles; reordering those bools would silently change
// these constants.
constexpr TFontStyles B{true, false, false, false};
constexpr TFontStyles I{false, true, false, false};
constexpr TFontStyles S{false, false, true, false};
constexpr TFontStyles U{false, false, false, true};
constexpr TFontStyles BI{true, true, false, false};
constexpr TFontStyles BS{true, false, true, false};
constexpr TFontStyles BU{true, false, false, true};
constexpr TFontStyles BIS{true, true, true, false};
constexpr TFontStyles BISU{true, true, true, true};
constexpr TFontStyles BSU{true, false, true, true};
constexpr TFontStyles IS{false, true, true, false};
constexpr TFontStyles ISU{false, true, true, true};
constexpr TFontStyles SU{false, false, true, true};

// Written texts; a style not listed (italic with underline, with or without bold) is
// written as the empty text.
const TStyleText WrittenTexts[] = {
    {B, "Bold"}, {I, "Italic"}, {S, "StrikeOut"}, {U, "UnderLine"}, {BI, "BoldItalic"}, {BS, "BoldStrike"},
    {BU, "BoldUnderLine"}, {BIS, "BoldItalicStrike"}, {BISU, "BoldItalicUnderLine"}, {BSU, "BoldStrikeUnderLine"},
    {IS, "ItalicStrike"}, {ISU, "ItalicUnderLine"}, {SU, "StrikeUnderLine"},
};

// Read texts, first match wins; the last one is only ever read, never written.
const TStyleText ReadTexts[] = {
    {B, "BOLD"}, {I, "ITALIC"}, {S, "STRIKEOUT"}, {U, "UNDERLINE"}, {BI, "BOLDITALIC"}, {BS, "BOLDSTRIKE"},
    {BU, "BOLDUNDERLINE"}, {BIS, "BOLDITALICSTRIKE"}, {BISU, "BOLDITALICUNDERLINE"}, {BSU, "BOLDSTRIKEUNDERLINE"},
    {IS, "ITALICSTRIKE"}, {ISU, "ITALICUNDERLINE"}, {SU, "STRIKEUNDERLINE"}, {IS, "ITALICUNDERLINESTRIKE"},
};

} // namespace

std::string FontStyleToText(TFontStyles styles)
{
    for (const TStyleText& entry : WrittenTexts)
        if (entry.Styles == styles)
            return entry.Text;
    // Italic with underline ends here, and its empty text reads back as regular.
    return {};
}

TFontStyles TextToFontStyle(std::string_view text)
{
    std::string upper(text);
    // Changes a-z only, whatever the locale; other bytes must match exactly.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    // "ItalicUnderLineStrike" gives IS, which is written back as "ItalicStrike".
    for (const TStyleText& entry : ReadTexts)
        if (upper == entry.Text)
            return entry.Styles;
    return {};
}

} // namespace quillon::settings
