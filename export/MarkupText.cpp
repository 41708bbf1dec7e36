#include "export/MarkupText.h"

namespace quillon::exports {

std::size_t XmlCharLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    if (overlong || surrogate || point == 0xFFFE || point == 0xFFFF || point > 0x10FFFF)
        return 0;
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
