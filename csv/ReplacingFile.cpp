#include "csv/ReplacingFile.h"

#include <climits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "csv/FileFaults.h"
#include "csv/StreamErrors.h"

namespace quillon::csv {

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

TReplacingFile::TReplacingFile(const std::string& fileName)
    : m_fileName(fileName), m_targetPath(ResolveLinks(fileName))
{
    // The folder may let anyone replace a file whose owner made it read-only; a text editor
    // does not.
    if (TFileFaults::IsReadOnly(m_targetPath))
        throw EFReadOnlyError(fileName);
    // A short name, so that a target name of any length leaves room for it; mkostemp makes a
    // new file (O_EXCL), so a name someone else put there, a link too, is never used.
    std::string pattern = FolderOf(m_targetPath) + "/.quillon-XXXXXX";
    const int fd = TFileFaults::MakeTemporaryFile(pattern);
    if (fd < 0) {
        // The user may still be able to write the file itself.
        m_inPlace = TInPlaceWriter::Open(m_targetPath);
        if (!m_inPlace)
            throw EFCreateError(fileName);
        return;
    }
    m_tempPath = pattern;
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
    m_stream = TFileStream::Adopt(fd, m_tempPath);
}

TReplacingFile::~TReplacingFile()
{
    if (m_committed || m_inPlace)
        return;
    m_stream.reset();
    ::unlink(m_tempPath.c_str());
}

void TReplacingFile::Commit()
{
    if (m_inPlace) {
        m_inPlace->Commit();
        return;
    }
    m_stream->Sync();
    m_stream->Close();
    if (::rename(m_tempPath.c_str(), m_targetPath.c_str()) != 0)
        throw EFCreateError(m_fileName);
    m_committed = true;
    // Makes the rename itself durable.
    const int folder = ::open(FolderOf(m_targetPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace quillon::csv
