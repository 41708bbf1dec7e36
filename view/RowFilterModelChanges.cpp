// How each change of the table reaches the shown rows. Without a filter every notification
// passes on as it is. Under one, rows taken out or put in become the removal or insertion of
// exactly the shown ones among them; a move, a sort or a new header row filters again as one
// layout change; only a new table is a reset. A shown-row list that can no longer be held (the
// memory has run out) turns the filter off rather than leave the grid half told, and so does a
// read that fails (another program changed the file of a table on disk): the table's change
// goes on and completes as its step, never stopped by an exception from here.
#include <algorithm>
#include <new>

#include "csv/ListRoom.h"
#include "view/RowFilterModel.h"

namespace quillon::view {

TRowFilterModel::TRowFilterModel(grid::TGridTable& table, QObject* parent) : QAbstractTableModel(parent), m_table(table)
{
    WatchTable();
}

void TRowFilterModel::WatchTable()
{
    connect(&m_table, &grid::TGridTable::ShapeChanging, this, &TRowFilterModel::ShapeChanging);
    connect(&m_table, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&m_table, &QAbstractItemModel::modelReset, this, [this] {
        const bool kept = FilterAgainQuietly();
        endResetModel();
        if (!kept)
            emit FilterDropped();
    });
    connect(&m_table, &QAbstractItemModel::dataChanged, this, &TRowFilterModel::CellsChanged);
    connect(&m_table, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal || !IsFiltered()) {
                    emit headerDataChanged(orientation, first, last);
                    return;
                }
                const auto [begin, end] = ShownSpan(first, last);
                if (begin < end)
                    emit headerDataChanged(orientation, begin, end - 1);
            });
    connect(&m_table, &grid::TGridTable::RowsReordered, this, &TRowFilterModel::Refilter);
    connect(&m_table, &grid::TGridTable::FixedRowsChanged, this, &TRowFilterModel::Refilter);
    WatchRows();
    WatchColumns();
}

void TRowFilterModel::WatchRows()
{
    connect(&m_table, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsRemoving(first, last); });
    connect(&m_table, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsRemoved(first, last); });
    connect(&m_table, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex&, int first, int last) {
        if (IsFiltered())
            RowsInserting(first);
        else
            beginInsertRows({}, first, last);
    });
    connect(&m_table, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        if (IsFiltered())
            RowsInserted(first, last);
        else
            endInsertRows();
    });
    connect(&m_table, &QAbstractItemModel::rowsAboutToBeMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                // A move can carry shown rows past hidden ones or bring another row to the top,
                // which no single move of shown rows expresses. Both halves must take the same
                // branch, or a begin would lack its end.
                if (IsFiltered())
                    LayoutChanging(QAbstractItemModel::VerticalSortHint);
                else
                    beginMoveRows({}, first, last, {}, to);
            });
    connect(&m_table, &QAbstractItemModel::rowsMoved, this, [this] {
        if (IsFiltered())
            LayoutChanged(QAbstractItemModel::VerticalSortHint);
        else
            endMoveRows();
    });
    connect(&m_table, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                LayoutChanging(hint);
            });
    connect(&m_table, &QAbstractItemModel::layoutChanged, this,
            [this](const QList<QPersistentModelIndex>&, QAbstractItemModel::LayoutChangeHint hint) {
                LayoutChanged(hint);
            });
}

void TRowFilterModel::WatchColumns()
{
    // Columns are the table's own: they pass on as they are.
    connect(&m_table, &QAbstractItemModel::columnsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertColumns({}, first, last); });
    connect(&m_table, &QAbstractItemModel::columnsInserted, this, [this] { endInsertColumns(); });
    connect(&m_table, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveColumns({}, first, last); });
    connect(&m_table, &QAbstractItemModel::columnsRemoved, this, [this] { endRemoveColumns(); });
    connect(&m_table, &QAbstractItemModel::columnsAboutToBeMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                beginMoveColumns({}, first, last, {}, to);
            });
    connect(&m_table, &QAbstractItemModel::columnsMoved, this, [this] { endMoveColumns(); });
}

void TRowFilterModel::RowsRemoving(int first, int last)
{
    if (!IsFiltered()) {
        beginRemoveRows({}, first, last);
        return;
    }
    // The span is kept for RowsRemoved, which must erase exactly the rows announced here. When it
    // is empty the view is told nothing, since only hidden rows go.
    m_removing = ShownSpan(first, last);
    if (m_removing.first < m_removing.second)
        beginRemoveRows({}, m_removing.first, m_removing.second - 1);
}

void TRowFilterModel::RowsRemoved(int first, int last)
{
    if (!IsFiltered()) {
        endRemoveRows();
        return;
    }
    // With 0, 4, 9, 12 shown and rows 3 to 5 removed, count is 3 and the span {1, 2}: 4 is erased,
    // 9 and 12 become 6 and 9. The renumbering is needed even when no shown row went, and comes
    // before endRemoveRows so that the view reads the right rows.
    const int count = last - first + 1;
    const auto [begin, end] = m_removing;
    const auto kept = m_shown.erase(m_shown.begin() + begin, m_shown.begin() + end);
    std::for_each(kept, m_shown.end(), [count](int& row) { row -= count; });
    if (begin < end)
        endRemoveRows();
    // Only after endRemoveRows, because this may open an insertion of its own, or a reset.
    KeepFirstRowShown();
}

void TRowFilterModel::RowsInserting(int first)
{
    // Asked before the insertion, while rowCount() still tells whether there was a first row to
    // push down. RowsInserted reads the answer.
    m_firstPushedAside = first == 0 && m_table.FixedRows() == 0 && m_table.rowCount() > 0;
}

