// The row filter: which rows below the header the model shows.
#include <algorithm>

#include "grid/model/GridTable.h"

namespace quillon::grid {

// An equal filter returns before any signal or reset, so the view is left alone. Otherwise
// ShapeChangeBegins flushes pending cell changes before the filter, and with it the model's row
// numbers, changes.
void TGridTable::SetRowFilter(std::optional<TRowFilter> filter)
{
    if (filter == m_filter)
        return;
    ShapeChangeBegins();
    ResetAndRefilter([&] { m_filter = std::move(filter); });
}

// Rebuilds m_shown, the ascending list of table rows that pass; the binary searches in the other
// methods rely on that order. Without a filter the list stays empty and is not consulted.
void TGridTable::Refilter()
{
    m_shown.clear();
    if (m_filter) {
        // Row 0 needs no test: it is either the header or, without one, put in by
        // KeepFirstRowShown.
        m_shown = RowsPassing(m_content.Rows, 1, *m_filter, ColCount());
        KeepFirstRowShown();
        m_shown.shrink_to_fit();
    }
}

int TGridTable::ShownRowCount() const
{
    return IsFiltered() ? static_cast<int>(m_shown.size()) : RowCount() - FixedRows();
}

int TGridTable::PassingRowCount() const
{
    if (!IsFiltered())
        return std::max(RowCount() - 1, 0);
    // Row 0 in the list means there is no header and the row is shown whether or not it passes, so
    // it is not counted.
    const bool firstShown = !m_shown.empty() && m_shown.front() == 0;
    return static_cast<int>(m_shown.size()) - (firstShown ? 1 : 0);
}

int TGridTable::TableRowOf(int modelRow) const
{
    if (!IsFiltered())
        return modelRow + FixedRows();
    // A model row outside the list maps to RowCount(), one past the last table row.
    return modelRow >= 0 && modelRow < static_cast<int>(m_shown.size()) ? m_shown[static_cast<std::size_t>(modelRow)]
                                                                         : RowCount();
}

int TGridTable::ModelRowOf(int tableRow) const
{
    if (!IsFiltered())
        return tableRow - FixedRows();
    // A hidden row gets the place of the next shown row: with 1, 4 and 6 shown, row 5 gives 2.
    return static_cast<int>(std::lower_bound(m_shown.begin(), m_shown.end(), tableRow) - m_shown.begin());
}

bool TGridTable::IsRowShown(int tableRow) const
{
    // Header rows never stand in m_shown, so they are answered by the table's bounds alone.
    if (tableRow < FixedRows() || !IsFiltered())
        return tableRow >= 0 && tableRow < RowCount();
    return std::binary_search(m_shown.begin(), m_shown.end(), tableRow);
}

std::vector<int> TGridTable::ShownRowsIn(int first, int last) const
{
    std::vector<int> rows;
    first = std::max(first, 0);
    last = std::min(last, RowCount() - 1);
    for (int row = first; row <= last && row < FixedRows(); ++row)
        rows.push_back(row);
    if (!IsFiltered()) {
        for (int row = std::max(first, FixedRows()); row <= last; ++row)
            rows.push_back(row);
        return rows;
    }
    const auto begin = std::lower_bound(m_shown.begin(), m_shown.end(), first);
    const auto end = std::upper_bound(begin, m_shown.end(), last);
    rows.insert(rows.end(), begin, end);
    return rows;
}

std::vector<TLineSpan> TGridTable::ShownRunsIn(int first, int last) const
{
    std::vector<TLineSpan> runs;
    for (const int row : ShownRowsIn(first, last)) {
        // A row that directly follows the last run extends it: rows 2, 3, 4, 7 become {2, 3} and
        // {7, 1}.
        if (!runs.empty() && runs.back().First + runs.back().Count == row)
            ++runs.back().Count;
        else
            runs.push_back({row, 1});
    }
    return runs;
}

// Expects the rows to be gone from the table already, since KeepFirstRowShown looks at the new
// RowCount(). Taking 2 rows from row 3 turns 1, 3, 5, 8 into 1, 3, 6.
void TGridTable::ShownRowsTaken(int first, int count)
{
    const auto begin = std::lower_bound(m_shown.begin(), m_shown.end(), first);
    const auto end = std::lower_bound(begin, m_shown.end(), first + count);
    const auto kept = m_shown.erase(begin, end);
    std::for_each(kept, m_shown.end(), [count](int& row) { row -= count; });
    KeepFirstRowShown();
}

// Needs a set filter and the new rows already in m_content. Later entries move down first, which
// leaves a gap for the new ones: 3 rows put at 2 turn 1, 2, 5 into 1, 5, 8, and those of rows 2 to
// 4 that pass go in before 5.
void TGridTable::ShownRowsPut(int index, int count)
{
    const auto after = std::lower_bound(m_shown.begin(), m_shown.end(), index);
    std::for_each(after, m_shown.end(), [count](int& row) { row += count; });
    const TRowFilterMatcher matcher(*m_filter, ColCount());
    std::vector<int> put;
    for (int row = std::max(index, FixedRows()); row < index + count; ++row) {
        if (matcher.Passes(m_content.Rows[static_cast<std::size_t>(row)]))
            put.push_back(row);
    }
    m_shown.insert(std::lower_bound(m_shown.begin(), m_shown.end(), index), put.begin(), put.end());
    // The row that was first was shown for that alone; below the new ones it has to pass.
    if (FixedRows() == 0 && index == 0 && count < RowCount() &&
        !matcher.Passes(m_content.Rows[static_cast<std::size_t>(count)])) {
        const auto old = std::lower_bound(m_shown.begin(), m_shown.end(), count);
        if (old != m_shown.end() && *old == count)
            m_shown.erase(old);
    }
    KeepFirstRowShown();
}

void TGridTable::KeepFirstRowShown()
{
    // Drops entries that now belong to the header, such as row 0 once it becomes fixed.
    m_shown.erase(m_shown.begin(), std::lower_bound(m_shown.begin(), m_shown.end(), FixedRows()));
    if (FixedRows() == 0 && RowCount() > 0 && (m_shown.empty() || m_shown.front() != 0))
        m_shown.insert(m_shown.begin(), 0);
}

} // namespace quillon::grid
