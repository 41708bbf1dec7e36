#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "grid/model/CellRange.h"
#include "grid/model/ReadOnlyTable.h"
#include "grid/search/ShownRows.h"

namespace quillon::grid {

// A walk through the shown cells of a rectangle, row by row, a step at a time, so that a pass
// over a hundred million rows can share the thread with the window: each step reads some
// rows and returns. Under a row filter only the shown rows count; they are asked for a block
// at a time, so the walk holds no list of all of them. The table and the shown rows must not
// change between steps; whoever drives the walk starts a new one when they do.
class TCellWalk {
public:
    TCellWalk(const IReadOnlyTable& table, const IShownRows& shown, TCellRange range);

    // Gives `visit(column, text)` (column counted from the range's left edge) the cells of
    // about `cells` cells' worth of rows (at least one row); true once every row is done.
    template <typename Visit>
    bool Step(std::uint64_t cells, Visit visit)
    {
        const int width = m_range.Right - m_range.Left + 1;
        std::uint64_t rows = std::max<std::uint64_t>(1, cells / static_cast<std::uint64_t>(width));
        while (rows > 0 && !Done()) {
            const int row = NextRow();
            if (row < 0)
                break;
            for (int col = m_range.Left; col <= m_range.Right; ++col)
                visit(col - m_range.Left, m_table.Cells(col, row));
            --rows;
        }
        return Done();
    }

    [[nodiscard]] bool Done() const { return m_next > m_range.Bottom && m_block.size() == m_blockAt; }
    // How far the walk is, as rows of the range passed over (shown or not) and all of them.
    [[nodiscard]] std::uint64_t RowsPassed() const;
    [[nodiscard]] std::uint64_t RowsInRange() const;

private:
    // The next shown row, -1 when none is left.
    int NextRow();

    // Shown rows are asked for this many table rows at a time.
    static constexpr int BlockRows = 65536;

    const IReadOnlyTable& m_table;
    const IShownRows& m_shown;
    TCellRange m_range;
    int m_next;                 // the first table row not yet asked about
    std::vector<int> m_block;   // shown rows of the last block asked about (filtered only)
    std::size_t m_blockAt = 0;  // of them, the next to visit
};

} // namespace quillon::grid
