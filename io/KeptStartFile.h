#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "io/FileStream.h"
#include "io/Progress.h"
#include "io/Stream.h"

namespace quillon::io {

// A file opened once for reading whose first bytes are read at once and kept: whatever looks
// at the start before the whole is read (the encoding, the delimiter, the memory a load will
// take) reads them here, and the reading from the start serves them again from memory before
// it goes on in the file. So the file is read once, which a named pipe requires.
class TKeptStartFile final : public TStream {
public:
    // Opens the file and reads up to `startLimit` bytes of it. Fails with "Unable to open file
    // "name"", or "Stream read error".
    static std::unique_ptr<TKeptStartFile> Open(const std::string& fileName, std::size_t startLimit);

    [[nodiscard]] const std::string& FileName() const { return m_file->FileName(); }
    [[nodiscard]] std::string_view Start() const { return m_start; }
    // The start is the whole file.
    [[nodiscard]] bool StartIsWhole() const { return m_whole; }
    // The file's size as far as known: its size when opened, at least the start.
    [[nodiscard]] std::uint64_t Size() const;

    // Makes SeekToStart go to `offset` within the start (past a byte-order mark).
    void SetOrigin(std::size_t offset) { m_origin = offset; }
    // Reports each block read, the start included, to `progress` (not owned) as the bytes read
    // of Size(); the progress may stop the reading with ECancelled.
    void SetReadProgress(IProgress& progress);

    // Back to the origin in the start. Once bytes past the start were read, a pipe cannot go
    // back: that fails with "Stream read error".
    void SeekToStart() override;
    std::size_t Write(const char*, std::size_t) override { return 0; }
    [[nodiscard]] std::uint64_t BytesAheadHint() const override;

protected:
    bool Refill() override;

private:
    TKeptStartFile(std::unique_ptr<TFileStream> file, std::size_t startLimit);

    std::unique_ptr<TFileStream> m_file;
    std::string m_start;
    bool m_whole = false;
    std::size_t m_origin = 0;
    IProgress* m_progress = nullptr;
    // The start is served in blocks of this size, each reported, so that the progress of a
    // load moves, and may be cancelled, within the start as within the rest of the file.
    static constexpr std::size_t StartBlock = 256 * 1024;
    static constexpr std::size_t NotBegun = static_cast<std::size_t>(-1);
    // Where the start's next block begins; NotBegun until the reading begins at the origin.
    std::size_t m_startNext = NotBegun;
    bool m_pastStart = false;   // bytes after the start were taken from the file
};

} // namespace quillon::io
