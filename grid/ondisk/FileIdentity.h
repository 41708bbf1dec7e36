#pragma once

#include <ctime>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace quillon::grid {

// What tells one version of a file from another: the file it is (device and inode), its size,
// the time its bytes were last written and the time anything was last done to it (written,
// renamed, linked, its mode or times set). Another program that writes into it, cuts it short
// or saves a new one under its name changes it; one that sets the time of writing back still
// moves the time of change, which no program can set.
struct TFileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};      // st_mtim
    timespec StatusChanged{}; // st_ctim

    [[nodiscard]] static TFileIdentity Of(const struct stat& status)
    {
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
    }
    // The file's name leads to now; none when it leads nowhere.
    [[nodiscard]] static std::optional<TFileIdentity> OfPath(const std::string& path)
    {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0)
            return std::nullopt;
        return Of(status);
    }
    // The regular file the name leads to now; none for nothing, a folder, a pipe or a device,
    // whose versions there is nothing to compare by.
    [[nodiscard]] static std::optional<TFileIdentity> OfFileAt(const std::string& path)
    {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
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

    // The same bytes: the same file, as long, written last at the same time. What was done to
    // its names does not count: an open file whose name a save took keeps its bytes.
    [[nodiscard]] bool SameBytesAs(const TFileIdentity& other) const
    {
        return Device == other.Device && Inode == other.Inode && Size == other.Size && Same(Modified, other.Modified);
    }
    [[nodiscard]] static bool SameBytes(const std::optional<TFileIdentity>& a, const std::optional<TFileIdentity>& b)
    {
        return a.has_value() == b.has_value() && (!a || a->SameBytesAs(*b));
    }
    // Nothing at all was done to the file in between.
    [[nodiscard]] bool operator==(const TFileIdentity& other) const
    {
        return SameBytesAs(other) && Same(StatusChanged, other.StatusChanged);
    }

private:
    [[nodiscard]] static bool Same(const timespec& a, const timespec& b)
    {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
};

} // namespace quillon::grid
