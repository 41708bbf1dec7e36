/*
 * Hands out a range's rows in rising order, from a plain counter when nothing is filtered and
 * otherwise from blocks of shown rows fetched when the last one is used up.
 */
#include "grid/profile/CellWalk.h"

namespace quillon::grid {

TCellWalk::TCellWalk(const IReadOnlyTable& table, const IShownRows& shown, TCellRange range)
    : m_table(table), m_shown(shown), m_range(range), m_next(range.Top)
{
}

int TCellWalk::NextRow()
{
    if (!m_shown.IsFiltered())
        return m_next <= m_range.Bottom ? m_next++ : -1;
    // A block may have no shown row, so the search goes on to the next.
    while (m_blockAt == m_block.size()) {
        if (m_next > m_range.Bottom)
            return -1;
        // Comparing the distance left keeps m_next + BlockRows from overflowing near the greatest
        // int.
        const int last = m_range.Bottom - m_next < BlockRows ? m_range.Bottom : m_next + BlockRows - 1;
        m_block = m_shown.ShownRowsIn(m_next, last);
        m_blockAt = 0;
        m_next = last + 1;
    }
    return m_block[m_blockAt++];
}

std::uint64_t TCellWalk::RowsPassed() const
{
    const int upTo = m_blockAt < m_block.size() ? m_block[m_blockAt] : m_next;
    return static_cast<std::uint64_t>(upTo - m_range.Top);
}

std::uint64_t TCellWalk::RowsInRange() const
{
    return m_range.Bottom < m_range.Top ? 0 : static_cast<std::uint64_t>(m_range.Bottom - m_range.Top) + 1;
}

} // namespace quillon::grid
