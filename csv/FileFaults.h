#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include <sys/types.h>

namespace quillon::csv {

// Faults of a full or failing disk, for tests: while an object of this class lives, every
// TFileStream meets them. The streams call the system only through Write() and Read(), once
// per block, so that a limit nobody set costs one load per block and nothing per byte.
class TFileFaults {
public:
    static constexpr std::uint64_t Never = std::numeric_limits<std::uint64_t>::max();

    struct TLimits {
        // A write that would carry a file past this offset writes what fits; the next one
        // fails with ENOSPC, as on a full disk.
        std::uint64_t FailWritesPast = Never;
        // Reading a file at or past this offset fails with EIO.
        std::uint64_t FailReadsPast = Never;
    };

    explicit TFileFaults(TLimits limits);
    // Puts back the limits that were in force before.
    ~TFileFaults();
    TFileFaults(const TFileFaults&) = delete;
    TFileFaults& operator=(const TFileFaults&) = delete;

    // ::write and ::read at the descriptor's current offset, with the limits in force applied.
    static ssize_t Write(int fd, const void* data, std::size_t count);
    static ssize_t Read(int fd, void* data, std::size_t count);

private:
    TLimits m_previous;
};

} // namespace quillon::csv
