#include "csv/CSVBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quillon::csv {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

#ifndef __SSE2__
constexpr std::uint64_t EachByte = 0x0101010101010101ull;

// The high bit of every byte of `word` that is zero, and possibly of bytes above such a
// byte (a borrow runs upwards); so it is nonzero exactly when some byte is zero.
constexpr std::uint64_t ZeroBytes(std::uint64_t word)
{
    return (word - EachByte) & ~word & (EachByte << 7);
}
#endif

// A text of one to seven bytes as one word that holds each of its bytes at least once.
std::uint64_t ShortTextWord(const char* data, std::size_t size)
{
    std::uint32_t first;
    std::uint32_t last;
    if (size >= 4) {
        // Its first four and its last four bytes, which overlap.
        std::memcpy(&first, data, 4);
        std::memcpy(&last, data + size - 4, 4);
    } else {
        // One to three bytes: the first, the middle and the last are all of them.
        const std::uint32_t a = static_cast<unsigned char>(data[0]);
        const std::uint32_t b = static_cast<unsigned char>(data[size / 2]);
        const std::uint32_t c = static_cast<unsigned char>(data[size - 1]);
        first = a | (b << 8) | (c << 16) | (a << 24);
        last = first;
    }
    return (std::uint64_t(last) << 32) | first;
}

#ifdef __SSE2__
// The bytes that force quoting: LF, CR, the delimiter and the quote mark, tested sixteen at
// a time; one bit for each byte of a block that is one of them.
class TTriggerTest {
public:
    TTriggerTest(char separator, char quote)
        : m_separator(_mm_set1_epi8(separator)), m_quote(_mm_set1_epi8(quote)), m_cr(_mm_set1_epi8('\r')),
          m_lf(_mm_set1_epi8('\n'))
    {
    }
    [[nodiscard]] unsigned In(__m128i block) const
    {
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, m_separator), _mm_cmpeq_epi8(block, m_quote)),
                                          _mm_or_si128(_mm_cmpeq_epi8(block, m_cr), _mm_cmpeq_epi8(block, m_lf)));
        return static_cast<unsigned>(_mm_movemask_epi8(hits));
    }
    [[nodiscard]] unsigned At(const char* from) const
    {
        return In(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    }

private:
    __m128i m_separator;
    __m128i m_quote;
    __m128i m_cr;
    __m128i m_lf;
};
#endif

} // namespace

TCSVBuilder::TCSVBuilder() : m_outputStream(&m_ownBuffer) {}

void TCSVBuilder::OpenOutput(io::TStream& stream)
{
    m_outputStream = &stream;
    RestartOutput();
}

void TCSVBuilder::OpenOutput()
{
    m_outputStream = &m_ownBuffer;
    RestartOutput();
}

void TCSVBuilder::ContinueOutput(io::TStream& stream)
{
    OpenOutput(stream);
    m_atStart = false;
}

void TCSVBuilder::RestartOutput()
{
    if (m_outputStream == &m_ownBuffer)
        m_ownBuffer.Clear();
    m_separatorDue = false;
    m_atStart = true;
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
    const char* const data = text.data();
    const std::size_t size = text.size();
#ifdef __SSE2__
    // Sixteen bytes at a time; a text shorter than that is read as two overlapping halves
    // that hold each of its bytes at least once.
    const TTriggerTest triggers(SeparatorChar(), QuoteMark());
    if (size < 16) {
        std::uint64_t first;
        std::uint64_t last;
        if (size >= 8) {
            std::memcpy(&first, data, 8);
            std::memcpy(&last, data + size - 8, 8);
        } else {
            first = ShortTextWord(data, size);
            last = first;
        }
        return triggers.In(_mm_set_epi64x(static_cast<long long>(last), static_cast<long long>(first))) != 0;
    }
    for (std::size_t at = 0; at + 16 <= size; at += 16) {
        if (triggers.At(data + at) != 0)
            return true;
    }
    // The last sixteen bytes, overlapping the blocks before when the size is no multiple of 16.
    return triggers.At(data + size - 16) != 0;
#else
    // The same eight bytes at a time, without a branch per byte: in the XOR of a word with a
    // trigger repeated, the bytes equal to that trigger turn to zero.
    const std::uint64_t separator = EachByte * static_cast<unsigned char>(SeparatorChar());
    const std::uint64_t quote = EachByte * static_cast<unsigned char>(QuoteMark());
    const auto triggerIn = [&](std::uint64_t word) {
        return ZeroBytes(word ^ separator) | ZeroBytes(word ^ quote) | ZeroBytes(word ^ (EachByte * '\r'))
            | ZeroBytes(word ^ (EachByte * '\n'));
    };
    std::uint64_t word;
    if (size < 8)
        return triggerIn(ShortTextWord(data, size)) != 0;
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        std::memcpy(&word, data + at, 8);
        if (triggerIn(word) != 0)
            return true;
    }
    // The last eight bytes, overlapping the words before when the size is no multiple of 8.
    std::memcpy(&word, data + size - 8, 8);
    return triggerIn(word) != 0;
#endif
}

void TCSVBuilder::EmitQuoted(std::string_view text)
{
    // The quote mark, the text with each quote doubled, the quote mark: written in runs.
    const char quote = QuoteMark();
    io::TStream& out = *m_outputStream;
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
    if (m_atStart) [[unlikely]] {
        m_atStart = false;
        if (text.starts_with(ByteOrderMark)) {
            EmitQuoted(ConvertsLineBreaks(text) ? ConvertLineBreaks(text, RowTerminator()) : std::string(text));
            return;
        }
    }
    // One pass over the text decides for nearly every cell. Only a cell that must be quoted
    // can hold a line break, and only such a cell differs after the conversion.
    if (!MustQuote(text)) {
        m_outputStream->WriteBuffer(text);
        return;
    }
    std::string converted;
    if (ConvertsLineBreaks(text)) {
        converted = ConvertLineBreaks(text, RowTerminator());
        text = converted;
        if (!MustQuote(text)) {
            m_outputStream->WriteBuffer(text);
            return;
        }
    }
    EmitQuoted(text);
}

