/*
 * Process-wide atomics hold the limits in force, and the static calls consult them before going on
 * to the system. The constructor swaps its limits in and keeps the old ones for the destructor to
 * put back, so objects whose lives overlap must end in the reverse order of their creation.
 * Write() and Read() shorten a block to what lies before the limit: the call that reaches it
 * succeeds in part, and the next one fails.
 */
#include "io/FileFaults.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::io {

namespace {

// Atomic because a save may run while another thread reads a file.
std::atomic<std::uint64_t> g_writeLimit{TFileFaults::Never};
std::atomic<std::uint64_t> g_readLimit{TFileFaults::Never};
std::atomic<bool> g_refuseTemporaryFiles{false};
std::atomic<bool> g_refuseNamelessFiles{false};
std::atomic<bool> g_ownerBitsOnly{false};
std::atomic<bool> g_failSyncs{false};

// How many of `count` bytes at the descriptor's offset lie before `limit`; -1 with `error` in
// errno when none do.
ssize_t Allowed(int fd, std::size_t count, std::uint64_t limit, int error)
{
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    // A pipe has no offset, so no limit applies to it and the full count passes.
    if (at < 0)
        return static_cast<ssize_t>(count);
    if (static_cast<std::uint64_t>(at) >= limit) {
        errno = error;
        return -1;
    }
    // With a limit of 10000 and the offset at 8192, a block of 4096 is cut to 1808; the next call
    // starts at 10000 and fails.
    return static_cast<ssize_t>(std::min<std::uint64_t>(count, limit - static_cast<std::uint64_t>(at)));
}

} // namespace

// The values go into m_previous by position, so their order must stay that of TLimits's fields.
TFileFaults::TFileFaults(TLimits limits)
    : m_previous{g_writeLimit.exchange(limits.FailWritesPast), g_readLimit.exchange(limits.FailReadsPast),
                 g_refuseTemporaryFiles.exchange(limits.RefuseTemporaryFiles),
                 g_refuseNamelessFiles.exchange(limits.RefuseNamelessFiles),
                 g_ownerBitsOnly.exchange(limits.OwnerBitsOnly), g_failSyncs.exchange(limits.FailSyncs)}
{
}

TFileFaults::~TFileFaults()
{
    g_writeLimit = m_previous.FailWritesPast;
    g_readLimit = m_previous.FailReadsPast;
    g_refuseTemporaryFiles = m_previous.RefuseTemporaryFiles;
    g_refuseNamelessFiles = m_previous.RefuseNamelessFiles;
    g_ownerBitsOnly = m_previous.OwnerBitsOnly;
    g_failSyncs = m_previous.FailSyncs;
}

int TFileFaults::Sync(int fd)
{
    if (g_failSyncs.load(std::memory_order_relaxed)) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

ssize_t TFileFaults::Write(int fd, const void* data, std::size_t count)
{
    const std::uint64_t limit = g_writeLimit.load(std::memory_order_relaxed);
    if (limit != Never) {
        const ssize_t allowed = Allowed(fd, count, limit, ENOSPC);
        if (allowed < 0)
            return -1;
        // The caller may get fewer bytes than it asked for and has to loop, as
        // TFileStream::Flush() does.
        count = static_cast<std::size_t>(allowed);
    }
    return ::write(fd, data, count);
}

ssize_t TFileFaults::Read(int fd, void* data, std::size_t count)
{
    const std::uint64_t limit = g_readLimit.load(std::memory_order_relaxed);
    if (limit != Never) {
        // A file of exactly `limit` bytes fails too, because the read that would report its end
        // starts at the limit.
        const ssize_t allowed = Allowed(fd, count, limit, EIO);
        if (allowed < 0)
            return -1;
        count = static_cast<std::size_t>(allowed);
    }
    return ::read(fd, data, count);
}

int TFileFaults::OpenNamelessFile(const std::string& folder)
{
    if (g_refuseTemporaryFiles) {
        errno = EACCES;
        return -1;
    }
    // Read once, at the first call that gets this far; a later change of the environment has no
    // effect.
    static const bool refusedByEnvironment = std::getenv("QUILLON_NO_NAMELESS_FILES") != nullptr;
    if (g_refuseNamelessFiles || refusedByEnvironment) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

int TFileFaults::MakeTemporaryFile(std::string& pattern)
{
    if (g_refuseTemporaryFiles) {
        errno = EACCES;
        return -1;
    }
    // mkostemp writes the chosen name over the X's in `pattern`, which is how the caller learns
    // it.
    return ::mkostemp(pattern.data(), O_CLOEXEC);
}

bool TFileFaults::IsReadOnly(const std::string& path)
{
    if (g_ownerBitsOnly) {
        struct stat info {};
        // A missing file makes stat fail and so does not count as read-only.
        return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
    }
    if (::access(path.c_str(), W_OK) == 0)
        return false;
    // A file that is missing is made; a path that cannot hold one fails when it is made.
    return errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY;
}

} // namespace quillon::io
