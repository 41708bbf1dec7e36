#pragma once

#include <cstddef>
#include <vector>

namespace quillon::csv {

// The large blocks of a table (row chunks, the row list, a sort's entries) ask the system for
// huge pages where it gives them on request: a block of hundreds of megabytes then costs a few
// hundred page faults instead of tens of thousands, and a walk through it misses the address
// cache far less. The rest of the program's memory stays as the allocator makes it.
namespace HugePages {

inline constexpr std::size_t PageSize = std::size_t(2) << 20;

// Under AddressSanitizer blocks come from the allocator, whose bounds it checks: it does not
// see inside mappings of our own.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool OwnMappings = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool OwnMappings = false;
#else
inline constexpr bool OwnMappings = true;
#endif
#else
inline constexpr bool OwnMappings = true;
#endif

// `size` bytes (a multiple of PageSize) of fresh memory aligned to PageSize, on huge pages
// where the system gives them. Throws std::bad_alloc.
[[nodiscard]] char* Map(std::size_t size);
// Gives back memory that Map returned, `size` as given to Map.
void Unmap(void* block, std::size_t size) noexcept;

// Asks for huge pages for the whole huge pages inside [begin, begin + size) of memory not yet
// touched, such as a list malloc has just given.
void Advise(void* begin, std::size_t size) noexcept;

// Makes room for `count` elements in `list`, asking for huge pages for the room past its
// elements: a new block from malloc, which nothing has touched yet.
template <typename T>
void Reserve(std::vector<T>& list, std::size_t count)
{
    const std::size_t used = list.size();
    list.reserve(count);
    Advise(list.data() + used, (list.capacity() - used) * sizeof(T));
}

// `size` bytes: a block of PageSize or more is mapped on its own by Map (given OwnMappings),
// a smaller one comes from operator new. Release gives it back to the system or to operator
// delete.
[[nodiscard]] void* Allocate(std::size_t size);
void Release(void* block, std::size_t size) noexcept;

} // namespace HugePages

} // namespace quillon::csv
