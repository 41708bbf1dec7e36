#include "app/JsonText.h"

namespace quillon::app {

namespace {

// Length of the valid UTF-8 sequence of two or more bytes starting at `i`, or 0.
std::size_t ValidSequenceAt(std::string_view s, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

void AppendEscapedByte(std::string& out, unsigned char value)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += "\\u00";
    out.push_back(Hex[value >> 4]);
    out.push_back(Hex[value & 0x0F]);
}

} // namespace

void AppendJsonString(std::string& out, std::string_view bytes)
{
    out.push_back('"');
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscapedByte(out, c);
            ++i;
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (const std::size_t length = ValidSequenceAt(bytes, i)) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            AppendEscapedByte(out, c);
            ++i;
        }
    }
    out.push_back('"');
}

} // namespace quillon::app
