#pragma once

#include <ctime>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace quillon::grid {

// What tells one version of a file from another: the file it is (device and inode), its size
// and its time of last change. Another program that writes into it, cuts it short or saves a
// new one under its name changes it.
struct TFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Changed{};

    [[nodiscard]] static TFileIdentity Of(const struct stat& status)
    {
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
    }
    // The file's name leads to now; none when it leads nowhere.
    [[nodiscard]] static std::optional<TFileIdentity> OfPath(const std::string& path)
    {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0)
            return std::nullopt;
        return Of(status);
    }
    // The open file; none when it cannot be asked.
    [[nodiscard]] static std::optional<TFileIdentity> OfDescriptor(int fd)
    {
        struct stat status {};
        if (::fstat(fd, &status) != 0)
            return std::nullopt;
        return Of(status);
    }

    [[nodiscard]] bool operator==(const TFileIdentity& other) const
    {
        return Device == other.Device && Inode == other.Inode && Size == other.Size
            && Changed.tv_sec == other.Changed.tv_sec && Changed.tv_nsec == other.Changed.tv_nsec;
    }
};

} // namespace quillon::grid
