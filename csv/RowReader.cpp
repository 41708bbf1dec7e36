#include "csv/RowReader.h"

#include <utility>

#include "csv/TableLimits.h"

namespace quillon::csv {

const TCSVRow* TRowReader::Next()
{
    if (m_ended)
        return nullptr;
    if (!m_cellWaiting) {
        // Only after a row: a line break at the very start is an empty row of its own.
        if (m_nextRowNo != 0 && m_parser.AtRowEnd() && m_parser.ReadWholeRow(m_whole)) {
            CheckWidth(static_cast<std::uint64_t>(m_whole.Width()));
            ++m_nextRowNo;
            m_gaveWhole = true;
            return &m_whole;
        }
        if (!m_parser.StepToNextCell()) {
            m_ended = true;
            return nullptr;
        }
        m_cellWaiting = true;
    }
    m_gaveWhole = false;
    m_built.Truncate(0);
    ++m_nextRowNo;
    if (static_cast<std::uint32_t>(m_parser.RowNo()) != m_nextRowNo - 1)
        return &m_built; // skipped by the text: no cells; the waiting cell starts a later row
    m_cellWaiting = false;
    for (;;) {
        CheckWidth(static_cast<std::uint64_t>(m_built.Width()) + 1);
        m_built.AppendNewCell(m_parser.CellText());
        if (m_parser.AtRowEnd())
            break;
        if (!m_parser.StepToNextCell()) {
            m_ended = true; // the row is whole; nothing follows it
            break;
        }
    }
    return &m_built;
}

void TRowReader::CheckWidth(std::uint64_t cells) const
{
    if (cells > m_maxCells)
        throw ETableLimitPassed(ETableLimitPassed::TWhat::Columns, m_maxCells);
}

TCSVRow TRowReader::Take()
{
    return m_gaveWhole ? std::move(m_whole) : TCSVRow(m_built);
}

} // namespace quillon::csv
