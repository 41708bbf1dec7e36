#pragma once

#include <string_view>

namespace quillon::grid {

// Whether every byte of `text` is ASCII.
[[nodiscard]] bool IsAscii(std::string_view text);

// Whether `text` is valid UTF-8 (no overlong forms, surrogates or code points past U+10FFFF);
// with `mayBeCut`, a character cut off at its end counts as valid.
[[nodiscard]] bool IsValidUtf8(std::string_view text, bool mayBeCut = false);

} // namespace quillon::grid
