#include "csv/CSVParser.h"

namespace quillon::csv {

TCSVParser::TCSVParser()
{
    ClearPosition();
    m_inputEnded = true;
}

void TCSVParser::OpenInput(TStream& stream)
{
    m_inputStream = &stream;
    Restart();
}

void TCSVParser::Restart()
{
    ClearPosition();
    if (m_inputStream == nullptr)
        return;
    m_inputStream->SeekToStart();
    m_inputEnded = false;
    ReadChar();
}

void TCSVParser::ClearPosition()
{
    m_cellValue.clear();
    m_tailText.clear();
    m_rowNo = 0;
    m_colNo = -1;
}

void TCSVParser::PassLineBreak()
{
    if (m_curChar == '\r')
        ReadChar();
    if (m_curChar == '\n')
        ReadChar();
}

void TCSVParser::PassSeparator()
{
    if (m_curChar == SeparatorChar())
        ReadChar();
}

void TCSVParser::PassSpaces()
{
    while (m_curChar == ' ')
        ReadChar();
}

bool TCSVParser::StepToNextCell()
{
    if (m_inputEnded)
        return false;
    if (m_atLineBreak) {
        PassLineBreak();
        if (m_inputEnded)
            return false;
        m_colNo = 0;
        ++m_rowNo;
    } else {
        ++m_colNo;
    }
    if (m_colNo > 0)
        PassSeparator();
    ReadCell();
    return true;
}

void TCSVParser::ReadCell()
{
    m_cellValue.clear();
    if (TrimCellSpaces())
        PassSpaces();
    if (m_curChar == QuoteMark() && !m_inputEnded)
        ReadQuotedPart();
    else
        ReadPlainPart();
}

void TCSVParser::ReadQuotedPart()
{
    const char quote = QuoteMark();
    ReadChar();
    for (;;) {
        while (m_curChar != quote && !m_inputEnded) {
            if (m_atLineBreak) {
                m_cellValue += RowTerminator();
                PassLineBreak();
            } else {
                m_cellValue.push_back(m_curChar);
                ReadChar();
            }
        }
        if (!m_inputEnded)
            ReadChar();
        if (m_curChar == quote && !m_inputEnded) {
            m_cellValue.push_back(quote);
            ReadChar();
        } else {
            break;
        }
    }
    ReadPlainPart();
}

void TCSVParser::ReadPlainPart()
{
    const char separator = SeparatorChar();
    while (m_curChar != separator && !m_inputEnded && !m_atLineBreak) {
        m_tailText.push_back(m_curChar);
        ReadChar();
    }
    if (TrimCellSpaces()) {
        std::size_t keep = m_tailText.size();
        while (keep > 0 && (m_tailText[keep - 1] == ' ' || m_tailText[keep - 1] == '\t'))
            --keep;
        m_tailText.resize(keep);
    }
    m_cellValue += m_tailText;
    m_tailText.clear();
}

} // namespace quillon::csv
