/*
 * Converts UTF-8 to another encoding a block at a time: writes gather in a held buffer, which is
 * encoded into the target whenever it fills. The rest stays held until Finish, without which the
 * end of the text never reaches the target. An unencodable character throws only when its block is
 * converted, after the text before it has been written.
 */
#include "text/EncodingStream.h"

#include <algorithm>
#include <cstring>

#include "text/TextMessages.h"

namespace quillon::text {

EUnencodableText::EUnencodableText(const TTextEncoding& encoding)
    : std::runtime_error(TextMessages::TextNotInEncoding(encoding.Name))
{
}

TEncodingStream::TEncodingStream(io::TStream& target, const TTextEncoding& encoding)
    : m_target(target), m_encoding(encoding), m_encoder("UTF-8", encoding.IconvName),
      m_held(std::make_unique_for_overwrite<char[]>(BufferSize)),
      m_encoded(std::make_unique_for_overwrite<char[]>(BufferSize * 4))
{
    m_writePos = m_held.get();
    m_writeEnd = m_held.get() + BufferSize;
}

void TEncodingStream::Drain(bool last)
{
    const char* in = m_held.get();
    std::size_t inLeft = static_cast<std::size_t>(m_writePos - in);
    for (;;) {
        char* out = m_encoded.get();
        std::size_t room = BufferSize * 4;
        const TIconv::TStop stop = m_encoder.Convert(in, inLeft, out, room);
        m_target.WriteBuffer(m_encoded.get(), static_cast<std::size_t>(out - m_encoded.get()));
        // The input not yet converted goes into the emptied output buffer on the next pass.
        if (stop == TIconv::TStop::OutputFull)
            continue;
        if (stop == TIconv::TStop::Invalid || (stop == TIconv::TStop::Cut && last))
            throw EUnencodableText(m_encoding);
        break;
    }
    // A character cut at the end waits for its other bytes.
    std::memmove(m_held.get(), in, inLeft);
    // If a block ends after the first byte of a two-byte é, that byte moves to the front and
    // 65,535 bytes of room remain.
    m_writePos = m_held.get() + inLeft;
}

std::size_t TEncodingStream::Write(const char* data, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const std::size_t room = static_cast<std::size_t>(m_writeEnd - m_writePos);
        // Room is never zero here, as a full buffer is drained at once.
        const std::size_t piece = std::min(room, count - done);
        std::memcpy(m_writePos, data + done, piece);
        m_writePos += piece;
        done += piece;
        if (m_writePos == m_writeEnd)
            Drain(false);
    }
    return count;
}

void TEncodingStream::Finish()
{
    Drain(true);
}

} // namespace quillon::text
