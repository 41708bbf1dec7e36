#pragma once

#include <cstddef>

namespace quillon::csv {

// Storage for row blocks that are written at their final size: a loaded file's rows, copies,
// and changes that rebuild every row of a table. Blocks are cut one after the other from
// large chunks, so that a row costs its bytes and no allocator header or rounding; a
// million one-character rows then take a few megabytes instead of tens. A chunk is free
// again when the last block cut from it is released; up to 64 free chunks are kept for the
// next rows (ReleaseSpareChunks gives them back), the system taking their pages back
// when it needs them.
namespace RowBlocks {

// Blocks larger than this come from malloc: a chunk is never kept alive by a few big rows.
inline constexpr std::size_t MaxBlockSize = 16 * 1024;

// A block of at least `size` bytes, aligned for 32-bit offsets; nullptr when `size` is 0 or
// larger than MaxBlockSize. Throws std::bad_alloc when the system has no memory left.
[[nodiscard]] char* Allocate(std::size_t size);
// Gives back a block that Allocate returned.
void Release(char* block) noexcept;

// Gives the free chunks kept for the next rows back to the system: for when a whole table
// has been freed, whose pages would otherwise stay counted as the program's.
void ReleaseSpareChunks() noexcept;

} // namespace RowBlocks

} // namespace quillon::csv
