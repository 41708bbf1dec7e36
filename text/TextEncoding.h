#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillon::text {

// The character encoding a file was read in and is written back in. The table itself always
// holds UTF-8; only the file's bytes are in this encoding.
struct TTextEncoding {
    std::string Name = "UTF-8";      // as the user sees it: "UTF-8", "Windows-1252", "UTF-16 LE"
    std::string IconvName = "UTF-8"; // as iconv knows it
    bool ByteOrderMark = false;

    [[nodiscard]] static TTextEncoding Utf8(bool byteOrderMark = false) { return {"UTF-8", "UTF-8", byteOrderMark}; }
    // Bytes go through unchanged, whether or not they are valid UTF-8.
    [[nodiscard]] bool IsUtf8() const { return IconvName == "UTF-8"; }
    [[nodiscard]] bool IsUtf16() const { return IconvName == "UTF-16LE" || IconvName == "UTF-16BE"; }
    // The name with " BOM" when the file carries a byte-order mark: the status bar's text.
    [[nodiscard]] std::string Label() const { return ByteOrderMark ? Name + " BOM" : Name; }
    // The mark's bytes in this encoding, or nothing when the file has none.
    [[nodiscard]] std::string_view Mark() const;
    bool operator==(const TTextEncoding&) const = default;
};

// How rows end in a file: decided by its first line break outside quotes.
enum class TLineEnding { CrLf, Lf };

// What a table remembers of the file it came from, so that it is written back alike.
struct TTextFormat {
    TTextEncoding Encoding;
    TLineEnding LineEnding = TLineEnding::CrLf;
    // The cells hold their line breaks as the file had them, and are written so, rather than
    // with each break as the rows end.
    bool CellLineBreaksAsRead = false;
    bool operator==(const TTextFormat&) const = default;
};

// The encodings offered by name, in the order the menu lists them.
struct TKnownEncoding {
    const char* Name;
    const char* IconvName;
};
[[nodiscard]] std::span<const TKnownEncoding> KnownEncodings();

// An encoding by any of its names: a listed name ("Windows-1252", "UTF-16 LE"), spelled with
// any case and with or without spaces, hyphens and underscores, optionally followed by " BOM";
// or a name iconv knows ("CP1252", "ISO-8859-7"). Nothing for a name that is neither.
[[nodiscard]] std::optional<TTextEncoding> EncodingNamed(std::string_view name);

// The encoding for a name the charset detector gives, or nothing when no table should be read
// in it: unknown to iconv, or plain ASCII and UTF-8 (read as they are).
[[nodiscard]] std::optional<TTextEncoding> EncodingOfDetectorName(std::string_view name);

} // namespace quillon::text
