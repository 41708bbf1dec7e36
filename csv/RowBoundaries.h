#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "csv/CSVHandler.h"
#include "csv/RowStarts.h"

namespace quillon::csv {

// Finds where the rows of a delimiter-separated text begin, as the parser splits it, without
// making a cell: a row ends at a line break (CR LF, a lone CR or a lone LF) outside a quoted
// part, and a line break that ends the text begins no row. The text comes in pieces of any
// size; the state between them is kept.
class TRowBoundaries {
public:
    // The dialect's delimiter, quote character and trimming of spaces are the parser's.
    explicit TRowBoundaries(const TCSVHandler& dialect);

    // Reads the next piece of the text, which begins at `offset` in it, and appends to `starts`
    // the offset of every row that begins in it.
    void Scan(std::string_view piece, std::uint64_t offset, TRowStarts& starts);

    // The most cells a row of the text read so far has (a row of no cells, the line break
    // at the text's start, has none; every other row at least one).
    [[nodiscard]] std::uint64_t Widest() const { return std::max(m_widest, m_cells); }

private:
    enum class TState : std::uint8_t {
        TextStart,     // nothing read yet
        LeadingCr,     // a CR began the text
        LeadingBreak,  // a line break began the text: a row of no cells if anything follows
        RowAhead,      // after a line break: the next byte begins a row
        CellStart,     // after a delimiter, or a row's first byte to come
        Plain,         // in a cell's unquoted text
        Quoted,        // between a cell's quotes
        QuoteInQuoted, // after a quote between quotes: a second one is a quote of the text
        AfterCr,       // after a CR that ends a row: an LF goes with it
    };

    // The state after `c` in a cell's unquoted text (or just after its quoted part). A line
    // break ends the row even where it is the delimiter, as the parser has it.
    [[nodiscard]] TState AfterPlain(char c) const
    {
        if (c == '\r')
            return TState::AfterCr;
        if (c == '\n')
            return TState::RowAhead;
        if (c == m_separator)
            return TState::CellStart;
        return TState::Plain;
    }

    char m_separator;
    char m_quote;
    bool m_trimSpaces;
    TState m_state = TState::TextStart;
    std::uint64_t m_textStart = 0;
    std::uint64_t m_cells = 0;  // in the row being read
    std::uint64_t m_widest = 0; // of the rows before it
};

} // namespace quillon::csv
