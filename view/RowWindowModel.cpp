/*
 * Presents a run of consecutive rows of the filter model, m_count of them from m_top, as a model
 * of its own, while columns pass through one to one. A row change there, or a new top, goes
 * through ContentChanging and ContentChanged as a layout change that leaves the row count alone;
 * FitCount then adds or drops rows at the end. A reset there is a reset here. Reads and edits are
 * translated to the filter model's row and answered by it, so no cell is held here.
 */
#include "view/RowWindowModel.h"

#include <algorithm>

#include "view/RowFilterModel.h"

namespace quillon::view {

TRowWindowModel::TRowWindowModel(TRowFilterModel& rows, QObject* parent) : QAbstractTableModel(parent), m_rows(rows)
{
    WatchRows();
    WatchColumns();
}

// Insertions, removals and moves are not forwarded as such: rows put in above the window shift
// what it shows, yet its count may stay the same.
void TRowWindowModel::WatchRows()
{
    const auto changing = [this] { ContentChanging(); };
    const auto changed = [this] {
        // m_top is brought into range before ContentChanged, which subtracts it. FitCount comes
        // last because its row announcements must not fall inside the layout change.
        m_top = std::clamp(m_top, 0, std::max(m_rows.rowCount() - 1, 0));
        ContentChanged();
        FitCount();
    };
    connect(&m_rows, &QAbstractItemModel::rowsAboutToBeInserted, this, changing);
    connect(&m_rows, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&m_rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing);
    connect(&m_rows, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&m_rows, &QAbstractItemModel::rowsAboutToBeMoved, this, changing);
    connect(&m_rows, &QAbstractItemModel::rowsMoved, this, changed);
    connect(&m_rows, &QAbstractItemModel::layoutAboutToBeChanged, this, changing);
    connect(&m_rows, &QAbstractItemModel::layoutChanged, this, changed);
    connect(&m_rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&m_rows, &QAbstractItemModel::modelReset, this, [this] {
        // Inside the reset the count can be set directly, with no insertion or removal announced.
        m_top = 0;
        m_count = CountFor(0);
        endResetModel();
    });
    connect(&m_rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                // Cuts the change to the window: with m_top 50 and m_count 20, rows 45 to 55
                // become 0 to 5, while rows 10 to 20 give 0 to -30 and are dropped.
                const int first = std::max(topLeft.row(), m_top) - m_top;
                const int last = std::min(bottomRight.row(), m_top + m_count - 1) - m_top;
                if (first <= last)
                    emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
            });
    connect(&m_rows, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal) {
                    emit headerDataChanged(orientation, first, last);
                    return;
                }
                first = std::max(first, m_top) - m_top;
                last = std::min(last, m_top + m_count - 1) - m_top;
                if (first <= last)
                    emit headerDataChanged(orientation, first, last);
            });
}

void TRowWindowModel::WatchColumns()
{
    connect(&m_rows, &QAbstractItemModel::columnsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertColumns({}, first, last); });
    connect(&m_rows, &QAbstractItemModel::columnsInserted, this, [this] { endInsertColumns(); });
    connect(&m_rows, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveColumns({}, first, last); });
    connect(&m_rows, &QAbstractItemModel::columnsRemoved, this, [this] { endRemoveColumns(); });
    connect(&m_rows, &QAbstractItemModel::columnsAboutToBeMoved, this,
            [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                beginMoveColumns({}, first, last, {}, to);
            });
    connect(&m_rows, &QAbstractItemModel::columnsMoved, this, [this] { endMoveColumns(); });
}

void TRowWindowModel::SetWindow(int top, int size)
{
    // A negative size would put the upper bound of the clamp in CountFor below its lower one,
    // which is undefined.
    size = std::max(size, 0);
    top = std::clamp(top, 0, std::max(m_rows.rowCount() - 1, 0));
    if (top != m_top) {
        // The indices have to be tied to their rows while the old m_top still holds.
        ContentChanging();
        m_top = top;
        ContentChanged();
    }
    m_size = size;
    FitCount();
}

void TRowWindowModel::ContentChanging()
{
    // Changes may nest: the outermost one announces and collects the indices, and its end maps
    // them.
    if (m_changing++ > 0)
        return;
    emit layoutAboutToBeChanged();
    m_carriedFrom = persistentIndexList();
    m_carried.clear();
    m_carried.reserve(m_carriedFrom.size());
    // Persistent indices of the filter model follow their rows through the change. It gathers its
    // own after announcing a layout change, so those made here are carried along.
    for (const QModelIndex& index : std::as_const(m_carriedFrom))
        m_carried.push_back(QPersistentModelIndex(m_rows.index(ShownRowOf(index.row()), index.column())));
}

void TRowWindowModel::ContentChanged()
{
    if (m_changing == 0 || --m_changing > 0)
        return;
    QModelIndexList to;
    to.reserve(m_carried.size());
    for (const QPersistentModelIndex& shown : std::as_const(m_carried)) {
        // With m_top 10, window row 2 is shown row 12; three rows put in above make it 15, so
        // window row 5. An index whose row is gone or outside the window becomes invalid.
        const int row = shown.isValid() ? shown.row() - m_top : -1;
        to.push_back(row >= 0 && row < m_count ? index(row, shown.column()) : QModelIndex());
    }
    changePersistentIndexList(m_carriedFrom, to);
    m_carriedFrom.clear();
    m_carried.clear();
    emit layoutChanged();
}

int TRowWindowModel::CountFor(int top) const
{
    // With 100 rows and m_size 20, top 90 gives 10; FitCount then removes window rows 10 to 19 if
    // 20 were there.
    return std::clamp(m_rows.rowCount() - top, 0, m_size);
}

void TRowWindowModel::FitCount()
{
    const int count = CountFor(m_top);
    if (count > m_count) {
        beginInsertRows({}, m_count, count - 1);
        m_count = count;
        endInsertRows();
    } else if (count < m_count) {
        beginRemoveRows({}, count, m_count - 1);
        m_count = count;
        endRemoveRows();
    }
}

int TRowWindowModel::WindowRowOf(int shownRow) const
{
    const int row = shownRow - m_top;
    return row >= 0 && row < m_count ? row : -1;
}

QModelIndex TRowWindowModel::ShownIndex(const QModelIndex& windowIndex) const
{
    return windowIndex.isValid() ? m_rows.index(ShownRowOf(windowIndex.row()), windowIndex.column()) : QModelIndex();
}

QModelIndex TRowWindowModel::WindowIndex(const QModelIndex& shownIndex) const
{
    const int row = shownIndex.isValid() ? WindowRowOf(shownIndex.row()) : -1;
    return row >= 0 ? index(row, shownIndex.column()) : QModelIndex();
}

int TRowWindowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int TRowWindowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.columnCount();
}

QVariant TRowWindowModel::data(const QModelIndex& index, int role) const
{
    return m_rows.data(ShownIndex(index), role);
}

bool TRowWindowModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    return m_rows.setData(ShownIndex(index), value, role);
}

QVariant TRowWindowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal)
        return m_rows.headerData(section, orientation, role);
    return section >= 0 && section < m_count ? m_rows.headerData(ShownRowOf(section), orientation, role) : QVariant();
}

Qt::ItemFlags TRowWindowModel::flags(const QModelIndex& index) const
{
    return m_rows.flags(ShownIndex(index));
}

} // namespace quillon::view
