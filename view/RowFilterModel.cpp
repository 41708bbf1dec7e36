// The shown rows: which they are, how they map to the table's rows, and the model the grid
// reads through them. How each change of the table reaches them is in RowFilterModelChanges.cpp.
#include "view/RowFilterModel.h"

#include <algorithm>
#include <new>

#include "io/Cancelled.h"

namespace quillon::view {

void TRowFilterModel::SetRowFilter(std::optional<grid::TRowFilter> filter, io::IProgress& progress)
{
    if (filter == m_filter)
        return;
    // Worked out before anything changes: if this throws, on a cancel for one, the old filter and
    // its rows stay in force and no reset has begun.
    grid::TPassingRows shown = filter ? RowsShownNow(*filter, progress) : grid::TPassingRows();
    emit ShapeChanging();
    beginResetModel();
    m_filter = std::move(filter);
    Keep(std::move(shown));
    endResetModel();
}

void TRowFilterModel::SetRefilterProgress(std::function<std::unique_ptr<io::IProgress>()> start)
{
    m_refilterProgress = std::move(start);
}

// A source row counts from below the fixed rows: with one fixed row, table row 5 is source row 4.
// Only without a fixed row can the table's row 0 be a source row.
bool TRowFilterModel::IsFirstRow(int sourceRow) const
{
    return sourceRow == 0 && m_table.FixedRows() == 0;
}

bool TRowFilterModel::Passes(const grid::TRowFilterMatcher& matcher, int sourceRow) const
{
    return matcher.Passes(m_table.Rows()[static_cast<std::size_t>(sourceRow + m_table.FixedRows())]);
}

grid::TPassingRows TRowFilterModel::RowsShownNow(const grid::TRowFilter& filter, io::IProgress& progress) const
{
    const int fixed = m_table.FixedRows();
    // The search starts at table row 1, as row 0 is shown whatever the filter says. If rows 3 and
    // 7 pass, the result is 2 and 6 with one fixed row, and 0, 3 and 7 with none. It must stay
    // ascending, since the lookups below are binary searches.
    grid::TPassingRows shown = grid::RowsPassing(m_table.Rows(), 1, filter, m_table.ColCount(), progress);
    for (int& row : shown.Rows)
        row -= fixed;
    if (fixed == 0 && m_table.RowCount() > 0)
        shown.Rows.insert(shown.Rows.begin(), 0);
    shown.Rows.shrink_to_fit();
    return shown;
}

void TRowFilterModel::Keep(grid::TPassingRows&& shown)
{
    m_shown = std::move(shown.Rows);
    m_cellsGivenUp = shown.CellsGivenUp;
}

// Needs a filter to be set. Running out of memory, a cancel or a read failure all give none, so a
// change of the table is not stopped by its filter.
std::optional<grid::TPassingRows> TRowFilterModel::RowsShownNowIfHeld() const
{
    try {
        const std::unique_ptr<io::IProgress> progress = m_refilterProgress ? m_refilterProgress() : nullptr;
        return RowsShownNow(*m_filter, progress ? *progress : io::NoProgress());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const io::ECancelled&) {
        return std::nullopt;
    } catch (const std::exception& error) {
        // The table's file changed under it: its change goes on, with every row shown.
        m_table.ReportReadFailure(error);
        return std::nullopt;
    }
}

// Returns false when the filter had to be dropped and every row is shown again. It emits no
// signal, so announcing the new rows is the caller's part.
bool TRowFilterModel::FilterAgainQuietly()
{
    if (!IsFiltered())
        return true;
    auto shown = RowsShownNowIfHeld();
    if (!shown) {
        DropFilter();
        return false;
    }
    Keep(std::move(*shown));
    return true;
}

void TRowFilterModel::DropFilter()
{
    m_filter.reset();
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<int>().swap(m_shown);
    m_cellsGivenUp = 0;
}

int TRowFilterModel::SourceRowOf(int row) const
{
    // Not range-checked when filtered: the row must be below ShownRowCount.
    return IsFiltered() ? m_shown[static_cast<std::size_t>(row)] : row;
}

QModelIndex TRowFilterModel::SourceIndex(const QModelIndex& index) const
{
    return index.isValid() ? m_table.index(SourceRowOf(index.row()), index.column()) : QModelIndex();
}

int TRowFilterModel::RowNear(int sourceRow) const
{
    if (!IsFiltered())
        return sourceRow;
    // Finds the first shown row at or after the given one, else the last. With rows 2, 5 and 9
    // shown, 3 gives 1 and 12 gives 2; with none shown the result is -1.
    const auto near = std::lower_bound(m_shown.begin(), m_shown.end(), sourceRow);
    return static_cast<int>(std::min(near - m_shown.begin(), static_cast<std::ptrdiff_t>(m_shown.size()) - 1));
}

// Gives positions in m_shown, the end exclusive: with 2, 5 and 9 shown, rows 3 to 9 give {1, 3}.
// It has meaning only while a filter is set.
std::pair<int, int> TRowFilterModel::ShownSpan(int first, int last) const
{
    const auto begin = std::lower_bound(m_shown.begin(), m_shown.end(), first);
    const auto end = std::upper_bound(begin, m_shown.end(), last);
    return {static_cast<int>(begin - m_shown.begin()), static_cast<int>(end - m_shown.begin())};
}

int TRowFilterModel::ShownRowCount() const
{
    return IsFiltered() ? static_cast<int>(m_shown.size()) : m_table.RowCount() - m_table.FixedRows();
}

int TRowFilterModel::PassingRowCount() const
{
    if (!IsFiltered())
        return std::max(m_table.RowCount() - 1, 0);
    // The table's row 0 is shown without being tested, so it is not counted: 0, 3 and 7 shown with
    // no fixed row makes two passing rows.
    const bool firstShown = !m_shown.empty() && IsFirstRow(m_shown.front());
    return static_cast<int>(m_shown.size()) - (firstShown ? 1 : 0);
}

int TRowFilterModel::TableRowOf(int modelRow) const
{
    if (!IsFiltered())
        return modelRow + m_table.FixedRows();
    // A position outside the shown rows gives the row count, one past the table's last row. The
    // unfiltered branch above does no such check.
    return modelRow >= 0 && modelRow < static_cast<int>(m_shown.size()) ? SourceRowOf(modelRow) + m_table.FixedRows()
                                                                         : m_table.RowCount();
}

// A hidden row gives the position of the next shown one, which may be one past the end. With one
// fixed row and source rows 2 and 6 shown, table rows 5 and 7 both give 1, so ask IsRowShown when
// the difference matters.
int TRowFilterModel::ModelRowOf(int tableRow) const
{
    const int sourceRow = tableRow - m_table.FixedRows();
    if (!IsFiltered())
        return sourceRow;
    return static_cast<int>(std::lower_bound(m_shown.begin(), m_shown.end(), sourceRow) - m_shown.begin());
}

bool TRowFilterModel::IsRowShown(int tableRow) const
{
    const int fixed = m_table.FixedRows();
    // Fixed rows are not in m_shown but count as shown; they need only lie within the table.
    if (tableRow < fixed || !IsFiltered())
        return tableRow >= 0 && tableRow < m_table.RowCount();
    return std::binary_search(m_shown.begin(), m_shown.end(), tableRow - fixed);
}

// Takes and returns table rows, both ends included and cut to the table. With one fixed row and
// source rows 2 and 6 shown, 0 to 7 gives 0, 3 and 7.
std::vector<int> TRowFilterModel::ShownRowsIn(int first, int last) const
{
    std::vector<int> rows;
    const int fixed = m_table.FixedRows();
    first = std::max(first, 0);
    last = std::min(last, m_table.RowCount() - 1);
    for (int row = first; row <= last && row < fixed; ++row)
        rows.push_back(row);
    if (!IsFiltered()) {
        for (int row = std::max(first, fixed); row <= last; ++row)
            rows.push_back(row);
        return rows;
    }
    const auto [begin, end] = ShownSpan(first - fixed, last - fixed);
    for (int i = begin; i < end; ++i)
        rows.push_back(m_shown[static_cast<std::size_t>(i)] + fixed);
    return rows;
}

std::vector<grid::TLineSpan> TRowFilterModel::ShownRunsIn(int first, int last) const
{
    std::vector<grid::TLineSpan> runs;
    for (const int row : ShownRowsIn(first, last)) {
        // Relies on ascending rows: 3, 4, 5 and 9 become a run of three from 3 and a run of one
        // from 9.
        if (!runs.empty() && runs.back().First + runs.back().Count == row)
            ++runs.back().Count;
        else
            runs.push_back({row, 1});
    }
    return runs;
}

int TRowFilterModel::rowCount(const QModelIndex& parent) const
{
    // A cell has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : ShownRowCount();
}

int TRowFilterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.ColCount();
}

QVariant TRowFilterModel::data(const QModelIndex& index, int role) const
{
    return m_table.data(SourceIndex(index), role);
}

bool TRowFilterModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    return m_table.setData(SourceIndex(index), value, role);
}

QVariant TRowFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal)
        return m_table.headerData(section, orientation, role);
    // Keeps SourceRowOf from indexing past the shown rows. Columns are not filtered, so their
    // sections went straight through above.
    if (section < 0 || section >= rowCount())
        return {};
    return m_table.headerData(SourceRowOf(section), orientation, role);
}

Qt::ItemFlags TRowFilterModel::flags(const QModelIndex& index) const
{
    return m_table.flags(SourceIndex(index));
}

} // namespace quillon::view
