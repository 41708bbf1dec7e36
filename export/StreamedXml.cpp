#include "export/StreamedXml.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quillon::exports {

namespace {

// Rows are added to the buffer until it holds this much, so that libzip's reads are served
// by a few large copies and memory stays bounded by the widest row.
constexpr std::size_t ChunkBytes = 64 * 1024;

} // namespace

TStreamedXml::TStreamedXml(std::string start, int rows, TAppendRow appendRow, std::string end,
                           io::IProgress& progress, std::uint64_t before, std::uint64_t total)
    : m_start(std::move(start)), m_end(std::move(end)), m_rows(rows), m_appendRow(std::move(appendRow)),
      m_progress(progress), m_before(before), m_total(total)
{
}

std::size_t TStreamedXml::Read(char* out, std::size_t length)
{
    std::size_t copied = 0;
    while (copied < length) {
        if (m_offset == m_buffer.size()) {
            if (m_done)
                break;
            Refill();
        }
        const std::size_t count = std::min(length - copied, m_buffer.size() - m_offset);
        std::memcpy(out + copied, m_buffer.data() + m_offset, count);
        copied += count;
        m_offset += count;
    }
    return copied;
}

void TStreamedXml::Refill()
{
    m_buffer.clear();
    m_offset = 0;
    if (m_nextRow < 0) {
        m_buffer = std::move(m_start);
        m_nextRow = 0;
    }
    while (m_buffer.size() < ChunkBytes && m_nextRow < m_rows) {
        m_progress.AdvanceAtRow(static_cast<std::uint64_t>(m_nextRow), m_total, m_before);
        m_appendRow(m_buffer, m_nextRow++);
    }
    if (m_nextRow == m_rows && m_buffer.size() < ChunkBytes) {
        m_progress.Advance(m_before + static_cast<std::uint64_t>(m_rows), m_total);
        m_buffer += m_end;
        m_done = true;
    }
}

} // namespace quillon::exports
