#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::text {

// The delimiter that occurs most often in `line` among , ; * | : $ and tab; on a tie the
// earlier one in that order; "," when none occurs.
[[nodiscard]] char GuessSeparator(std::string_view line);

// Guessing looks at no more of a file than this: a file without line breaks (a binary file,
// a huge single line) is not read whole.
inline constexpr std::size_t FirstLineLimit = 64 * 1024;

// The first line of a file, without its line break (empty for an empty file), cut after
// FirstLineLimit bytes. Fails with "Unable to open file "name"".
[[nodiscard]] std::string ReadFirstLine(const std::string& fileName);

} // namespace quillon::text
