#include "csv/CSVParser.h"

#include <algorithm>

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
                AppendRun(quote);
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
    // The bytes up to the next separator or line break go into the cell; only these, not a
    // quoted part before them, lose their trailing spaces when trimming.
    const std::size_t tailStart = m_cellValue.size();
    if (m_curChar != SeparatorChar() && !m_inputEnded && !m_atLineBreak)
        AppendRun(SeparatorChar());
    if (TrimCellSpaces()) {
        std::size_t keep = m_cellValue.size();
        while (keep > tailStart && (m_cellValue[keep - 1] == ' ' || m_cellValue[keep - 1] == '\t'))
            --keep;
        m_cellValue.resize(keep);
    }
}

void TCSVParser::AppendRun(char stop)
{
    // What "append m_curChar, ReadChar" repeated until `stop`, a line break or the end
    // does, with the current byte in a local and the bytes gathered in a local block:
    // appending to the cell's string byte by byte would make the compiler reload every
    // member after each byte.
    TStream& input = *m_inputStream;
    // Bytes above all three stop bytes (letters, digits, UTF-8) need only one comparison.
    const unsigned char highestStop = std::max<unsigned char>(static_cast<unsigned char>(stop), '\r');
    char block[256];
    std::size_t used = 0;
    char c = m_curChar;
    do {
        block[used++] = c;
        if (used == sizeof block) {
            m_cellValue.append(block, used);
            used = 0;
        }
        if (input.ReadByte(c) < 1) {
            c = 0;
            m_inputEnded = true;
            break;
        }
    } while (static_cast<unsigned char>(c) > highestStop || (c != stop && c != '\r' && c != '\n'));
    m_cellValue.append(block, used);
    m_curChar = c;
    m_atLineBreak = c == '\r' || c == '\n';
}

} // namespace quillon::csv
