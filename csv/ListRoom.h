#pragma once

#include <algorithm>
#include <cstddef>

namespace quillon::csv {

// Grows `list` geometrically (by half at least) so that it holds `more` more items, at least
// `atLeast` in all, before they are put in: the insert itself cannot fail then, and repeated
// inserts stay cheap.
template <typename List>
void MakeRoom(List& list, std::size_t more, std::size_t atLeast = 0)
{
    const std::size_t needed = list.size() + more;
    if (needed > list.capacity())
        list.reserve(std::max({needed, atLeast, list.capacity() + list.capacity() / 2}));
}

} // namespace quillon::csv
