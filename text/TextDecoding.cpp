#include "text/TextDecoding.h"

#include <algorithm>

namespace quillon::text {

namespace {

// Where `back` first differs from `original`: the first byte that would not come back.
std::size_t FirstDifference(std::string_view original, std::string_view back)
{
    const std::size_t common = std::min(original.size(), back.size());
    return static_cast<std::size_t>(std::mismatch(original.begin(), original.begin() + common, back.begin()).first
                                    - original.begin());
}

} // namespace

bool DecodeText(std::string_view bytes, const TTextEncoding& encoding, bool mayBeCut, std::string& text)
{
    text.clear();
    if (encoding.IsUtf8()) {
        text = bytes;
        return true;
    }
    TIconv decoder(encoding.IconvName, "UTF-8");
    TIconv encoder("UTF-8", encoding.IconvName);
    // Bytes that do not all come back are cut before the first one that differs and tried
    // again; a decoder that holds a letter back for a mark that may follow (Windows-1258)
    // differs at the end every time, so the tries are few.
    constexpr int Tries = 4;
    std::string_view part = bytes;
    for (int tried = 0; tried < Tries; ++tried) {
        decoder.Reset();
        text.clear();
        const char* in = part.data();
        std::size_t inLeft = part.size();
        char buffer[16384];
        TIconv::TStop stop = TIconv::TStop::OutputFull;
        while (stop == TIconv::TStop::OutputFull) {
            char* out = buffer;
            std::size_t room = sizeof buffer;
            stop = decoder.Convert(in, inLeft, out, room);
            text.append(buffer, static_cast<std::size_t>(out - buffer));
        }
        const std::string_view used = part.substr(0, part.size() - inLeft);
        std::string back;
        if (encoder.ConvertAll(text, back) && back == used)
            return tried == 0 && (stop == TIconv::TStop::Done || (stop == TIconv::TStop::Cut && mayBeCut));
        if (used.empty())
            break;
        // Keep only what does come back: at least one byte less.
        part = used.substr(0, std::min(FirstDifference(used, back), used.size() - 1));
    }
    text.clear();
    return false;
}

bool DecodesWithoutLoss(std::string_view bytes, const TTextEncoding& encoding, bool mayBeCut)
{
    std::string text;
    return DecodeText(bytes, encoding, mayBeCut, text);
}

TDecodingStream::TDecodingStream(io::TStream& source, const TTextEncoding& encoding)
    : m_source(source), m_decoder(encoding.IconvName, "UTF-8"), m_encoder("UTF-8", encoding.IconvName),
      m_bufferSize(BufferFor(source.BytesAheadHint())), m_buffer(std::make_unique_for_overwrite<char[]>(m_bufferSize))
{
}

std::size_t TDecodingStream::BufferFor(std::uint64_t sourceBytes)
{
    // A byte of the source becomes at most three bytes of UTF-8.
    if (sourceBytes == 0 || sourceBytes >= BufferSize / 3)
        return BufferSize;
    return std::max<std::size_t>(3 * static_cast<std::size_t>(sourceBytes), SmallBufferSize);
}

void TDecodingStream::SeekToStart()
{
    m_source.SeekToStart();
    m_decoder.Reset();
    m_carry.clear();
    m_offset = 0;
    m_readPos = m_readEnd = nullptr;
}

std::size_t TDecodingStream::Decode(std::string_view in, char*& out, char* end)
{
    const char* from = in.data();
    std::size_t left = in.size();
    char* to = out;
    std::size_t room = static_cast<std::size_t>(end - out);
    const TIconv::TStop stop = m_decoder.Convert(from, left, to, room);
    const std::size_t used = in.size() - left;
    if (stop == TIconv::TStop::Invalid)
        throw EUndecodableText(m_offset + used);
    // A file written back unchanged must be the file that was read, byte for byte.
    if (!m_encoder.ConvertAll({out, static_cast<std::size_t>(to - out)}, m_check) || m_check != in.substr(0, used))
        throw EUndecodableText(m_offset + FirstDifference(in.substr(0, used), m_check));
    m_offset += used;
    out = to;
    return used;
}

bool TDecodingStream::Refill()
{
    char* const start = m_buffer.get();
    char* out = start;
    char* const end = start + m_bufferSize;
    while (out == start) {
        if (!m_carry.empty()) {
            // Completes the cut character byte by byte.
            char c = 0;
            if (m_source.ReadByte(c) != 1)
                throw EUndecodableText(m_offset);
            m_carry.push_back(c);
            m_carry.erase(0, Decode(m_carry, out, end));
            continue;
        }
        if (!m_source.FillBuffer())
            return false;
        const std::string_view in = m_source.Buffered();
        const std::size_t used = Decode(in, out, end);
        m_source.Skip(used);
        if (out == start) {
            // Nothing decoded: the block ends inside a character.
            m_carry.assign(in.substr(used));
            m_source.Skip(in.size() - used);
        }
    }
    m_readPos = start;
    m_readEnd = out;
    return true;
}

} // namespace quillon::text
