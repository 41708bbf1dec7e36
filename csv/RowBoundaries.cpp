/*
 * Runs the text through a state machine that records where rows start and counts their cells. The
 * state is kept in a member between pieces, so a CR LF or a doubled quote split across two of them
 * is still read as one. Some steps change the state without consuming a byte, and a row is
 * recorded only once a byte follows the break before it.
 */
#include "csv/RowBoundaries.h"

#include <cstring>

#include "csv/ByteScan.h"

namespace quillon::csv {

TRowBoundaries::TRowBoundaries(const TCSVHandler& dialect)
    : m_separator(dialect.SeparatorChar()), m_quote(dialect.QuoteMark()), m_trimSpaces(dialect.TrimCellSpaces())
{
}

void TRowBoundaries::Scan(std::string_view piece, std::uint64_t offset, TRowStarts& starts)
{
    const char* const begin = piece.data();
    const char* const end = begin + piece.size();
    const char* at = begin;
    TState state = m_state;
    // Every delimiter that ends a cell begins the next of its row.
    const auto after = [&](char c) {
        const TState next = AfterPlain(c);
        m_cells += next == TState::CellStart ? 1 : 0;
        return next;
    };
    while (at != end) {
        switch (state) {
        case TState::TextStart:
            m_textStart = offset + static_cast<std::uint64_t>(at - begin);
            if (*at == '\r' || *at == '\n') {
                state = *at == '\r' ? TState::LeadingCr : TState::LeadingBreak;
                ++at;
            } else {
                state = TState::RowAhead;
            }
            break;
        case TState::LeadingCr:
            if (*at == '\n')
                ++at;
            state = TState::LeadingBreak;
            break;
        case TState::LeadingBreak:
            // Reached only when a byte follows the break, so a text of just one line break gives
            // no row. The text CR LF a,b LF c gives the starts 0, 2 and 6.
            starts.push_back(m_textStart);
            state = TState::RowAhead;
            break;
        case TState::RowAhead:
            starts.push_back(offset + static_cast<std::uint64_t>(at - begin));
            // Settles the count of the row before; the last row never gets here, so Widest() looks
            // at m_cells too.
            m_widest = std::max(m_widest, m_cells);
            m_cells = 1;
            state = TState::CellStart;
            break; // the byte is a cell's first
        case TState::AfterCr:
            if (*at == '\n')
                ++at;
            state = TState::RowAhead;
            break;
        case TState::CellStart:
            if (m_trimSpaces && *at == ' ') {
                ++at;
                break;
            }
            // A quote opens a quoted part only here; within plain text it is an ordinary byte.
            if (*at == m_quote) {
                ++at;
                state = TState::Quoted;
                break;
            }
            state = after(*at++);
            break;
        case TState::Plain:
            // The rest of the cell's text at the scanner's speed: up to its delimiter or the
            // line break that ends the row.
            at = FindFirstOf3(at, end, m_separator, '\r', '\n');
            if (at != end)
                state = after(*at++);
            break;
        case TState::Quoted:
            at = static_cast<const char*>(std::memchr(at, m_quote, static_cast<std::size_t>(end - at)));
            if (at == nullptr) {
                at = end;
            } else {
                ++at;
                state = TState::QuoteInQuoted;
            }
            break;
        case TState::QuoteInQuoted:
            // A doubled quote stays inside the quoted part; any other byte is judged as plain
            // text, so a delimiter or line break ends the cell.
            state = *at == m_quote ? TState::Quoted : after(*at);
            ++at;
            break;
        }
    }
    m_state = state;
}

} // namespace quillon::csv
