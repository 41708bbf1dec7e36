/*
 * Writes a cell's bytes as a quoted JSON string in one forward pass, each step moving past exactly
 * what it wrote.
 */
#include "app/JsonText.h"

#include "text/Utf8Check.h"

namespace quillon::app {

namespace {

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
        } else if (const std::size_t length = text::Utf8SequenceLength(bytes, i)) {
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
