/*
 * Keeps the read position in one of two forms: m_readPos while a read window is open, m_position
 * otherwise. Refill opens a window over all the remaining bytes. Write and Refill first fold an
 * open window back into m_position; for Write this also matters because an append may move the
 * buffer the window points into.
 */
#include "io/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace quillon::io {

void TMemoryStream::SyncPositionFromWindow()
{
    if (m_readEnd != nullptr) {
        m_position = static_cast<std::size_t>(m_readPos - m_bytes.data());
        m_readPos = m_readEnd = nullptr;
    }
}

std::size_t TMemoryStream::Position() const
{
    return m_readEnd != nullptr ? static_cast<std::size_t>(m_readPos - m_bytes.data()) : m_position;
}

void TMemoryStream::SeekToStart()
{
    m_readPos = m_readEnd = nullptr;
    m_position = 0;
}

void TMemoryStream::Clear()
{
    m_bytes.clear();
    SeekToStart();
}

bool TMemoryStream::Refill()
{
    SyncPositionFromWindow();
    if (m_position >= m_bytes.size())
        return false;
    // The whole rest of the data is the window.
    m_readPos = m_bytes.data() + m_position;
    m_readEnd = m_bytes.data() + m_bytes.size();
    m_position = m_bytes.size();
    return true;
}

std::size_t TMemoryStream::Write(const char* data, std::size_t count)
{
    SyncPositionFromWindow();
    if (m_position == m_bytes.size()) {
        m_bytes.append(data, count);
    } else {
        // With 10 bytes, position 8 and count 5, overlap is 2: two bytes are overwritten and three
        // appended.
        const std::size_t overlap = std::min(count, m_bytes.size() - m_position);
        std::memcpy(m_bytes.data() + m_position, data, overlap);
        m_bytes.append(data + overlap, count - overlap);
    }
    m_position += count;
    return count;
}

} // namespace quillon::io
