/*
 * Turns cell text into escaped markup in one pass over its bytes. AppendMarkupText handles ASCII
 * itself and hands bytes from 0x80 up to AppendXmlChar, which judges the whole sequence and
 * reports how far to move on.
 */
#include "export/MarkupText.h"

#include "text/Utf8Check.h"

#include <algorithm>

namespace quillon::exports {

std::size_t AppendXmlChar(std::string& out, std::string_view text, std::size_t at)
{
    const std::size_t length = text::Utf8SequenceLength(text, at);
    // U+FFFE and U+FFFF (EF BF BE and EF BF BF) are whole characters XML does not allow.
    const bool nonCharacter = length == 3 && text.substr(at, 2) == "\xEF\xBF"
                           && (text[at + 2] == '\xBE' || text[at + 2] == '\xBF');
    if (length == 0 || nonCharacter) {
        out += XmlReplacement;
        // A malformed byte has length 0 but counts as 1, otherwise the caller's loop would never
        // get past it.
        return std::max<std::size_t>(length, 1);
    }
    out.append(text.substr(at, length));
    return length;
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
        // The LF of a pair is skipped here, so CR LF gives one break, not two.
        case '\r':
            out += "\r\n";
            if (at + 1 < text.size() && text[at + 1] == '\n')
                ++at;
            break;
        case '\n':
            out += "\r\n";
            break;
        default:
            if (byte >= 0x80) {
                // The returned length already passes the character, so the shared ++at is
                // bypassed.
                at += AppendXmlChar(out, text, at);
                continue;
            }
            if (markup == TMarkup::Html || byte >= 0x20 || c == '\t')
                out += c;
            else
                out += XmlReplacement;
        }
        ++at;
    }
}

} // namespace quillon::exports
