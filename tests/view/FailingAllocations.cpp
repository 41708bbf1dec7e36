// The view tests' own operator new and delete, on malloc and free, so that a test can make
// large allocations fail.
#include "FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<std::size_t> failFrom{std::numeric_limits<std::size_t>::max()};

void* Allocate(std::size_t bytes)
{
    if (bytes >= failFrom.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    void* block = std::malloc(bytes > 0 ? bytes : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

} // namespace

void* operator new(std::size_t bytes)
{
    return Allocate(bytes);
}

void* operator new[](std::size_t bytes)
{
    return Allocate(bytes);
}

// The nothrow forms too, so that every block our delete frees came from our new (Qt allocates
// with them, and a sanitizer checks that the two sides match).
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace quillon::view::testing_support {

TFailingAllocations::TFailingAllocations(std::size_t bytes)
{
    failFrom = bytes;
}

TFailingAllocations::~TFailingAllocations()
{
    failFrom = std::numeric_limits<std::size_t>::max();
}

} // namespace quillon::view::testing_support
