#include "csv/RowReader.h"

#include "csv/TableLimits.h"

namespace quillon::csv {

const TCSVRow* TRowReader::NextCellByCell()
{
    m_gaveWhole = false;
    if (m_ended)
        return nullptr;
    if (!m_cellWaiting) {
        if (!m_parser.StepToNextCell()) {
            m_ended = true;
            return nullptr;
        }
        m_cellWaiting = true;
    }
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

} // namespace quillon::csv
