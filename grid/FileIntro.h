#pragma once

#include <optional>
#include <string>

#include "grid/TextEncoding.h"

namespace quillon::grid {

// What the start of a file tells before it is read: its encoding, its first line (for
// guessing the delimiter) and how its rows end.
struct TFileIntro {
    TTextEncoding Encoding;
    std::string FirstLine; // in UTF-8, without its line break, cut after FirstLineLimit bytes
    TLineEnding LineEnding = TLineEnding::CrLf;
};

// Reads at most EncodingSampleLimit bytes of the file. Its encoding is recognised, unless
// `encoding` is given; a given Unicode encoding takes the file's byte-order mark if it has
// one. Fails with "Unable to open file "name"".
[[nodiscard]] TFileIntro ReadFileIntro(const std::string& fileName,
                                       const std::optional<TTextEncoding>& encoding = std::nullopt);

// The first line break in `text` outside quotes: a lone LF makes LF; CR LF, a lone CR or
// none make CR LF.
[[nodiscard]] TLineEnding LineEndingOf(std::string_view text);

} // namespace quillon::grid
