#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon::text {

// How text goes into HTML or XML: "&", "<" and ">" always escaped, the rest as the
// document needs it.
struct TMarkupEscape {
    // What cannot stand as it is and becomes U+FFFD, one for each byte or character.
    enum class TCharacters {
        Any,  // nothing: every byte stays
        Utf8, // bytes that begin no well-formed UTF-8 sequence, U+FFFE and U+FFFF, so that the
              // text is the UTF-8 its document declares
        Xml,  // also the control bytes other than tab, LF and CR, which XML 1.0 cannot carry
        // A spreadsheet cell's text (XLSX): as Utf8, NUL too, and the control characters other
        // than tab and LF as "_xHHHH_", the format's own escape (CR included, which XML would
        // change); the underscore of a "_xHHHH_" in the text becomes "_x005F_", so that
        // readers show the text rather than the character it would name. Line breaks stay.
        SpreadsheetCell,
    };

    TCharacters Characters = TCharacters::Xml;
    bool Quotes = false;                 // '"' as "&quot;"
    std::string_view LineBreak = "\r\n"; // what every line break (CR LF, LF or CR) becomes
    bool StopAtSpace = false;            // for a writer that puts spaces its own way
};

// Appends `text` escaped, or with StopAtSpace its part before the first space, and returns
// how many of its bytes that took.
std::size_t AppendEscaped(std::string& out, std::string_view text, const TMarkupEscape& escape);

// Whether "_xHHHH_", the pattern spreadsheet readers decode (with a lower-case x only), starts
// at `at`; and what its underscore becomes in a cell's text.
[[nodiscard]] bool StartsSpreadsheetEscape(std::string_view text, std::size_t at);
inline constexpr std::string_view EscapedUnderscore = "_x005F_";

} // namespace quillon::text
