/*
 * Turns colour values into text and back through one table of names, with numbers for the rest.
 * Writing takes the first entry with the value and falls back to eight hexadecimal digits; reading
 * tries the names first, then ParseInteger, and throws when both fail. The fallback text is in a
 * form ParseInteger reads, so an unnamed value survives the round trip.
 */
#include "grid/Color.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quillon::grid {

namespace {

struct TColorName {
    const char* Name;
    TColor Value;
};

// SystemColorBase has only the top bit set, so adding an index keeps the value negative:
// System(15) is 0x8000000F, the same as clBtnFace.
constexpr TColor System(int index) { return SystemColorBase + index; }

// Searched from the top, by value and by name, so of two entries with one value ColorToText would
// give the upper. Red is the low byte: clMaroon, 0x00000080, is half-strength red, and clNavy,
// 0x00800000, the same in blue.
const TColorName ColorNames[] = {
    {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000}, {"clOlive", 0x00008080},
    {"clNavy", 0x00800000}, {"clPurple", 0x00800080}, {"clTeal", 0x00808000}, {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0}, {"clRed", 0x000000FF}, {"clLime", 0x0000FF00}, {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000}, {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00}, {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6}, {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0},
    {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
    {"clScrollBar", System(0)}, {"clBackground", System(1)}, {"clActiveCaption", System(2)},
    {"clInactiveCaption", System(3)}, {"clMenu", System(4)}, {"clMenuBar", System(30)},
    {"clMenuHighlight", System(29)}, {"clMenuText", System(7)}, {"clWindow", System(5)},
    {"clWindowFrame", System(6)}, {"clWindowText", System(8)}, {"clCaptionText", System(9)},
    {"clActiveBorder", System(10)}, {"clInactiveBorder", System(11)}, {"clAppWorkspace", System(12)},
    {"clHighlight", System(13)}, {"clHighlightText", System(14)}, {"clBtnFace", System(15)},
    {"clBtnShadow", System(16)}, {"clGrayText", System(17)}, {"clBtnText", System(18)},
    {"clInactiveCaptionText", System(19)}, {"clBtnHighlight", System(20)}, {"cl3DDkShadow", System(21)},
    {"cl3DLight", System(22)}, {"clInfoText", System(23)}, {"clInfoBk", System(24)}, {"clHotLight", System(26)},
    {"clGradientActiveCaption", System(27)}, {"clGradientInactiveCaption", System(28)}, {"clForm", System(31)},
    {"clForeground", -1}, {"clButton", -2}, {"clLight", -3}, {"clMidlight", -4}, {"clDark", -5}, {"clMid", -6},
    {"clText", -7}, {"clBrightText", -8}, {"clButtonText", -9}, {"clBase", -10}, {"clShadow", -12},
    {"clHighlightedText", -14}, {"clNormalForeground", -33}, {"clNormalButton", -34}, {"clNormalLight", -35},
    {"clNormalMidlight", -36}, {"clNormalDark", -37}, {"clNormalMid", -38}, {"clNormalText", -39},
    {"clNormalBrightText", -40}, {"clNormalButtonText", -41}, {"clNormalBase", -42}, {"clNormalBackground", -43},
    {"clNormalShadow", -44}, {"clNormalHighlight", -45}, {"clNormalHighlightedText", -46},
    {"clDisabledForeground", -65}, {"clDisabledButton", -66}, {"clDisabledLight", -67},
    {"clDisabledMidlight", -68}, {"clDisabledDark", -69}, {"clDisabledMid", -70}, {"clDisabledText", -71},
    {"clDisabledBrightText", -72}, {"clDisabledButtonText", -73}, {"clDisabledBase", -74},
    {"clDisabledBackground", -75}, {"clDisabledShadow", -76}, {"clDisabledHighlight", -77},
    {"clDisabledHighlightedText", -78}, {"clActiveForeground", -97}, {"clActiveButton", -98},
    {"clActiveLight", -99}, {"clActiveMidlight", -100}, {"clActiveDark", -101}, {"clActiveMid", -102},
    {"clActiveText", -103}, {"clActiveBrightText", -104}, {"clActiveButtonText", -105}, {"clActiveBase", -106},
    {"clActiveBackground", -107}, {"clActiveShadow", -108}, {"clActiveHighlight", -109},
    {"clActiveHighlightedText", -110},
};
// Adding or removing an entry stops the build until this count is changed too.
static_assert(std::size(ColorNames) == 107);

constexpr std::size_t LongestColorText = 255;

bool SameLettersIgnoringCase(std::string_view a, std::string_view b)
{
    // Folds A to Z only, whatever the locale; other bytes must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string InvalidIntegerMessage(std::string_view text)
{
    return std::string("\"").append(text).append("\" is an invalid integer");
}

std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (text.front() == '$') {
        const std::string_view digits = text.substr(1);
        if (digits.empty())
            return std::nullopt;
        std::uint64_t value = 0;
        for (const char c : digits) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Tested after each digit, so value never grows far enough to overflow its 64 bits.
            // The limit is on the value, not on the number of digits: "$100000000" is refused,
            // while extra leading zeros pass.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // Going through uint32_t keeps the bit pattern: "$80000005" becomes the negative value of
        // clWindow.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    const bool negative = text.front() == '-';
    const std::string_view digits = text.front() == '-' || text.front() == '+' ? text.substr(1) : text;
    // A sign alone is no number.
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Lets 2147483648 through, because with a minus sign it is the lowest 32-bit value;
        // without one the INT32_MAX test below refuses it.
        if (value > std::int64_t{1} << 31)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string ColorToText(TColor color)
{
    for (const TColorName& entry : ColorNames)
        if (entry.Value == color)
            return entry.Name;
    // Room for "$", eight digits and the closing null.
    std::array<char, 10> text{};
    // Unsigned, so a negative value prints as its 32 bits: -11, which has no name here, gives
    // "$FFFFFFF5".
    std::snprintf(text.data(), text.size(), "$%08X", static_cast<unsigned>(static_cast<std::uint32_t>(color)));
    return text.data();
}

TColor TextToColor(std::string_view text)
{
    // The cut text is also what the error message quotes.
    text = text.substr(0, LongestColorText);
    for (const TColorName& entry : ColorNames)
        if (SameLettersIgnoringCase(text, entry.Name))
            return entry.Value;
    if (const auto value = ParseInteger(text))
        return *value;
    throw EConversionError(InvalidIntegerMessage(text));
}

} // namespace quillon::grid
