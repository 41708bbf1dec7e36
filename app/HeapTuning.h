#pragma once

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace quillon::app {

// A large table is a few hundred megabytes of small blocks, and on a machine whose kernel
// faults memory in 4 KiB pages most of a load is spent there. glibc backs its heap with
// transparent huge pages when the tunable below is set, but reads tunables only when a
// process starts: so the program starts itself once more with it set. If that fails, it
// simply goes on as it is.
inline void UseHugePagesForTheHeap(char** argv)
{
    static constexpr const char* Marker = "QUILLON_HEAP_TUNED";
    if (std::getenv(Marker) != nullptr)
        return;
    ::setenv(Marker, "1", 1);
    std::string tunables = "glibc.malloc.hugetlb=1";
    if (const char* existing = std::getenv("GLIBC_TUNABLES"); existing != nullptr && *existing != '\0')
        tunables = std::string(existing) + ":" + tunables;
    ::setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    ::execv("/proc/self/exe", argv);
}

} // namespace quillon::app
