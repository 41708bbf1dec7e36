#pragma once

#include <cstddef>
#include <cstdint>

namespace quillon::grid {

// The sizes a table left on disk reads its file by: the index's scan block, a walk's batch,
// the rows of a page, the batches read ahead for each thread. Tests set small ones while a
// TOnDiskBuffersFor lives, so that small files reach the buffers' edges.
struct TOnDiskBuffers {
    std::size_t ScanBlock = 4 * 1024 * 1024;
    std::size_t BatchRows = 1024;
    std::uint64_t BatchBytes = 256 * 1024;
    std::uint64_t WalkPageRows = 512;
    std::size_t SlotsPerThread = 2;

    [[nodiscard]] static const TOnDiskBuffers& InForce();
};

// Sets the sizes while it lives; not while a table on disk is being read.
class TOnDiskBuffersFor {
public:
    explicit TOnDiskBuffersFor(const TOnDiskBuffers& sizes);
    ~TOnDiskBuffersFor();
    TOnDiskBuffersFor(const TOnDiskBuffersFor&) = delete;
    TOnDiskBuffersFor& operator=(const TOnDiskBuffersFor&) = delete;

private:
    TOnDiskBuffers m_previous;
};

} // namespace quillon::grid
