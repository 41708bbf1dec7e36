/*
 * Gathers lines in a buffer and writes it out at 64 KiB; Commit writes the remainder before it
 * commits the file.
 */
#include "export/LineWriter.h"

namespace quillon::exports {

namespace {
constexpr std::size_t FlushAt = 1 << 16;
} // namespace

void TLineWriter::EndLine()
{
    m_buffer += "\r\n";
    if (m_buffer.size() >= FlushAt) {
        m_file.Stream().WriteBuffer(m_buffer);
        m_buffer.clear();
    }
}

void TLineWriter::Commit()
{
    m_file.Stream().WriteBuffer(m_buffer);
    m_buffer.clear();
    m_file.Commit();
}

} // namespace quillon::exports
