#include "export/XlsxCellText.h"

#include "text/Utf8Check.h"

namespace quillon::exports {

namespace {

constexpr std::string_view EscapedUnderscore = "_x005F_";
constexpr char HexDigits[] = "0123456789ABCDEF";

// Bytes copied as they are: printable ASCII but the markup characters and the underscore.
bool IsPlain(char c)
{
    return c >= ' ' && c <= '~' && c != '&' && c != '<' && c != '>' && c != '_';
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

// Appends the character at `at`, one IsPlain refused, as it is to be written and returns
// where the text goes on.
std::size_t AppendSpecial(std::string& xml, std::string_view text, std::size_t at)
{
    const char c = text[at];
    switch (c) {
    case '&':
        xml += "&amp;";
        return at + 1;
    case '<':
        xml += "&lt;";
        return at + 1;
    case '>':
        xml += "&gt;";
        return at + 1;
    case '_':
        xml += StartsEscapePattern(text, at) ? EscapedUnderscore : "_";
        return at + 1;
    case '\0':
        xml += text::ReplacementCharacter;
        return at + 1;
    case '\t':
    case '\n':
    case '\x7F':
        xml += c;
        return at + 1;
    default:
        break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        const char escape[] = {'_', 'x', '0', '0', HexDigits[(c >> 4) & 0xF], HexDigits[c & 0xF], '_'};
        xml.append(escape, sizeof escape);
        return at + 1;
    }
    return at + text::AppendCharacterOrReplacement(xml, text, at);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

void TXlsxCellText::AppendXml(std::string& xml, std::string_view cell)
{
    std::size_t at = 0;
    while (at < cell.size()) {
        const std::size_t run = at;
        while (at < cell.size() && IsPlain(cell[at]))
            ++at;
        xml.append(cell.data() + run, at - run);
        if (at < cell.size())
            at = AppendSpecial(xml, cell, at);
    }
}

bool TXlsxCellText::HasOuterSpace(std::string_view cell)
{
    return !cell.empty() && (IsSpace(cell.front()) || IsSpace(cell.back()));
}

std::size_t TXlsxCellText::Units(std::string_view cell)
{
    std::size_t units = 0;
    std::string character;
    std::size_t at = 0;
    while (at < cell.size()) {
        const auto byte = static_cast<unsigned char>(cell[at]);
        if (byte < 0x80) {
            units += byte == '_' && StartsEscapePattern(cell, at) ? EscapedUnderscore.size() : 1;
            ++at;
            continue;
        }
        // One unit per character, two for one past the BMP (four bytes in UTF-8); a byte that
        // is not UTF-8 becomes U+FFFD, one.
        character.clear();
        at += text::AppendCharacterOrReplacement(character, cell, at);
        units += character.size() == 4 ? 2 : 1;
    }
    return units;
}

} // namespace quillon::exports
