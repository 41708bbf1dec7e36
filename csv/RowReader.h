#pragma once

#include <cstdint>

#include "csv/CSVParser.h"
#include "csv/CSVRow.h"

namespace quillon::csv {

// Reads a parser's input a row at a time, as a whole table is read: most rows the parser
// splits in one go at their exact size, the others are put together cell by cell; a row the
// text skips (a line break at its very start) comes as a row of no cells. The rows come in
// order, whatever their number, so that a file of any size can pass through it.
class TRowReader {
public:
    // A row of more than `maxCells` cells is refused with ETableLimitPassed before it grows
    // past them. Rows that are let go before the next one is read can reuse one room.
    TRowReader(TCSVParser& parser, std::uint64_t maxCells, TCSVParser::TRowRoom room = TCSVParser::TRowRoom::Exact)
        : m_parser(parser), m_maxCells(maxCells), m_room(room)
    {
    }

    // Reads from the start again, after the parser was given its input anew, refusing rows of
    // more than `maxCells`; the room of the rows read is kept.
    void Restart(std::uint64_t maxCells)
    {
        m_maxCells = maxCells;
        m_gaveWhole = m_cellWaiting = m_ended = false;
        m_nextRowNo = 0;
    }

    // The next row, or null after the last; valid until the next call.
    [[nodiscard]] const TCSVRow* Next()
    {
        // Only after a row: a line break at the very start is an empty row of its own.
        if (!m_cellWaiting && m_nextRowNo != 0 && m_parser.AtRowEnd() && m_parser.ReadWholeRow(m_whole, m_room)) {
            CheckWidth(static_cast<std::uint64_t>(m_whole.Width()));
            ++m_nextRowNo;
            m_gaveWhole = true;
            return &m_whole;
        }
        return NextCellByCell();
    }
    // The row Next gave when the parser made it at its exact size, for keeping without a copy
    // (moved out); null when it was put together cell by cell in the reader's own room, which
    // the reader keeps for the next row.
    [[nodiscard]] TCSVRow* Whole() { return m_gaveWhole ? &m_whole : nullptr; }

private:
    [[nodiscard]] const TCSVRow* NextCellByCell();
    void CheckWidth(std::uint64_t cells) const;

    TCSVParser& m_parser;
    std::uint64_t m_maxCells;
    TCSVParser::TRowRoom m_room;
    TCSVRow m_whole;
    TCSVRow m_built;
    bool m_gaveWhole = false;
    // The parser has read the first cell of the next row already.
    bool m_cellWaiting = false;
    bool m_ended = false;
    // The parser's number of the next row, wrapping as its own does.
    std::uint32_t m_nextRowNo = 0;
};

} // namespace quillon::csv
