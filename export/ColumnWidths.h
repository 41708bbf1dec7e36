#pragma once

#include <cstddef>
#include <vector>

namespace quillon::exports {

// The width, in screen pixels, of column `col` as the grid gave it; a column the list does
// not reach has the grid's default width.
[[nodiscard]] inline int ColumnWidth(const std::vector<int>& widths, std::size_t col)
{
    constexpr int DefaultColumnWidth = 100;
    return col < widths.size() ? widths[col] : DefaultColumnWidth;
}

} // namespace quillon::exports
