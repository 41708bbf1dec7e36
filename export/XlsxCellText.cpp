#include "export/XlsxCellText.h"

#include "text/MarkupEscape.h"
#include "text/Utf8Check.h"

namespace quillon::exports {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

void TXlsxCellText::AppendXml(std::string& xml, std::string_view cell)
{
    text::TMarkupEscape escape;
    escape.Characters = text::TMarkupEscape::TCharacters::SpreadsheetCell;
    (void)text::AppendEscaped(xml, cell, escape);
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
            units += byte == '_' && text::StartsSpreadsheetEscape(cell, at) ? text::EscapedUnderscore.size() : 1;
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
