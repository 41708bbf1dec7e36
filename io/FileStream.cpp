#include "io/FileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/FileFaults.h"
#include "io/StreamErrors.h"

namespace quillon::io {

TFileStream::TFileStream(int fd, std::string fileName, std::uint64_t size, std::size_t bufferSize)
    : m_fd(fd), m_fileName(std::move(fileName)), m_size(size), m_bufferSize(bufferSize),
      m_buffer(new char[bufferSize])
{
}

TFileStream::~TFileStream()
{
    if (m_fd < 0)
        return;
    try {
        Flush();
    } catch (const EStreamError&) {
        // A destructor must not throw; callers that care call Close() first.
    }
    ::close(m_fd);
}

std::unique_ptr<TFileStream> TFileStream::OpenForReading(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError(fileName);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw EFOpenError(fileName);
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // A small file takes a buffer of its size, and one read that meets its end; a pipe's size
    // tells nothing.
    const std::size_t bufferSize = S_ISREG(info.st_mode)
        ? static_cast<std::size_t>(std::clamp<std::uint64_t>(size + 1, SmallBufferSize, BufferSize))
        : BufferSize;
    return std::unique_ptr<TFileStream>(new TFileStream(fd, fileName, size, bufferSize));
}

std::unique_ptr<TFileStream> TFileStream::Create(const std::string& fileName, unsigned mode)
{
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        throw EFCreateError(fileName);
    return std::unique_ptr<TFileStream>(new TFileStream(fd, fileName, 0, SmallBufferSize));
}

std::unique_ptr<TFileStream> TFileStream::CreateNew(const std::string& fileName, unsigned mode)
{
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        throw EFCreateError(fileName);
    return std::unique_ptr<TFileStream>(new TFileStream(fd, fileName, 0, SmallBufferSize));
}

std::unique_ptr<TFileStream> TFileStream::Adopt(int fd, const std::string& fileName)
{
    return std::unique_ptr<TFileStream>(new TFileStream(fd, fileName, 0, SmallBufferSize));
}

bool TFileStream::CanSeek() const
{
    return ::lseek(m_fd, 0, SEEK_CUR) >= 0;
}

void TFileStream::SetOrigin(std::uint64_t offset)
{
    m_origin = offset;
}

void TFileStream::SeekToStart()
{
    m_readPos = m_readEnd = nullptr;
    ::lseek(m_fd, static_cast<off_t>(m_origin), SEEK_SET);
    m_readEndAt = m_origin;
}

bool TFileStream::Refill()
{
    ssize_t got;
    do {
        got = TFileFaults::Read(m_fd, m_buffer.get(), m_bufferSize);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        m_readPos = m_readEnd = nullptr;
        // A failed read is no end of the data: a table cut short must not pass for the file.
        if (got < 0)
            throw EReadError();
        return false;
    }
    m_readPos = m_buffer.get();
    m_readEnd = m_buffer.get() + got;
    m_readEndAt += static_cast<std::uint64_t>(got);
    if (m_readProgress != nullptr)
        m_readProgress->Advance(m_readEndAt, std::max(m_size, m_readEndAt));
    return true;
}

std::size_t TFileStream::Write(const char* data, std::size_t count)
{
    // The common case, a few bytes that fit in the buffer, takes the short path.
    if (count <= static_cast<std::size_t>(m_writeEnd - m_writePos)) {
        std::memcpy(m_writePos, data, count);
        m_writePos += count;
        return count;
    }
    return WriteBeyondBuffer(data, count);
}

// Kept out of Write(), so that the short path needs no saved registers.
[[gnu::noinline]] std::size_t TFileStream::WriteBeyondBuffer(const char* data, std::size_t count)
{
    Flush();
    GrowWriteBuffer(count);
    if (count < m_bufferSize) {
        std::memcpy(m_buffer.get(), data, count);
        m_writePos = m_buffer.get() + count;
        m_writeEnd = m_buffer.get() + m_bufferSize;
        return count;
    }
    // Large blocks go straight to the file.
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = TFileFaults::Write(m_fd, data + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            FailWriting(put);
        done += static_cast<std::size_t>(put);
    }
    return done;
}

// A file being written starts on a small buffer that doubles each time it fills, up to the
// full size: a small file costs a small buffer, a large one soon writes in large blocks.
void TFileStream::GrowWriteBuffer(std::size_t count)
{
    if (m_bufferSize >= BufferSize || (m_writePos == nullptr && count < m_bufferSize))
        return;
    m_bufferSize = std::min(BufferSize, std::max(2 * m_bufferSize, count + 1));
    m_buffer.reset(new char[m_bufferSize]);
    m_writePos = nullptr;
    m_writeEnd = nullptr;
}

bool TFileStream::MakeWriteRoom(std::size_t count)
{
    if (count > BufferSize)
        return false;
    Flush();
    GrowWriteBuffer(count);
    m_writePos = m_buffer.get();
    m_writeEnd = m_buffer.get() + m_bufferSize;
    return true;
}

std::uint64_t TFileStream::WritePosition() const
{
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    if (at < 0)
        FailWriting(-1);
    const std::size_t pending = m_writePos != nullptr ? static_cast<std::size_t>(m_writePos - m_buffer.get()) : 0;
    return static_cast<std::uint64_t>(at) + pending;
}

void TFileStream::SeekForWriting(std::uint64_t offset)
{
    Flush();
    if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        FailWriting(-1);
}

void TFileStream::Flush()
{
    std::size_t done = 0;
    const std::size_t pending = m_writePos != nullptr ? static_cast<std::size_t>(m_writePos - m_buffer.get()) : 0;
    while (done < pending) {
        const ssize_t put = TFileFaults::Write(m_fd, m_buffer.get() + done, pending - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // What could not be written is gone; do not try again at close.
            if (m_writePos != nullptr)
                m_writePos = m_buffer.get();
            FailWriting(put);
        }
        done += static_cast<std::size_t>(put);
    }
    if (m_writePos != nullptr)
        m_writePos = m_buffer.get();
}

void TFileStream::Sync()
{
    Flush();
    if (TFileFaults::Sync(m_fd) != 0)
        FailWriting(-1);
}

void TFileStream::Close()
{
    if (m_fd < 0)
        return;
    try {
        Flush();
    } catch (...) {
        ::close(m_fd);
        m_fd = -1;
        throw;
    }
    const int result = ::close(m_fd);
    m_fd = -1;
    if (result != 0)
        FailWriting(-1);
}

void TFileStream::FailWriting(ssize_t result) const
{
    // A write that took nothing without an error can only have met a full disk.
    throw EWriteError(m_fileName, result < 0 ? errno : ENOSPC);
}

} // namespace quillon::io
