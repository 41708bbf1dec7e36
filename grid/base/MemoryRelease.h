#pragma once

namespace quillon::grid {

// Gives the pages of freed memory back to the system. Freeing a large table leaves a hole
// in the heap below the blocks allocated after it, which the allocator keeps unless asked,
// and free row chunks that the row storage keeps for the next rows.
void ReleaseFreedMemory();

} // namespace quillon::grid
