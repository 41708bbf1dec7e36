#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "io/Stream.h"

namespace quillon::io {

// Bytes written into a string of the caller's through a write window, as into a file's
// buffer, so that a writer that puts rows straight into its window fills memory as fast as
// a file: for rows formatted on one thread and written out on another. The string keeps its
// room from one use to the next; it holds what was written once the stream is gone.
class TBufferStream final : public TStream {
public:
    explicit TBufferStream(std::string& bytes) : m_bytes(bytes)
    {
        m_bytes.resize(m_bytes.capacity());
        m_writePos = m_bytes.data();
        m_writeEnd = m_bytes.data() + m_bytes.size();
    }
    ~TBufferStream() override { m_bytes.resize(Used()); }
    TBufferStream(const TBufferStream&) = delete;
    TBufferStream& operator=(const TBufferStream&) = delete;

    void SeekToStart() override { m_writePos = m_bytes.data(); }
    std::size_t Write(const char* data, std::size_t count) override
    {
        MakeWriteRoom(count);
        std::memcpy(m_writePos, data, count);
        m_writePos += count;
        return count;
    }

protected:
    bool Refill() override { return false; }
    bool MakeWriteRoom(std::size_t count) override
    {
        const std::size_t used = Used();
        if (m_bytes.size() - used < count) {
            m_bytes.resize(std::max({m_bytes.size() * 2, used + count, std::size_t(4096)}));
            m_writePos = m_bytes.data() + used;
            m_writeEnd = m_bytes.data() + m_bytes.size();
        }
        return true;
    }

private:
    [[nodiscard]] std::size_t Used() const { return static_cast<std::size_t>(m_writePos - m_bytes.data()); }

    std::string& m_bytes;
};

} // namespace quillon::io
