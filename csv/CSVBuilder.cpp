#include "csv/CSVBuilder.h"

namespace quillon::csv {

TCSVBuilder::TCSVBuilder() : m_outputStream(&m_ownBuffer) {}

void TCSVBuilder::OpenOutput(TStream& stream)
{
    m_outputStream = &stream;
    RestartOutput();
}

void TCSVBuilder::OpenOutput()
{
    m_outputStream = &m_ownBuffer;
    RestartOutput();
}

void TCSVBuilder::RestartOutput()
{
    if (m_outputStream == &m_ownBuffer)
        m_ownBuffer.Clear();
    m_separatorDue = false;
}

bool TCSVBuilder::MustQuote(std::string_view text) const
{
    if (text.empty())
        return false;
    if (QuoteSpacedCells()) {
        const char first = text.front();
        const char last = text.back();
        if (first == ' ' || first == '\t' || last == ' ' || last == '\t')
            return true;
    }
    for (const char c : text)
        if (IsQuoteTrigger(c))
            return true;
    return false;
}

void TCSVBuilder::EmitQuoted(std::string_view text)
{
    // The quote mark, the text with each quote doubled, the quote mark: written in runs.
    const char quote = QuoteMark();
    TStream& out = *m_outputStream;
    out.WriteBuffer(&quote, 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == quote) {
            out.WriteBuffer(text.substr(start, i - start));
            out.WriteBuffer(QuotePair());
            start = i + 1;
        }
    }
    out.WriteBuffer(text.substr(start));
    out.WriteBuffer(&quote, 1);
}

std::string TCSVBuilder::EncodeCell(std::string_view text) const
{
    if (!MustQuote(text))
        return std::string(text);
    const char quote = QuoteMark();
    std::string result(1, quote);
    for (const char c : text) {
        if (c == quote)
            result += QuotePair();
        else
            result.push_back(c);
    }
    result.push_back(quote);
    return result;
}

void TCSVBuilder::WriteCell(std::string_view text)
{
    if (m_separatorDue) {
        const char separator = SeparatorChar();
        m_outputStream->WriteBuffer(&separator, 1);
    }
    m_separatorDue = true;
    // Only a cell holding a line break differs after the conversion; skip the copy otherwise.
    std::string converted;
    if (HasLineBreak(text)) {
        converted = ConvertLineBreaks(text, RowTerminator());
        text = converted;
    }
    if (MustQuote(text))
        EmitQuoted(text);
    else
        m_outputStream->WriteBuffer(text);
}

void TCSVBuilder::EndRow()
{
    m_outputStream->WriteBuffer(RowTerminator());
    m_separatorDue = false;
}

} // namespace quillon::csv
