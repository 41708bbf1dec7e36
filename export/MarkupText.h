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
// The length of the UTF-8 sequence of two or more bytes at `at` when it is well formed and
// encodes a character XML 1.0 allows (no surrogate, U+FFFE or U+FFFF), else 0.
[[nodiscard]] std::size_t XmlCharLength(std::string_view text, std::size_t at);

} // namespace quillon::exports
