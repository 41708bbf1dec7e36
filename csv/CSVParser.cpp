#include "csv/CSVParser.h"

#include <algorithm>
#include <cstring>

#include "csv/ByteScan.h"

namespace quillon::csv {

TCSVParser::TCSVParser()
{
    ClearPosition();
    m_inputEnded = true;
}

void TCSVParser::OpenInput(io::TStream& stream)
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
    m_cellInBuffer = false;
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

void TCSVParser::TakeLineBreak()
{
    if (m_curChar == '\r') {
        m_cellValue.push_back('\r');
        ReadChar();
    }
    if (m_curChar == '\n') {
        m_cellValue.push_back('\n');
        ReadChar();
    }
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
    // The cell before stays readable when this step finds no more: the line break it may
    // pass can refill the buffer the cell lies in.
    if (m_cellInBuffer && m_inputStream->Buffered().size() < 2)
        KeepCellText();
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
    m_cellInBuffer = false;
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
                if (KeepCellLineBreaks()) {
                    TakeLineBreak();
                } else {
                    m_cellValue += RowTerminator();
                    PassLineBreak();
                }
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
    if (m_curChar != SeparatorChar() && !m_inputEnded && !m_atLineBreak) {
        if (tailStart == 0 && ViewRun(SeparatorChar())) {
            if (TrimCellSpaces()) {
                while (!m_cellView.empty() && (m_cellView.back() == ' ' || m_cellView.back() == '\t'))
                    m_cellView.remove_suffix(1);
            }
            return;
        }
        AppendRun(SeparatorChar());
    }
    if (TrimCellSpaces()) {
        std::size_t keep = m_cellValue.size();
        while (keep > tailStart && (m_cellValue[keep - 1] == ' ' || m_cellValue[keep - 1] == '\t'))
            --keep;
        m_cellValue.resize(keep);
    }
}

void TCSVParser::AppendRun(char stop)
{
    // What "append m_curChar, ReadChar" repeated until `stop`, a line break or the end does,
    // looking at the bytes one by one where the stream buffers them, with the position in
    // locals: the run is appended to the cell in one piece per buffer.
    io::TStream& input = *m_inputStream;
    m_cellValue.push_back(m_curChar);
    for (;;) {
        if (!input.FillBuffer()) {
            m_curChar = 0;
            m_inputEnded = true;
            m_atLineBreak = false;
            return;
        }
        const std::string_view window = input.Buffered();
        const char* const begin = window.data();
        const char* const end = begin + window.size();
        const char* const at = FindFirstOf3(begin, end, stop, '\r', '\n');
        m_cellValue.append(begin, static_cast<std::size_t>(at - begin));
        if (at != end) {
            m_curChar = *at;
            m_atLineBreak = m_curChar == '\r' || m_curChar == '\n';
            input.Skip(static_cast<std::size_t>(at - begin) + 1);
            return;
        }
        input.Skip(window.size());
    }
}

bool TCSVParser::ReadWholeRow(TCSVRow& row, TRowRoom room)
{
    const char separator = SeparatorChar();
    const char quote = QuoteMark();
    if (!AtRowEnd() || TrimCellSpaces() || separator == '\r' || separator == '\n' || separator == quote)
        return false;
    const std::string_view window = m_inputStream->Buffered();
    const char* end = window.data() + window.size();
    // The line break before the row: CR LF, or a lone CR or LF.
    const char* at = window.data();
    if (m_curChar == '\r') {
        if (at == end)
            return false; // whether an LF follows is not known yet
        if (*at == '\n')
            ++at;
    }
    const std::size_t scan = std::min(static_cast<std::size_t>(end - at), RowScanLimit);
    end = at + scan;
    if (!m_rowScratch || m_rowScratch->Capacity < scan) [[unlikely]]
        GrowRowScratch(scan);
    std::uint32_t* const offsets = m_rowScratch->Offsets.get();
    std::uint32_t* const ends = m_rowScratch->Ends.get();
    char* const text = m_rowScratch->Text.get();
    std::uint32_t cells = 0;
    std::uint32_t bytes = 0;
    // Cells are mostly a few bytes long: those are copied sixteen bytes at a time, which the
    // scratch text has room for.
    const auto put = [&](const char* from, const char* to) {
        const auto size = static_cast<std::uint32_t>(to - from);
        if (size <= 16 && end - from >= 16)
            std::memcpy(text + bytes, from, 16);
        else if (size != 0)
            std::memcpy(text + bytes, from, size);
        bytes += size;
    };
    // A row that ends past the buffer, or holds a line break inside quotes, goes cell by cell.
    for (;;) {
        // At the start of a cell.
        if (at != end && *at == quote) {
            ++at;
            for (;;) {
                const char* const close = FindFirstOf3(at, end, quote, '\r', '\n');
                if (close == end || *close != quote || close + 1 == end)
                    return false;
                put(at, close);
                at = close + 1;
                if (*at != quote)
                    break;
                text[bytes++] = quote;
                ++at;
            }
            // Bytes after the closing quote belong to the cell as they stand.
            const char* const tail = FindFirstOf3(at, end, separator, '\r', '\n');
            if (tail == end)
                return false;
            put(at, tail);
            at = tail;
        } else {
            std::size_t found = 0;
            const char* stop = ListSeparators(at, end, separator, quote, offsets, found);
            const char* cell = at;
            for (std::size_t index = 0; index < found; ++index) {
                const char* const cellEnd = at + offsets[index];
                put(cell, cellEnd);
                ends[cells++] = bytes;
                cell = cellEnd + 1;
            }
            if (stop == end)
                return false;
            if (*stop == quote) {
                if (stop == cell) {
                    at = stop; // a quoted cell
                    continue;
                }
                // A quote inside a plain cell is a byte like the others.
                stop = FindFirstOf3(stop, end, separator, '\r', '\n');
                if (stop == end)
                    return false;
            }
            put(cell, stop);
            at = stop;
        }
        ends[cells++] = bytes;
        if (*at != separator)
            break; // the line break that ends the row
        ++at;
    }
    if (room == TRowRoom::Reused)
        row.AssignCellsInRoom(ends, cells, text);
    else
        row.AssignCells(ends, cells, text);
    // The last cell, as StepToNextCell would have left it; the scratch keeps it until the
    // next row.
    const std::uint32_t lastStart = cells > 1 ? ends[cells - 2] : 0;
    m_cellView = std::string_view(text + lastStart, bytes - lastStart);
    m_cellValue.clear();
    m_cellInBuffer = true;
    ++m_rowNo;
    m_colNo = static_cast<std::int32_t>(cells) - 1;
    m_curChar = *at;
    m_atLineBreak = true;
    m_inputStream->Skip(static_cast<std::size_t>(at - window.data()) + 1);
    return true;
}

bool TCSVParser::ViewRun(char stop)
{
    // The current byte was the last one read: it stands just before the buffered bytes.
    const std::string_view window = m_inputStream->Buffered();
    const char* const begin = window.data();
    const char* const end = begin + window.size();
    const char* const at = FindFirstOf3(begin, end, stop, '\r', '\n');
    if (at == end)
        return false;
    m_cellView = std::string_view(begin - 1, static_cast<std::size_t>(at - begin) + 1);
    m_cellInBuffer = true;
    m_curChar = *at;
    m_atLineBreak = m_curChar == '\r' || m_curChar == '\n';
    m_inputStream->Skip(static_cast<std::size_t>(at - begin) + 1);
    return true;
}

void TCSVParser::GrowRowScratch(std::size_t capacity)
{
    // The last cell may lie in the old scratch.
    if (m_cellInBuffer)
        KeepCellText();
    const std::size_t doubled = m_rowScratch ? 2 * m_rowScratch->Capacity : 0;
    m_rowScratch = std::make_unique<TRowScratch>(std::min(std::max(capacity, doubled), RowScanLimit));
}

void TCSVParser::KeepCellText() const
{
    m_cellValue.assign(m_cellView);
    m_cellInBuffer = false;
}

} // namespace quillon::csv
