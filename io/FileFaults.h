#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <sys/types.h>

namespace quillon::io {

// Faults of a full or failing disk, and places a user may not write, for tests (which run as
// root): while an object of this class lives, every TFileStream and TReplacingFile meets
// them. The streams call the system only through Write() and Read(), once per block, so that
// a limit nobody set costs one load per block and nothing per byte.
class TFileFaults {
public:
    static constexpr std::uint64_t Never = std::numeric_limits<std::uint64_t>::max();

    struct TLimits {
        // A write that would carry a file past this offset writes what fits; the next one
        // fails with ENOSPC, as on a full disk.
        std::uint64_t FailWritesPast = Never;
        // Reading a file at or past this offset fails with EIO.
        std::uint64_t FailReadsPast = Never;
        // The temporary file that is to replace a file cannot be made beside it (EACCES), as
        // in a folder that takes no new file.
        bool RefuseTemporaryFiles = false;
        // The folder takes no nameless file (O_TMPFILE fails with EOPNOTSUPP), as on a file
        // system without them: the new file of a save has a name from the start.
        bool RefuseNamelessFiles = false;
        // Whether this process may write a file is told by the file's owner bits alone, as
        // for its owner without root's privilege.
        bool OwnerBitsOnly = false;
        // Flushing a file to disk (fsync) fails with EIO, as when the disk reports a fault
        // only once the written bytes are to reach it.
        bool FailSyncs = false;
    };

    explicit TFileFaults(TLimits limits);
    // Puts back the limits that were in force before.
    ~TFileFaults();
    TFileFaults(const TFileFaults&) = delete;
    TFileFaults& operator=(const TFileFaults&) = delete;

    // ::write and ::read at the descriptor's current offset, with the limits in force applied.
    static ssize_t Write(int fd, const void* data, std::size_t count);
    static ssize_t Read(int fd, void* data, std::size_t count);
    // ::fsync, failing as the limits in force say.
    static int Sync(int fd);
    // open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600): a new file in `folder` that has no
    // name yet, for the file that is to replace one there. The environment variable
    // QUILLON_NO_NAMELESS_FILES refuses them too, for the tests that run the program itself.
    static int OpenNamelessFile(const std::string& folder);
    // mkostemp(pattern, O_CLOEXEC), for the temporary file beside a file it replaces.
    static int MakeTemporaryFile(std::string& pattern);
    // The file exists and this process may not write it, as access(2) tells (root may).
    [[nodiscard]] static bool IsReadOnly(const std::string& path);

private:
    TLimits m_previous;
};

} // namespace quillon::io
