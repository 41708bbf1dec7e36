#include "grid/base/MemoryRelease.h"

#include "csv/RowBlocks.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillon::grid {

void ReleaseFreedMemory()
{
    csv::RowBlocks::ReleaseSpareChunks();
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace quillon::grid
