#pragma once

namespace quillon::grid {

// Gives the pages of freed memory back to the system. Freeing a large table leaves a hole
// in the heap below the blocks allocated after it, which the allocator keeps unless asked.
void ReleaseFreedMemory();

} // namespace quillon::grid