void TCSVBuilder::WriteRow(const TCSVRow& row, int last, bool onlyRow)
{
    if (onlyRow && last == 0 && row.TextView(0).empty()) [[unlikely]] {
        EmitQuoted({});
        EndRow();
        return;
    }
    const int width = std::min(row.Width(), last + 1);
    // The very first cell of the output is left to WriteCell, which looks for a byte-order
    // mark there.
    if (m_atStart || width == 0) {
        WriteCells(row, last);
        return;
    }
    if (WriteRowInPlace(row, width, last))
        return;
    // A row's cells lie one after the other in its block: one look at all their bytes finds
    // any that would force a quote.
    if (MustQuote({row.TextView(0).data(), row.SpanBytes(0, width)}) || (QuoteSpacedCells() && AnySpacedCell(row, width))) {
        WriteCells(row, last);
        return;
    }
    io::TStream& out = *m_outputStream;
    const char separator = SeparatorChar();
    if (m_separatorDue)
        out.WriteBuffer(&separator, 1);
    out.WriteBuffer(row.TextView(0));
    for (int col = 1; col <= last; ++col) {
        out.WriteBuffer(&separator, 1);
        out.WriteBuffer(row.TextView(col));
    }
    EndRow();
}

void TCSVBuilder::WriteCells(const TCSVRow& row, int last)
{
    for (int col = 0; col <= last; ++col)
        WriteCell(row.TextView(col));
    EndRow();
}

const char* TCSVBuilder::FirstTrigger(const char* begin, const char* end) const
{
    const char separator = SeparatorChar();
    const char quote = QuoteMark();
    const char* at = begin;
#ifdef __SSE2__
    const TTriggerTest triggers(separator, quote);
    for (; end - at >= 16; at += 16) {
        if (const unsigned mask = triggers.At(at); mask != 0)
            return at + __builtin_ctz(mask);
    }
#endif
    for (; at != end; ++at) {
        if (*at == separator || *at == quote || *at == '\r' || *at == '\n')
            break;
    }
    return at;
}

bool TCSVBuilder::WriteRowInPlace(const TCSVRow& row, int width, int last)
{
    // The row goes straight into the stream's window, with no call per cell: the bytes that
    // force quotes are looked for in all the row's text at once, and only a cell that holds
    // one is written quote by quote. Short cells are copied sixteen bytes at a time, which the
    // room asked for allows and the row's own text allows but for its last bytes.
    const std::string_view terminator = RowTerminator();
    const char separator = SeparatorChar();
    const char quote = QuoteMark();
    const char* const text = row.CellBytes();
    const std::size_t bytes = row.SpanBytes(0, width);
    const char* const textEnd = text + bytes;
    // Every byte doubled and every cell quoted at worst.
    const std::size_t need = 1 + 2 * bytes + 3 * static_cast<std::size_t>(last + 1) + terminator.size() + 16;
    char* const room = m_outputStream->WriteRoom(need);
    if (room == nullptr)
        return false;
    const bool quoteSpaced = QuoteSpacedCells();
    const auto spaced = [](char c) { return c == ' ' || c == '\t'; };
    const std::uint32_t* const ends = row.CellEnds();
    const char* trigger = FirstTrigger(text, textEnd);
    char* at = room;
    if (m_separatorDue)
        *at++ = separator;
    const char* cell = text;
    for (int col = 0; col < width; ++col) {
        if (col > 0)
            *at++ = separator;
        const char* const cellEnd = text + ends[col];
        const auto size = static_cast<std::size_t>(cellEnd - cell);
        if (trigger < cellEnd) {
            // A line break in a cell takes the terminator's form: WriteCell converts it.
            *at++ = quote;
            for (const char* c = cell; c != cellEnd; ++c) {
                if (*c == '\r' || *c == '\n')
                    return false;
                if (*c == quote)
                    *at++ = quote;
                *at++ = *c;
            }
            *at++ = quote;
            trigger = FirstTrigger(cellEnd, textEnd);
        } else if (size != 0) {
            const bool quoted = quoteSpaced && (spaced(*cell) || spaced(cellEnd[-1]));
            if (quoted)
                *at++ = quote;
            if (size <= 16 && textEnd - cell >= 16)
                std::memcpy(at, cell, 16);
            else
                std::memcpy(at, cell, size);
            at += size;
            if (quoted)
                *at++ = quote;
        }
        cell = cellEnd;
    }
    // Cells beyond the row's own are empty.
    for (int col = width; col <= last; ++col)
        *at++ = separator;
    std::memcpy(at, terminator.data(), terminator.size());
    at += terminator.size();
    m_outputStream->Wrote(static_cast<std::size_t>(at - room));
    m_separatorDue = false;
    return true;
}

bool TCSVBuilder::AnySpacedCell(const TCSVRow& row, int width)
{
    const auto spaced = [](char c) { return c == ' ' || c == '\t'; };
    for (int col = 0; col < width; ++col) {
        const std::string_view text = row.TextView(col);
        if (!text.empty() && (spaced(text.front()) || spaced(text.back())))
            return true;
    }
    return false;
}

void TCSVBuilder::EndRow()
{
    m_outputStream->WriteBuffer(RowTerminator());
    m_separatorDue = false;
    m_atStart = false;
}

} // namespace quillon::csv
