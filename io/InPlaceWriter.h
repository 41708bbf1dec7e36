#pragma once

#include <memory>
#include <string>

#include "io/FileStream.h"

struct stat;

namespace quillon::io {

// Rewrites an existing file in place, for a folder that takes no new file. The old bytes are
// first copied to the user's cache folder; until Commit() completes, every failure and a
// destruction without Commit() write them back. The file keeps its inode, owner and permissions.
class TInPlaceWriter {
public:
    // Null, with the file untouched, when `path` is no regular file that opens for writing or
    // the copy of its bytes cannot be made.
    static std::unique_ptr<TInPlaceWriter> Open(const std::string& path);
    ~TInPlaceWriter();
    TInPlaceWriter(const TInPlaceWriter&) = delete;
    TInPlaceWriter& operator=(const TInPlaceWriter&) = delete;

    [[nodiscard]] TFileStream& Stream() { return *m_stream; }

    // Cuts the file to what was written and syncs it, then drops the copy. Fails with
    // "Stream write error" after putting the old bytes back.
    void Commit();

private:
    explicit TInPlaceWriter(int fd) : m_fd(fd) {}
    // Copies the file's bytes to the cache folder and syncs the copy.
    bool MakeBackup(const std::string& path, const struct stat& target);
    // Writes the copy back over the target; the copy stays if that fails.
    void Restore();
    void RemoveBackup();

    int m_fd; // the target, for cutting, syncing and restoring it
    int m_backupFd = -1;
    std::string m_backupPath; // empty once removed, or when it must stay
    std::unique_ptr<TFileStream> m_stream; // writes into the target through a copy of m_fd
    bool m_pending = false; // the target may hold new bytes that the backup has to undo
};

} // namespace quillon::io
