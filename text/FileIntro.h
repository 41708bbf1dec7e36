#pragma once

#include <memory>
#include <optional>
#include <string>

#include "io/KeptStartFile.h"
#include "text/TextEncoding.h"

namespace quillon::text {

// What the start of a file tells before it is read: its encoding, its first line (for
// guessing the delimiter) and how its rows end.
struct TFileIntro {
    TTextEncoding Encoding;
    bool EncodingGiven = false; // chosen by the user, not recognised
    std::string FirstLine; // in UTF-8, without its line break, cut after FirstLineLimit bytes
    TLineEnding LineEnding = TLineEnding::CrLf;
};

// Opens a file for one load, its first EncodingSampleLimit bytes read and kept: the intro, the
// memory check and the load itself take them from there. Fails with "Unable to open file
// "name"".
[[nodiscard]] std::unique_ptr<io::TKeptStartFile> OpenForLoading(const std::string& fileName);

// What the file's start tells. Its encoding is recognised, unless `encoding` is given; a
// given Unicode encoding takes the file's byte-order mark if it has one.
[[nodiscard]] TFileIntro IntroOf(const io::TKeptStartFile& file,
                                 const std::optional<TTextEncoding>& encoding = std::nullopt);
// The same, for a file opened for that alone.
[[nodiscard]] TFileIntro ReadFileIntro(const std::string& fileName,
                                       const std::optional<TTextEncoding>& encoding = std::nullopt);

// The first line break in `text` outside quotes: a lone LF makes LF; CR LF, a lone CR or
// none make CR LF.
[[nodiscard]] TLineEnding LineEndingOf(std::string_view text);

} // namespace quillon::text
