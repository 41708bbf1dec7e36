/*
 * Hands out memory aligned to huge pages and asks the system to back it with them. Allocate() and
 * Release() choose between a mapping and operator new by size alone, so both must be given the
 * same size. The advice is a mere request: its result is ignored, and the memory works without it.
 */
#include "csv/HugePages.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace quillon::csv::HugePages {

namespace {

std::uintptr_t RoundUp(std::uintptr_t value)
{
    return (value + PageSize - 1) & ~(PageSize - 1);
}

bool MappedOnItsOwn(std::size_t size)
{
    return OwnMappings && size >= PageSize;
}

} // namespace

char* Map(std::size_t size)
{
    // Over-map by one huge page and cut the unaligned ends off.
    void* mapped = ::mmap(nullptr, size + PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(start);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    // Head and tail together make up one PageSize: after a head of 0.5 MiB, 1.5 MiB goes here.
    if (const std::uintptr_t tail = start + size + PageSize - (aligned + size); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    char* block = reinterpret_cast<char*>(aligned);
    ::madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void Unmap(void* block, std::size_t size) noexcept
{
    ::munmap(block, size);
}

void Advise(void* begin, std::size_t size) noexcept
{
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = RoundUp(start);
    // Rounds down, so that only whole pages count: 1 to 5 MiB gives 2 to 4 MiB.
    const std::uintptr_t end = (start + size) & ~(PageSize - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void* Allocate(std::size_t size)
{
    // Also keeps RoundUp() from wrapping round to 0 for a huge size.
    if (size > static_cast<std::size_t>(PTRDIFF_MAX))
        throw std::bad_alloc();
    return MappedOnItsOwn(size) ? Map(RoundUp(size)) : ::operator new(size);
}

void Release(void* block, std::size_t size) noexcept
{
    if (MappedOnItsOwn(size))
        Unmap(block, RoundUp(size));
    else
        ::operator delete(block);
}

} // namespace quillon::csv::HugePages
