#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quillon::io {

// A byte stream. Reading one byte is an inline step through a window that the concrete
// stream refills in large blocks, so the parser's one-byte reads cost no call.
class TStream {
public:
    virtual ~TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Reads up to one byte into `c` and returns how many were read: 0 at the end of the data
    // or when reading fails.
    int ReadByte(char& c)
    {
        if (m_readPos == m_readEnd && !Refill())
            return 0;
        c = *m_readPos++;
        return 1;
    }

    // The bytes read ahead and not yet taken, for a reader that looks at them one by one
    // in place; Skip() takes them.
    [[nodiscard]] bool HasBuffered() const { return m_readPos != m_readEnd; }
    [[nodiscard]] std::string_view Buffered() const
    {
        return {m_readPos, static_cast<std::size_t>(m_readEnd - m_readPos)};
    }
    void Skip(std::size_t count) { m_readPos += count; }
    // Reads ahead when nothing is buffered; false at the end of the data or on a failure.
    bool FillBuffer() { return HasBuffered() || Refill(); }

    // The bytes left to read from here, buffered ones included, where the stream knows them
    // (0 where it does not): a hint for making room, never a limit.
    [[nodiscard]] virtual std::uint64_t BytesAheadHint() const { return 0; }

    // Moves to the start of the data (for a file, to its origin).
    virtual void SeekToStart() = 0;

    // Writes as many bytes as the stream accepts and returns their count.
    virtual std::size_t Write(const char* data, std::size_t count) = 0;

    // Writes all bytes or fails with "Stream write error".
    void WriteBuffer(const char* data, std::size_t count)
    {
        // Most writes are a cell or a delimiter that fits in the write window: a copy.
        if (count <= static_cast<std::size_t>(m_writeEnd - m_writePos)) {
            if (count != 0)
                std::memcpy(m_writePos, data, count);
            m_writePos += count;
            return;
        }
        if (Write(data, count) != count)
            FailWrite();
    }
    void WriteBuffer(std::string_view text) { WriteBuffer(text.data(), text.size()); }

    // Room for `count` bytes written in place at the address returned, the buffered bytes
    // before them written out first where needed; Wrote() takes what was put there. nullptr
    // when the stream offers no room of that size: the writer then uses WriteBuffer.
    char* WriteRoom(std::size_t count)
    {
        if (count <= static_cast<std::size_t>(m_writeEnd - m_writePos) || MakeWriteRoom(count))
            return m_writePos;
        return nullptr;
    }
    void Wrote(std::size_t count) { m_writePos += count; }

protected:
    TStream() = default;

    // Throws the "Stream write error".
    [[noreturn]] static void FailWrite();

    // Makes [m_readPos, m_readEnd) hold the next bytes; false at the end or on a failure.
    virtual bool Refill() = 0;
    // Makes [m_writePos, m_writeEnd) room for at least `count` bytes; false where the stream
    // cannot.
    virtual bool MakeWriteRoom(std::size_t /*count*/) { return false; }

    const char* m_readPos = nullptr;
    const char* m_readEnd = nullptr;
    // Room a buffering stream offers for writing; WriteBuffer copies into it directly.
    char* m_writePos = nullptr;
    char* m_writeEnd = nullptr;
};

} // namespace quillon::io
