#pragma once

#include <cstddef>
#include <string_view>

namespace quillon::csv {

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

    // Moves to the start of the data (for a file, to its origin).
    virtual void SeekToStart() = 0;

    // Writes as many bytes as the stream accepts and returns their count.
    virtual std::size_t Write(const char* data, std::size_t count) = 0;

    // Writes all bytes or fails with "Stream write error".
    void WriteBuffer(const char* data, std::size_t count)
    {
        if (count != 0 && Write(data, count) != count)
            FailWrite();
    }
    void WriteBuffer(std::string_view text) { WriteBuffer(text.data(), text.size()); }

protected:
    TStream() = default;

    // Throws the "Stream write error".
    [[noreturn]] static void FailWrite();

    // Makes [m_readPos, m_readEnd) hold the next bytes; false at the end or on a failure.
    virtual bool Refill() = 0;

    const char* m_readPos = nullptr;
    const char* m_readEnd = nullptr;
};

} // namespace quillon::csv
