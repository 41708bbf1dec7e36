/*
 * Keeps a memory file open by its descriptor and hands out a path that works while the object
 * lives.
 */
#include "fuzz/MemoryFile.h"

#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

namespace quillon::fuzz {

TMemoryFile::TMemoryFile(const char* name) : m_fd(::memfd_create(name, MFD_CLOEXEC))
{
    if (m_fd < 0)
        throw std::runtime_error(std::string("cannot make the memory file ") + name);
    // Opening this path opens the file anew, reading from its start.
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

TMemoryFile::~TMemoryFile()
{
    ::close(m_fd);
}

const std::string& TMemoryFile::Write(std::string_view bytes)
{
    // Without this, a shorter input would keep the tail of a longer one.
    if (::ftruncate(m_fd, 0) != 0)
        throw std::runtime_error("cannot empty the memory file " + m_path);
    for (std::size_t done = 0; done < bytes.size();) {
        // pwrite may take fewer bytes than asked: 10 bytes taken as 6, then 4, end with done at
        // 10.
        const ssize_t put = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put <= 0)
            throw std::runtime_error("cannot write the memory file " + m_path);
        done += static_cast<std::size_t>(put);
    }
    return m_path;
}

} // namespace quillon::fuzz
