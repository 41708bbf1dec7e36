/*
 * Keeps the dialect settings in step with two values derived from them, the doubled quote mark and
 * the set of bytes that force quoting. Whatever changes the separator or the quote mark goes
 * through RefreshQuoteTriggers afterwards. Two free functions, independent of that state, find
 * line breaks in a text and rewrite them.
 */
#include "csv/CSVHandler.h"

#include <cstring>

namespace quillon::csv {

TCSVHandler::TCSVHandler()
    : m_separatorChar(','),
      m_quoteMark('"'),
      m_rowTerminator("\r\n"),
      m_trimCellSpaces(false),
      m_quoteSpacedCells(true),
      m_evenRowWidths(true)
{
    RefreshQuoteTriggers();
}

void TCSVHandler::SetSeparatorChar(char value)
{
    if (value == m_separatorChar)
        return;
    m_separatorChar = value;
    RefreshQuoteTriggers();
}

void TCSVHandler::SetQuoteMark(char value)
{
    if (value == m_quoteMark)
        return;
    m_quoteMark = value;
    RefreshQuoteTriggers();
}

void TCSVHandler::RefreshQuoteTriggers()
{
    m_quotePair.assign(2, m_quoteMark);
    m_quoteTriggers.reset();
    m_quoteTriggers.set('\n');
    m_quoteTriggers.set('\r');
    // Where char is signed, a byte from 0x80 up is negative; without the cast it would become a
    // huge index and set would throw.
    m_quoteTriggers.set(static_cast<unsigned char>(m_separatorChar));
    m_quoteTriggers.set(static_cast<unsigned char>(m_quoteMark));
}

void TCSVHandler::TakeSettings(const TCSVHandler& other)
{
    m_separatorChar = other.m_separatorChar;
    m_quoteMark = other.m_quoteMark;
    m_rowTerminator = other.m_rowTerminator;
    m_trimCellSpaces = other.m_trimCellSpaces;
    m_quoteSpacedCells = other.m_quoteSpacedCells;
    m_evenRowWidths = other.m_evenRowWidths;
    m_keepCellLineBreaks = other.m_keepCellLineBreaks;
    RefreshQuoteTriggers();
}

bool HasLineBreak(std::string_view text)
{
    return std::memchr(text.data(), '\n', text.size()) != nullptr
        || std::memchr(text.data(), '\r', text.size()) != nullptr;
}

std::string ConvertLineBreaks(std::string_view text, std::string_view terminator)
{
    if (text.empty())
        return {};
    // First pass: the result's length, so it is allocated once.
    const std::ptrdiff_t grow = static_cast<std::ptrdiff_t>(terminator.size());
    // Signed, since a terminator shorter than the break shrinks the text. With CR LF as
    // terminator, "a\r\nb\n" counts 5 + 0 + 1 = 6.
    std::ptrdiff_t length = static_cast<std::ptrdiff_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            length += grow - 2;
            ++i;
        } else if (text[i] == '\r' || text[i] == '\n') {
            length += grow - 1;
        }
    }
    std::string result(static_cast<std::size_t>(length), '\0');
    std::size_t out = 0;
    // Must pair CR with LF exactly as the first pass did, or the copies would not fit the length
    // counted there.
    for (std::size_t i = 0; i < text.size() && out < result.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            std::memcpy(result.data() + out, terminator.data(), terminator.size());
            out += terminator.size();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result[out++] = c;
        }
    }
    return result;
}

} // namespace quillon::csv
