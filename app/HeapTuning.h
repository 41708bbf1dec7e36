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
//
// The tuning is this program's own: once started again, the environment goes back to what
// the user gave it, so that nothing it starts (a browser, say) inherits the tunable. The
// marker carries the user's own GLIBC_TUNABLES ("=value"), or "-" when there was none.
inline constexpr const char* HeapTunedMarker = "QUILLON_HEAP_TUNED";

// Gives GLIBC_TUNABLES back as the user had it and drops the marker; true when the process
// was started again with the tuning.
inline bool RestoreUserEnvironment()
{
    const char* marker = std::getenv(HeapTunedMarker);
    if (marker == nullptr)
        return false;
    if (marker[0] == '=')
        ::setenv("GLIBC_TUNABLES", marker + 1, 1);
    else
        ::unsetenv("GLIBC_TUNABLES");
    ::unsetenv(HeapTunedMarker);
    return true;
}

inline void UseHugePagesForTheHeap(char** argv)
{
    if (RestoreUserEnvironment())
        return;
    const char* found = std::getenv("GLIBC_TUNABLES");
    const std::string existing = found != nullptr ? found : "";
    ::setenv(HeapTunedMarker, found != nullptr ? ("=" + existing).c_str() : "-", 1);
    std::string tunables = "glibc.malloc.hugetlb=1";
    if (!existing.empty())
        tunables = existing + ":" + tunables;
    ::setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
    ::execv("/proc/self/exe", argv);
    // Not started again: go on as it is, with the environment the user gave.
    RestoreUserEnvironment();
}

} // namespace quillon::app
