#include "io/ReplacingFile.h"

#include <cerrno>
#include <climits>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/FileFaults.h"
#include "io/StaleTemporaryFiles.h"
#include "io/StreamErrors.h"

namespace quillon::io {

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The errors of a file system (or a kernel) that has no nameless files.
bool NamelessFilesUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A name for the new file that nothing in the folder has yet, as mkstemp would choose.
std::string TemporaryName(const std::string& folder)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::string name = folder + "/" + std::string(TemporaryPrefix);
    for (int i = 0; i < 6; ++i)
        name += Letters[random() % (sizeof Letters - 1)];
    return name;
}

// Whether `path` still leads to the open file `fd`.
bool NameLeadsTo(const std::string& path, int fd)
{
    struct stat named {};
    struct stat opened {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev
        && named.st_ino == opened.st_ino;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

std::string ResolveLinks(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = ::readlink(current.c_str(), target.data(), PATH_MAX);
        if (length <= 0)
            return current;
        std::string next(target.data(), static_cast<std::size_t>(length));
        current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
    }
    return current;
}

TReplacingFile::TReplacingFile(const std::string& fileName, TInPlace inPlace)
    : m_fileName(fileName), m_targetPath(ResolveLinks(fileName))
{
    // The folder may let anyone replace a file whose owner made it read-only; a text editor
    // does not.
    if (TFileFaults::IsReadOnly(m_targetPath))
        throw EFReadOnlyError(fileName);
    const std::string folder = FolderOf(m_targetPath);
    RemoveStaleTemporaryFiles(folder);
    const int fd = OpenNewFile(folder);
    if (fd < 0) {
        if (inPlace == TInPlace::Refuse)
            throw EFNoNewFileError(fileName);
        // The user may still be able to write the file itself.
        m_inPlace = TInPlaceWriter::Open(m_targetPath);
        if (!m_inPlace)
            throw EFCreateError(fileName);
        return;
    }
    m_fd = fd;
    struct stat old {};
    if (::stat(m_targetPath.c_str(), &old) == 0) {
        // Keeps the owner where the system allows it (as root); elsewhere the new file is ours.
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        // Never the set-user-ID or set-group-ID bit: the new bytes are not the program they
        // were given to.
        ::fchmod(fd, old.st_mode & 07777 & ~(S_ISUID | S_ISGID));
    } else {
        ::fchmod(fd, 0666 & ~CurrentUmask());
    }
    // The stream's descriptor shares the open file, and so the lock, with m_fd.
    const int streamFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (streamFd < 0) {
        if (!m_tempPath.empty())
            ::unlink(m_tempPath.c_str());
        ::close(m_fd);
        throw EFCreateError(fileName);
    }
    m_stream = TFileStream::Adopt(streamFd, fileName);
}

int TReplacingFile::OpenNewFile(const std::string& folder)
{
    int fd = TFileFaults::OpenNamelessFile(folder);
    if (fd < 0 && !NamelessFilesUnsupported(errno))
        return -1;
    // The lock tells a save into this folder, of this program or another run of it, that the
    // file is no leftover. A nameless file takes it too, for the moment it has a name.
    if (fd >= 0) {
        ::flock(fd, LOCK_EX | LOCK_NB);
        return fd;
    }
    // A short name, so that a target name of any length leaves room for it; mkostemp makes a
    // new file (O_EXCL), so a name someone else put there, a link too, is never used. Another
    // save may take it for a leftover in the moment before it is locked: then another name.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = folder + "/" + std::string(TemporaryPrefix) + "XXXXXX";
        fd = TFileFaults::MakeTemporaryFile(pattern);
        if (fd < 0)
            return -1;
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (locked && NameLeadsTo(pattern, fd)) {
            m_tempPath = pattern;
            return fd;
        }
        if (NameLeadsTo(pattern, fd))
            ::unlink(pattern.c_str());
        ::close(fd);
    }
    return -1;
}

void TReplacingFile::NameNewFile(const std::string& folder)
{
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(folder);
        // Through /proc, which needs no privilege; AT_EMPTY_PATH where /proc is not mounted.
        int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT)
            linked = ::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        if (linked == 0) {
            m_tempPath = std::move(name);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    throw EFCreateError(m_fileName);
}

TReplacingFile::~TReplacingFile()
{
    if (!m_committed && !m_inPlace) {
        m_stream.reset();
        if (!m_tempPath.empty())
            ::unlink(m_tempPath.c_str());
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

void TReplacingFile::Commit()
{
    if (m_inPlace) {
        m_inPlace->Commit();
        return;
    }
    m_stream->Sync();
    m_stream->Close();
    const std::string folderPath = FolderOf(m_targetPath);
    // Complete and on the disk: only now does the new file get a name.
    if (m_tempPath.empty())
        NameNewFile(folderPath);
    if (::rename(m_tempPath.c_str(), m_targetPath.c_str()) != 0)
        throw EFCreateError(m_fileName);
    m_committed = true;
    // Makes the rename itself durable.
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace quillon::io
