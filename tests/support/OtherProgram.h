#pragma once

// What another program does to a file the editor has open: writes it in place (the same file,
// new bytes and a new time), appends a line, or saves a new file and renames it over the name.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillon::testing {

namespace other_program_detail {

inline void WriteThrough(const std::string& path, int flags, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (written != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("cannot write " + path);
}

} // namespace other_program_detail

// The same file (its inode) holds `bytes` from now, written a second after it was last: a
// clock coarser than two writes in a row cannot hide the change.
inline void WriteInPlace(const std::string& path, std::string_view bytes)
{
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0)
        throw std::runtime_error("no file " + path);
    other_program_detail::WriteThrough(path, O_TRUNC, bytes);
    timespec times[2] = {before.st_atim, before.st_mtim};
    times[1].tv_sec += 1;
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + path);
}

inline void AppendTo(const std::string& path, std::string_view bytes)
{
    other_program_detail::WriteThrough(path, O_APPEND, bytes);
}

// A new file with `bytes`, written beside and renamed over the name, as many editors save.
inline void ReplaceByRename(const std::string& path, std::string_view bytes)
{
    const std::string beside = path + ".other-program";
    other_program_detail::WriteThrough(beside, O_CREAT | O_TRUNC, bytes);
    if (std::rename(beside.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot rename over " + path);
}

} // namespace quillon::testing
