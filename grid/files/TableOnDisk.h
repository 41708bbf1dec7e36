#pragma once

#include <cstdint>
#include <string>

#include "io/Progress.h"
#include "grid/model/GridTable.h"
#include "text/TextEncoding.h"

namespace quillon::grid {

// Files from this many bytes on open left on disk: the table keeps the file open and an index
// of where its rows begin, and reads a row when it is needed. By default a quarter of the
// machine's memory; a test or the user's setting sets another size while the object lives.
class TLeaveOnDisk {
public:
    explicit TLeaveOnDisk(std::uint64_t fromBytes);
    ~TLeaveOnDisk();
    TLeaveOnDisk(const TLeaveOnDisk&) = delete;
    TLeaveOnDisk& operator=(const TLeaveOnDisk&) = delete;

    [[nodiscard]] static std::uint64_t From();
    // Sets the size for the rest of the run.
    static void SetFrom(std::uint64_t fromBytes);

private:
    std::uint64_t m_previous;
};

// True when a file of `bytes` in `format` opens left on disk: its text is read as it lies
// (UTF-8 or ASCII), so its rows can be found without decoding it.
[[nodiscard]] bool OpensOnDisk(std::uint64_t bytes, const text::TTextFormat& format);

// Replaces the table by the rows of `fileName` left on disk, indexed now with `delimiter`
// from the byte-order mark's end. The table shows the rows of the first block at once and
// the others as they are found. The bytes indexed are reported to `progress`, whose cancel
// puts the table back as it was, its history too; so does a file past the table's limits,
// with the load's message.
void AdoptFileOnDisk(TGridTable& table, const std::string& fileName, char delimiter, const text::TTextFormat& format,
                     io::IProgress& progress);

} // namespace quillon::grid
