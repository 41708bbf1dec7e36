#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <sys/types.h>

#include "io/Progress.h"
#include "io/Stream.h"

namespace quillon::io {

// A file on disk with a 256 KiB buffer for reading and for writing (a smaller file read
// takes one of its size). The descriptor is
// closed by the destructor on every path; Close() reports a failed final flush. A read that
// fails throws "Stream read error" rather than ending the data early.
class TFileStream final : public TStream {
public:
    // Opens for reading; other processes may read and write the file meanwhile.
    // Fails with "Unable to open file "name"" (also for a folder).
    static std::unique_ptr<TFileStream> OpenForReading(const std::string& fileName);
    // Creates the file or truncates it. Fails with "Unable to create file "name"".
    static std::unique_ptr<TFileStream> Create(const std::string& fileName, unsigned mode = 0666);
    // Creates a new file that must not exist yet (for temporary files).
    static std::unique_ptr<TFileStream> CreateNew(const std::string& fileName, unsigned mode);
    // Takes over a descriptor opened for writing elsewhere; closes it like its own.
    static std::unique_ptr<TFileStream> Adopt(int fd, const std::string& fileName);

    ~TFileStream() override;

    [[nodiscard]] const std::string& FileName() const { return m_fileName; }
    // The file's size when it was opened for reading (0 for a pipe).
    [[nodiscard]] std::uint64_t SizeAtOpening() const { return m_size; }
    // Whether SeekToStart can go back: false for a pipe, which is read once.
    [[nodiscard]] bool CanSeek() const;

    // Makes SeekToStart go to `offset` instead of 0, so a reader can skip a file's prefix.
    void SetOrigin(std::uint64_t offset);
    // Reports every refill to `progress` (not owned) as the bytes read up to the block's end of
    // the file's size at opening; the progress may stop the reading with ECancelled.
    void SetReadProgress(IProgress& progress) { m_readProgress = &progress; }
    void SeekToStart() override;
    std::size_t Write(const char* data, std::size_t count) override;
    // From the size the file had when it was opened.
    [[nodiscard]] std::uint64_t BytesAheadHint() const override
    {
        return (m_size > m_readEndAt ? m_size - m_readEndAt : 0) + Buffered().size();
    }

    // Where the next byte written lands, and a move there (which writes the buffer out first),
    // for a writer that goes back to fill in a header; both fail with "Stream write error".
    [[nodiscard]] std::uint64_t WritePosition() const;
    void SeekForWriting(std::uint64_t offset);

    // Writes the buffer out; fails with "Stream write error: <the system's reason> (<file>)",
    // as every failed write of the stream does.
    void Flush();
    // Flushes and asks the system to put the data on the disk.
    void Sync();
    // Flushes and closes; fails with "Stream write error". Safe to call twice.
    void Close();

protected:
    bool Refill() override;
    bool MakeWriteRoom(std::size_t count) override;

private:
    TFileStream(int fd, std::string fileName, std::uint64_t size = 0, std::size_t bufferSize = BufferSize);
    // Write() when the bytes do not fit in the buffer: flushes, then buffers or writes them.
    std::size_t WriteBeyondBuffer(const char* data, std::size_t count);
    // Throws "Stream write error" with the system's reason (errno after a `result` below 0)
    // and the file's name.
    [[noreturn]] void FailWriting(ssize_t result) const;
    // After a flush: a larger buffer when this one filled, room for `count` bytes at least.
    void GrowWriteBuffer(std::size_t count);

    static constexpr std::size_t BufferSize = 256 * 1024;
    static constexpr std::size_t SmallBufferSize = 4 * 1024;

    int m_fd;
    std::string m_fileName;
    std::uint64_t m_origin = 0;
    std::uint64_t m_size;          // when opened for reading
    std::uint64_t m_readEndAt = 0; // the file offset after the bytes read last
    std::size_t m_bufferSize;
    IProgress* m_readProgress = nullptr;
    std::unique_ptr<char[]> m_buffer;
};

} // namespace quillon::io
