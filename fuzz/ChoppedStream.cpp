/*
 * Serves a fixed byte string in blocks: Refill copies the next piece into a fresh heap buffer and
 * points the inherited read range at it.
 */
#include "fuzz/ChoppedStream.h"

#include <algorithm>
#include <cstring>

namespace quillon::fuzz {

void TChoppedStream::SeekToStart()
{
    m_next = 0;
    m_readPos = m_readEnd = nullptr;
    m_block.reset();
}

bool TChoppedStream::Refill()
{
    m_block.reset();
    m_readPos = m_readEnd = nullptr;
    if (m_next == m_bytes.size())
        return false;
    // Ten bytes with a block size of 4 come as 4, 4 and 2.
    const std::size_t size = std::min(m_blockSize, m_bytes.size() - m_next);
    m_block = std::make_unique_for_overwrite<char[]>(size);
    std::memcpy(m_block.get(), m_bytes.data() + m_next, size);
    m_next += size;
    m_readPos = m_block.get();
    m_readEnd = m_block.get() + size;
    return true;
}

} // namespace quillon::fuzz
