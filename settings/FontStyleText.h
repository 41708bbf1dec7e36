#pragma once

#include <string>
#include <string_view>

namespace quillon::settings {

// The four style flags of the grid's font.
struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    bool Underline = false;
    bool operator==(const TFontStyles&) const = default;
};

// The style as settings files hold it. The texts are those stored files already carry, odd
// ones included: "ItalicUnderLine" stands for italic, strike-out and underline, and a style
// with italic and underline but no strike-out has no text of its own (it is written empty).
[[nodiscard]] std::string FontStyleToText(TFontStyles styles);
// The style a text names, letters a-z compared as capitals; an unknown text is regular.
[[nodiscard]] TFontStyles TextToFontStyle(std::string_view text);

} // namespace quillon::settings
