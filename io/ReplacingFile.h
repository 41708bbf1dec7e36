#pragma once

#include <memory>
#include <string>

#include "io/FileStream.h"
#include "io/InPlaceWriter.h"

namespace quillon::io {

// Writes a file without ever destroying the one it replaces: the bytes go to a new file in the
// same folder, which Commit() flushes to disk and renames over the target. The new file has
// no name until it is complete (O_TMPFILE), so a save killed at any moment leaves nothing
// beside the target; where the folder takes no nameless file, it is ".quillon-XXXXXX" from the
// start, locked while it lives, and the next save into the folder removes one a killed save
// left (see StaleTemporaryFiles.h). Until Commit(), and on every failure, the old file is
// untouched and the new one is gone. A symbolic link stays a link: the file it points to is replaced.
// The new file keeps the old file's permissions, but for the set-user-ID and set-group-ID
// bits. A file this process may not write is not replaced. Where the folder takes no new
// file, an existing writable file is rewritten in place instead (TInPlaceWriter): a failure
// there puts the old bytes back from a copy; with TInPlace::Refuse, for a file that is still
// being read from, it fails with EFNoNewFileError instead.
class TReplacingFile {
public:
    enum class TInPlace { Allow, Refuse };

    // Fails with "Unable to write file "name": it is read-only" for a file this process may
    // not write, and with "Unable to create file "name"" when neither the temporary file nor
    // the in-place writer can be made (EFNoNewFileError when the in-place writer is refused).
    explicit TReplacingFile(const std::string& fileName, TInPlace inPlace = TInPlace::Allow);
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    [[nodiscard]] TFileStream& Stream() { return m_inPlace ? m_inPlace->Stream() : *m_stream; }

    // Fails with "Stream write error" when the data cannot be written out, or with
    // "Unable to create file "name"" when the rename fails.
    void Commit();

private:
    // Opens the new file in `folder`: nameless where the folder allows it, else named and
    // locked. -1 when the folder takes no new file.
    int OpenNewFile(const std::string& folder);
    // Gives the complete nameless file a temporary name in `folder`, from which it is renamed.
    void NameNewFile(const std::string& folder);

    std::string m_fileName;   // as the caller named it, for messages
    std::string m_targetPath; // the file that is replaced, links followed
    std::string m_tempPath;   // the new file's name, once it has one
    // The new file, held open (and so locked) until the object goes: a nameless file is
    // linked into the folder through it.
    int m_fd = -1;
    std::unique_ptr<TFileStream> m_stream; // the temporary file's
    std::unique_ptr<TInPlaceWriter> m_inPlace; // instead, when the folder takes no new file
    bool m_committed = false;
};

// The path a chain of symbolic links ends at (the path itself when it is no link).
[[nodiscard]] std::string ResolveLinks(const std::string& path);

} // namespace quillon::io
