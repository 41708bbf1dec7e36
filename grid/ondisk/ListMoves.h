#pragma once

#include <algorithm>
#include <cstddef>

namespace quillon::grid {

// Moves list[first .. first + count - 1] so that its first item lands at `to`, the items between
// shifting over to make room.
template <typename List>
void Rotate(List& list, std::size_t first, std::size_t count, std::size_t to)
{
    const auto begin = list.begin();
    const auto at = [&](std::size_t i) { return begin + static_cast<std::ptrdiff_t>(i); };
    if (to < first)
        std::rotate(at(to), at(first), at(first + count));
    else
        std::rotate(at(first), at(first + count), at(to + count));
}

} // namespace quillon::grid
