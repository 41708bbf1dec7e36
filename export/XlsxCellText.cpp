#include "export/XlsxCellText.h"

#include "text/Utf8Check.h"

namespace quillon::exports {

namespace {

constexpr std::string_view EscapedUnderscore = "_x005F_";

// Bytes copied as they are: ASCII but NUL and the underscore.
bool IsPlain(char c)
{
    return c != '\0' && c != '_' && static_cast<unsigned char>(c) < 0x80;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether "_xHHHH_" starts at `at`, the pattern readers decode (with a lower-case x only).
bool StartsEscapePattern(std::string_view text, std::size_t at)
{
    if (text.size() - at < 7 || text[at + 1] != 'x' || text[at + 6] != '_')
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i)
        if (!IsHexDigit(text[i]))
            return false;
    return true;
}

// Appends the character at `at` (NUL, the underscore or not ASCII) as it is to be written
// and returns where the text goes on.
std::size_t AppendSpecial(std::string& out, std::string_view text, std::size_t at)
{
    if (text[at] == '_') {
        out += StartsEscapePattern(text, at) ? EscapedUnderscore : "_";
        return at + 1;
    }
    if (text[at] == '\0') {
        out += text::ReplacementCharacter;
        return at + 1;
    }
    return at + text::AppendCharacterOrReplacement(out, text, at);
}

} // namespace

const char* TXlsxCellText::Prepare(std::string_view cell)
{
    m_text.clear();
    std::size_t at = 0;
    while (at < cell.size()) {
        const std::size_t run = at;
        while (at < cell.size() && IsPlain(cell[at]))
            ++at;
        m_text.append(cell.data() + run, at - run);
        if (at < cell.size())
            at = AppendSpecial(m_text, cell, at);
    }
    return m_text.c_str();
}

std::size_t TXlsxCellText::Units(std::string_view cell)
{
    TXlsxCellText text;
    std::size_t units = 0;
    for (const char c : std::string_view(text.Prepare(cell))) {
        const auto byte = static_cast<unsigned char>(c);
        // One unit per character, two for one past the BMP (a four-byte sequence).
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0;
    }
    return units;
}

} // namespace quillon::exports
