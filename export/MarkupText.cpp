#include "export/MarkupText.h"

#include "grid/Utf8Check.h"

namespace quillon::exports {

std::size_t XmlCharLength(std::string_view text, std::size_t at)
{
    const std::size_t length = grid::Utf8SequenceLength(text, at);
    // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
    const bool nonCharacter = length == 3 && text.substr(at, 2) == "\xEF\xBF"
                           && (text[at + 2] == '\xBE' || text[at + 2] == '\xBF');
    return nonCharacter ? 0 : length;
}

void AppendMarkupText(std::string& out, std::string_view text, TMarkup markup)
{
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += "\r\n";
            if (at + 1 < text.size() && text[at + 1] == '\n')
                ++at;
            break;
        case '\n':
            out += "\r\n";
            break;
        default:
            if (byte < 0x80 && (markup == TMarkup::Html || byte >= 0x20 || c == '\t')) {
                out += c;
            } else if (const std::size_t length = byte >= 0x80 ? XmlCharLength(text, at) : 0) {
                out.append(text.substr(at, length));
                at += length;
                continue;
            } else {
                out += XmlReplacement;
            }
        }
        ++at;
    }
}

} // namespace quillon::exports
