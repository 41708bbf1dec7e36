/*
 * Serves a file through a read window that points first into a string of its leading bytes, then
 * straight into the inner stream's buffer. The constructor fills the string, and Refill() walks it
 * before asking the inner stream for more. While m_pastStart is false the inner stream stands just
 * after the kept bytes, so a rewind need not touch it.
 */
#include "io/KeptStartFile.h"

#include <algorithm>

#include "io/StreamErrors.h"

namespace quillon::io {

std::unique_ptr<TKeptStartFile> TKeptStartFile::Open(const std::string& fileName, std::size_t startLimit)
{
    return std::unique_ptr<TKeptStartFile>(new TKeptStartFile(TFileStream::OpenForReading(fileName), startLimit));
}

TKeptStartFile::TKeptStartFile(std::unique_ptr<TFileStream> file, std::size_t startLimit) : m_file(std::move(file))
{
    m_start.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(m_file->SizeAtOpening(), startLimit)));
    while (m_start.size() < startLimit && m_file->FillBuffer()) {
        const std::string_view block = m_file->Buffered().substr(0, startLimit - m_start.size());
        m_start += block;
        // Skips what was kept and no more: the rest of the block stays buffered for Refill() to
        // serve after the start.
        m_file->Skip(block.size());
    }
    // A pipe's size tells nothing; a short start is all there is.
    m_whole = m_start.size() < startLimit
           || (!m_file->HasBuffered() && m_file->CanSeek() && m_file->SizeAtOpening() <= m_start.size());
}

std::uint64_t TKeptStartFile::Size() const
{
    return std::max<std::uint64_t>(m_file->SizeAtOpening(), m_start.size());
}

void TKeptStartFile::SetReadProgress(IProgress& progress)
{
    m_progress = &progress;
    m_file->SetReadProgress(progress);
}

void TKeptStartFile::SeekToStart()
{
    m_readPos = m_readEnd = nullptr;
    // The origin is looked up at the next Refill(), so SetOrigin() still counts after this call.
    m_startNext = NotBegun;
    if (!m_pastStart)
        return;
    if (!m_file->CanSeek())
        throw EReadError();
    // The inner stream resumes after the kept bytes, which come from memory again.
    m_file->SetOrigin(m_start.size());
    m_file->SeekToStart();
    m_pastStart = false;
}

std::uint64_t TKeptStartFile::BytesAheadHint() const
{
    const std::size_t startNext = m_startNext == NotBegun ? std::min(m_origin, m_start.size()) : m_startNext;
    const std::uint64_t startAhead = m_start.size() - startNext;
    return Buffered().size() + startAhead + (m_whole ? 0 : m_file->BytesAheadHint());
}

bool TKeptStartFile::Refill()
{
    if (m_startNext == NotBegun)
        m_startNext = std::min(m_origin, m_start.size());
    if (m_startNext < m_start.size()) {
        m_readPos = m_start.data() + m_startNext;
        // A start of 600000 bytes with origin 3 is served in blocks beginning at 3, 262147 and
        // 524291.
        m_startNext = std::min(m_start.size(), m_startNext + StartBlock);
        m_readEnd = m_start.data() + m_startNext;
        if (m_progress != nullptr)
            m_progress->Advance(m_startNext, Size());
        return true;
    }
    if (m_whole || !m_file->FillBuffer()) {
        m_readPos = m_readEnd = nullptr;
        return false;
    }
    // The file's own buffer is the window; the file reads its next block only once this one
    // has been taken.
    const std::string_view block = m_file->Buffered();
    // Marks the block as taken; otherwise the next call would find it still buffered and serve it
    // twice.
    m_file->Skip(block.size());
    m_pastStart = true;
    m_readPos = block.data();
    m_readEnd = block.data() + block.size();
    return true;
}

} // namespace quillon::io
