#pragma once

#include <cstddef>
#include <string_view>

#include "text/TextEncoding.h"

namespace quillon::text {

// Recognising a file's encoding looks at no more of it than this.
inline constexpr std::size_t EncodingSampleLimit = 1024 * 1024;

// The encoding of a file that begins with `sample`; `complete` when the sample is the whole
// file (otherwise its last character may be cut). In order: a byte-order mark; UTF-16
// without one; valid UTF-8 (ASCII included); else the encoding the charset detector names,
// if the sample is text in it. Anything else is read as it is, as UTF-8: binary files, and
// text that its likely encoding does not carry without loss.
[[nodiscard]] TTextEncoding RecogniseEncoding(std::string_view sample, bool complete);

} // namespace quillon::text
