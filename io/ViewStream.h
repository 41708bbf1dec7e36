#pragma once

#include <string_view>

#include "io/Stream.h"

namespace quillon::io {

// Bytes held elsewhere, read as a stream: for reading the same buffer again and again
// without a copy. The bytes must outlive the stream; nothing can be written.
class TViewStream final : public TStream {
public:
    explicit TViewStream(std::string_view bytes) : m_bytes(bytes) {}

    void SeekToStart() override { m_readPos = m_readEnd = nullptr; }
    std::size_t Write(const char*, std::size_t) override { return 0; }
    [[nodiscard]] std::uint64_t BytesAheadHint() const override
    {
        return m_readEnd != nullptr ? static_cast<std::uint64_t>(m_readEnd - m_readPos) : m_bytes.size();
    }

protected:
    bool Refill() override
    {
        // The whole text is the window, once.
        if (m_readEnd != nullptr || m_bytes.empty())
            return false;
        m_readPos = m_bytes.data();
        m_readEnd = m_bytes.data() + m_bytes.size();
        return true;
    }

private:
    std::string_view m_bytes;
};

} // namespace quillon::io
