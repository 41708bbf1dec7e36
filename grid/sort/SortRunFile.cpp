/*
 * Spills sort records to a file and streams them back in the order they were added. A record is a
 * row number, a key length and the key's bytes. Append gathers records in one buffer, which Flush
 * writes at the file's end, m_size; after Finish, Next parses them out of a second buffer, which
 * Buffered refills from m_readAt. Reads and writes name their own offsets, so neither depends on
 * the descriptor's position.
 */
#include "grid/sort/SortRunFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "io/StreamErrors.h"
#include "grid/base/GridMessages.h"

namespace quillon::grid {

TSortRunFile::TSortRunFile(const std::string& folder) : m_folder(folder)
{
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        // A file system without nameless files: a new one, its name removed at once.
        std::string pattern = folder + "/quillon-sort-XXXXXX";
        // mkostemp puts the chosen name into pattern itself, so the unlink below removes the file
        // really created.
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd >= 0)
            ::unlink(pattern.c_str());
    }
    if (m_fd < 0)
        Fail();
}

TSortRunFile::~TSortRunFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The descriptor is exchanged for -1 so that the moved-from object's destructor does not close the
// file still in use here.
TSortRunFile::TSortRunFile(TSortRunFile&& other) noexcept
    : m_folder(std::move(other.m_folder)), m_fd(std::exchange(other.m_fd, -1)), m_out(std::move(other.m_out)),
      m_size(other.m_size), m_in(std::move(other.m_in)), m_inBegin(other.m_inBegin), m_readAt(other.m_readAt)
{
}

void TSortRunFile::Append(std::uint32_t row, std::string_view key)
{
    const auto length = static_cast<std::uint32_t>(key.size());
    m_out.append(reinterpret_cast<const char*>(&row), sizeof row);
    m_out.append(reinterpret_cast<const char*>(&length), sizeof length);
    m_out.append(key);
    if (m_out.size() >= SortRunBuffer)
        Flush();
}

void TSortRunFile::Finish()
{
    Flush();
    m_out = std::string();
}

bool TSortRunFile::Next(std::uint32_t& row, std::string_view& key)
{
    constexpr std::size_t Header = 2 * sizeof(std::uint32_t);
    if (!Buffered(Header))
        return false;
    std::uint32_t length = 0;
    std::memcpy(&row, m_in.data() + m_inBegin, sizeof row);
    std::memcpy(&length, m_in.data() + m_inBegin + sizeof row, sizeof length);
    // The header is not consumed yet, so this asks for the whole record from its start. Refilling
    // can move the buffer's bytes, hence the key's view is taken only afterwards.
    if (!Buffered(Header + length))
        Fail(); // the file ends inside a key: it was not written whole
    key = std::string_view(m_in.data() + m_inBegin + Header, length);
    m_inBegin += Header + length;
    return true;
}

void TSortRunFile::Fail() const
{
    throw io::EStreamError(GridMessages::SortTemporaryFilesFailed(m_folder));
}

void TSortRunFile::Flush()
{
    std::size_t done = 0;
    while (done < m_out.size()) {
        // A short write is no failure: the loop goes on behind the bytes already done.
        const ssize_t written =
            ::pwrite(m_fd, m_out.data() + done, m_out.size() - done, static_cast<off_t>(m_size + done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail();
        done += static_cast<std::size_t>(written);
    }
    m_size += done;
    m_out.clear();
}

bool TSortRunFile::Buffered(std::size_t bytes)
{
    if (m_in.size() - m_inBegin >= bytes)
        return true;
    m_in.erase(0, m_inBegin);
    m_inBegin = 0;
    const std::size_t want = std::max(bytes, SortRunBuffer);
    while (m_in.size() < want && m_readAt < m_size) {
        const std::size_t have = m_in.size();
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(want - have, m_size - m_readAt));
        m_in.resize(have + count);
        const ssize_t read = ::pread(m_fd, m_in.data() + have, count, static_cast<off_t>(m_readAt));
        if (read < 0 && errno == EINTR) {
            // Takes back the room added for this read; otherwise its zero bytes would count as
            // file contents on the next round.
            m_in.resize(have);
            continue;
        }
        if (read <= 0)
            Fail();
        m_in.resize(have + static_cast<std::size_t>(read));
        m_readAt += static_cast<std::uint64_t>(read);
    }
    return m_in.size() >= bytes;
}

} // namespace quillon::grid
