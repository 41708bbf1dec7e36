/*
 * Lets a container take its storage from HugePages, giving Release the same byte count as
 * Allocate, since the size alone tells how a block was made.
 */
#pragma once

#include "csv/HugePages.h"

#include <cstddef>
#include <new>

namespace quillon::csv {

// For a std::vector that may grow large: its room comes from HugePages::Allocate.
template <typename T>
class THugePageAllocator {
    // Smaller blocks come from plain operator new, which promises no stricter alignment.
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

public:
    using value_type = T;

    THugePageAllocator() = default;
    template <typename U>
    THugePageAllocator(const THugePageAllocator<U>&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(HugePages::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { HugePages::Release(block, count * sizeof(T)); }

    // There is no state, so a block from one instance may be released through another.
    template <typename U>
    bool operator==(const THugePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace quillon::csv
