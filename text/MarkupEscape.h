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
    };

    TCharacters Characters = TCharacters::Xml;
    bool Quotes = false;                 // '"' as "&quot;"
    std::string_view LineBreak = "\r\n"; // what every line break (CR LF, LF or CR) becomes
    bool StopAtSpace = false;            // for a writer that puts spaces its own way
};

// Appends `text` escaped, or with StopAtSpace its part before the first space, and returns
// how many of its bytes that took.
std::size_t AppendEscaped(std::string& out, std::string_view text, const TMarkupEscape& escape);

} // namespace quillon::text
