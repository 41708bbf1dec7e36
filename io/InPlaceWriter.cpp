#include "io/InPlaceWriter.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/StreamErrors.h"

namespace quillon::io {

namespace {

// $XDG_CACHE_HOME/quillon, else $HOME/.cache/quillon; empty when neither is set. A relative
// setting is ignored, as the XDG base directory rules ask.
std::string CacheFolder()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/')
        return std::string(cache) + "/quillon";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.cache/quillon";
    return {};
}

// Creates the folder and any missing parents, private to the user.
bool MakeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) == 0)
        return true;
    if (errno == ENOENT) {
        const auto slash = path.rfind('/');
        return slash != 0 && slash != std::string::npos && MakeFolder(path.substr(0, slash))
            && ::mkdir(path.c_str(), 0700) == 0;
    }
    struct stat info {};
    return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Copies all that `from` holds to the start of `to`; returns the byte count, or -1.
off_t CopyAll(int from, int to)
{
    std::vector<char> buffer(64 * 1024);
    off_t at = 0;
    for (;;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? at : -1;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(got - done), at + done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return -1;
            done += put;
        }
        at += got;
    }
}

} // namespace

std::unique_ptr<TInPlaceWriter> TInPlaceWriter::Open(const std::string& path)
{
    // Non-blocking, so that a named pipe in the file's place cannot hang the save; a regular
    // file ignores the flag.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<TInPlaceWriter> writer(new TInPlaceWriter(fd));
    struct stat target {};
    if (::fstat(fd, &target) != 0 || !S_ISREG(target.st_mode) || !writer->MakeBackup(path, target))
        return nullptr;
    const int streamFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (streamFd < 0)
        return nullptr;
    writer->m_stream = TFileStream::Adopt(streamFd, path);
    writer->m_pending = true;
    return writer;
}

// The copy is complete and on the disk before the target is written at all.
bool TInPlaceWriter::MakeBackup(const std::string& path, const struct stat& target)
{
    const std::string folder = CacheFolder();
    if (folder.empty() || !MakeFolder(folder))
        return false;
    // The start of the name tells whose copy a backup left behind is.
    std::string pattern = folder + "/" + std::filesystem::path(path).filename().string().substr(0, 100) + "-XXXXXX";
    m_backupFd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_backupFd < 0)
        return false;
    m_backupPath = pattern;

    // Read through a second descriptor, which must reach the same file.
    const int source = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat opened {};
    const bool copied = ::fstat(source, &opened) == 0 && opened.st_dev == target.st_dev
                     && opened.st_ino == target.st_ino && CopyAll(source, m_backupFd) >= 0
                     && ::fsync(m_backupFd) == 0;
    ::close(source);
    // The copy's name should outlast a crash too, since the target is about to change.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return copied;
}

TInPlaceWriter::~TInPlaceWriter()
{
    if (m_pending)
        Restore();
    RemoveBackup();
    if (m_backupFd >= 0)
        ::close(m_backupFd);
    ::close(m_fd);
}

void TInPlaceWriter::Commit()
{
    try {
        m_stream->Close();
        // The stream's descriptor shares m_fd's offset, which is where the writing ended.
        const off_t written = ::lseek(m_fd, 0, SEEK_CUR);
        if (written < 0 || ::ftruncate(m_fd, written) != 0 || ::fsync(m_fd) != 0)
            throw EWriteError(m_stream->FileName(), errno);
    } catch (const EStreamError&) {
        Restore();
        throw;
    }
    m_pending = false;
    RemoveBackup();
}

void TInPlaceWriter::Restore()
{
    // The stream goes first, so that no byte it still holds lands after the old ones.
    m_stream.reset();
    m_pending = false;
    const off_t length = CopyAll(m_backupFd, m_fd);
    if (length >= 0 && ::ftruncate(m_fd, length) == 0 && ::fsync(m_fd) == 0)
        RemoveBackup();
    else
        m_backupPath.clear(); // the copy is now the only good one: it stays in the cache folder
}

void TInPlaceWriter::RemoveBackup()
{
    if (!m_backupPath.empty())
        ::unlink(m_backupPath.c_str());
    m_backupPath.clear();
}

} // namespace quillon::io
