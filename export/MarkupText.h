#pragma once

#include <string>
#include <string_view>

namespace quillon::exports {

// How cell texts go into a page or a document: "&", "<" and ">" escaped, and every line
// break (CR LF, LF or CR) written as CR LF, like the lines around it.
enum class TMarkup {
    Html, // bytes that are not UTF-8, U+FFFE and U+FFFF as U+FFFD, so that the page is the
          // UTF-8 it declares; every other byte as it is
    Xml,  // also whatever XML 1.0 cannot carry (control bytes other than tab, LF and CR,
          // bytes that are not UTF-8, U+FFFE and U+FFFF) as U+FFFD, so the file stays well-formed
};

void AppendMarkupText(std::string& out, std::string_view text, TMarkup markup);

// What stands for a character XML 1.0 cannot carry: U+FFFD.
inline constexpr std::string_view XmlReplacement = "\xEF\xBF\xBD";
// Appends the character that starts with the byte at `at` (not ASCII) and returns how many
// bytes it took: a well-formed sequence as it is, U+FFFE and U+FFFF as one U+FFFD each, and
// a byte that begins no well-formed sequence as one U+FFFD.
std::size_t AppendXmlChar(std::string& out, std::string_view text, std::size_t at);

} // namespace quillon::exports
