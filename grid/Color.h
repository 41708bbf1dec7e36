#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillon::grid {

// A colour as settings files and pages store it: low byte red, then green, then blue. A
// value with the top bit set stands for a system colour (0x80000000 plus its index); a few
// small negative values stand for the parts of the desktop's palette.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clRed = 0x000000FF;
inline constexpr TColor clYellow = 0x0000FFFF;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clCream = 0x00F0FBFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor SystemColorBase = static_cast<TColor>(0x80000000u);
inline constexpr TColor clBtnFace = SystemColorBase + 15;
inline constexpr TColor PaleRowColor = 0x00EEEEEE; // has no name of its own

[[nodiscard]] constexpr TColor RgbColor(int red, int green, int blue)
{
    return static_cast<TColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
[[nodiscard]] constexpr int RedOf(TColor color) { return color & 0xFF; }
[[nodiscard]] constexpr int GreenOf(TColor color) { return (color >> 8) & 0xFF; }
[[nodiscard]] constexpr int BlueOf(TColor color) { return (color >> 16) & 0xFF; }
[[nodiscard]] constexpr bool IsSystemColor(TColor color) { return color < 0; }

// A text that names no colour or number; the message is what the user is shown.
class EConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The message of a text that is not a number: the text in double quotes and
// " is an invalid integer".
[[nodiscard]] std::string InvalidIntegerMessage(std::string_view text);

// A 32-bit integer written in decimal (with an optional sign) or as "$" and up to eight
// hexadecimal digits, which give the 32 bits as they stand ("$FFFFFFFF" is -1); nothing else.
[[nodiscard]] std::optional<std::int32_t> ParseInteger(std::string_view text);

// The colour's name when one has that value ("clWhite", "clBtnFace"), else "$" and its
// value in eight upper-case hexadecimal digits ("$00EEEEEE").
[[nodiscard]] std::string ColorToText(TColor color);
// A colour name in any letter case or a number as ParseInteger reads it, from the first 255
// characters of the text; anything else throws EConversionError.
[[nodiscard]] TColor TextToColor(std::string_view text);

} // namespace quillon::grid