void TRowFilterModel::RowsInserted(int first, int last)
{
    const int count = last - first + 1;
    const auto after = std::lower_bound(m_shown.begin(), m_shown.end(), first);
    const auto position = after - m_shown.begin();
    std::for_each(after, m_shown.end(), [count](int& row) { row += count; });
    const grid::TRowFilterMatcher matcher(*m_filter, m_table.ColCount());
    std::vector<int> put;
    bool hideFormerFirst = false;
    try {
        for (int row = first; row <= last; ++row) {
            if (IsFirstRow(row) || Passes(matcher, row))
                put.push_back(row);
        }
        GrowShown(put.size());
        // The row that was first was shown for that alone; below the new ones it has to pass.
        hideFormerFirst = m_firstPushedAside && !Passes(matcher, last + 1);
    } catch (const std::bad_alloc&) {
        ShowAllRows();
        return;
    } catch (const std::exception& error) {
        m_table.ReportReadFailure(error);
        ShowAllRows();
        return;
    }
    if (!put.empty()) {
        beginInsertRows({}, static_cast<int>(position), static_cast<int>(position) + static_cast<int>(put.size()) - 1);
        m_shown.insert(m_shown.begin() + position, put.begin(), put.end());
        endInsertRows();
    }
    if (hideFormerFirst)
        HideRow(last + 1);
}

void TRowFilterModel::LayoutChanging(QAbstractItemModel::LayoutChangeHint hint)
{
    // Emitted before the indices are collected, so that those a view makes persistent in answer to
    // it are carried along too.
    emit layoutAboutToBeChanged({}, hint);
    // The table moves its own indices along with the rows: through them, each of ours finds
    // where its row went.
    m_layoutFrom = persistentIndexList();
    m_layoutSource.clear();
    m_layoutSource.reserve(m_layoutFrom.size());
    for (const QModelIndex& index : m_layoutFrom)
        m_layoutSource.append(QPersistentModelIndex(SourceIndex(index)));
}

void TRowFilterModel::LayoutChanged(QAbstractItemModel::LayoutChangeHint hint)
{
    const bool kept = FilterAgainQuietly();
    QModelIndexList to;
    to.reserve(m_layoutSource.size());
    for (const QPersistentModelIndex& source : m_layoutSource)
        to.append(source.isValid() ? index(RowNear(source.row()), source.column()) : QModelIndex());
    changePersistentIndexList(m_layoutFrom, to);
    m_layoutFrom.clear();
    m_layoutSource.clear();
    emit layoutChanged({}, hint);
    if (!kept)
        emit FilterDropped();
}

void TRowFilterModel::Refilter()
{
    if (!IsFiltered())
        return;
    std::optional<grid::TPassingRows> shown = RowsShownNowIfHeld();
    if (!shown) {
        ShowAllRows();
        return;
    }
    if (shown->Rows == m_shown) {
        m_cellsGivenUp = shown->CellsGivenUp;
        return;
    }
    emit ShapeChanging();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The rows stand where they stood: each index stays on its table row, or goes to the
    // next one shown when its own is hidden now.
    const QModelIndexList from = persistentIndexList();
    std::vector<int> sourceRows;
    sourceRows.reserve(static_cast<std::size_t>(from.size()));
    for (const QModelIndex& index : from)
        sourceRows.push_back(SourceRowOf(index.row()));
    Keep(std::move(*shown));
    QModelIndexList to;
    to.reserve(from.size());
    for (qsizetype i = 0; i < from.size(); ++i)
        to.append(index(RowNear(sourceRows[static_cast<std::size_t>(i)]), from[i].column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TRowFilterModel::CellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    if (!IsFiltered()) {
        // The indices given belong to the table's model, so this model makes its own for the same
        // cells.
        emit dataChanged(index(topLeft.row(), topLeft.column()), index(bottomRight.row(), bottomRight.column()), roles);
        return;
    }
    // An edited row stays shown, whether it passes now or not, until the rows are filtered again.
    const auto [begin, end] = ShownSpan(topLeft.row(), bottomRight.row());
    if (begin < end)
        emit dataChanged(index(begin, topLeft.column()), index(end - 1, bottomRight.column()), roles);
}

void TRowFilterModel::GrowShown(std::size_t more)
{
    csv::MakeRoom(m_shown, more);
}

// The caller picks a position that keeps m_shown ascending, and must have no other change open,
// since this may end in a reset.
void TRowFilterModel::ShowRow(int position, int sourceRow)
{
    try {
        GrowShown(1);
    } catch (const std::bad_alloc&) {
        ShowAllRows();
        return;
    }
    beginInsertRows({}, position, position);
    m_shown.insert(m_shown.begin() + position, sourceRow);
    endInsertRows();
}

void TRowFilterModel::ShowAllRows()
{
    emit ShapeChanging();
    beginResetModel();
    DropFilter();
    endResetModel();
    emit FilterDropped();
}

// The row stays in the table, so the numbers after it are not shifted, unlike in RowsRemoved. A
// row that is already hidden is left alone.
void TRowFilterModel::HideRow(int sourceRow)
{
    const auto [begin, end] = ShownSpan(sourceRow, sourceRow);
    if (begin == end)
        return;
    beginRemoveRows({}, begin, begin);
    m_shown.erase(m_shown.begin() + begin);
    endRemoveRows();
}

void TRowFilterModel::KeepFirstRowShown()
{
    // Row 0 can only stand at the front of the ascending list, so looking there is enough to avoid
    // showing it twice.
    if (m_table.RowCount() > 0 && IsFirstRow(0) && (m_shown.empty() || m_shown.front() != 0))
        ShowRow(0, 0);
}

} // namespace quillon::view
