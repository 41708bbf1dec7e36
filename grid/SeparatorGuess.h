#pragma once

#include <string>
#include <string_view>

namespace quillon::grid {

// The delimiter that occurs most often in `line` among , ; * | : $ and tab; on a tie the
// earlier one in that order; "," when none occurs.
[[nodiscard]] char GuessSeparator(std::string_view line);

// The first line of a file, without its line break (empty for an empty file).
// Fails with "Unable to open file "name"".
[[nodiscard]] std::string ReadFirstLine(const std::string& fileName);

} // namespace quillon::grid
