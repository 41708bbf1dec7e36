/*
 * Holds the grid's table as a vector of rows and serves it to Qt views as an item model. The first
 * m_fixedRows rows are headers outside the model, so table row r is model row r - m_fixedRows.
 * Qt's begin calls must precede a change to the rows and the end calls follow it. While
 * m_lockDepth is above zero, shape changes share one open reset through Reshape and cell changes
 * only set m_dataDirty; the last UnlockRedraw settles both.
 */
#include "grid/GridTable.h"

#include <algorithm>

#include "grid/CellText.h"
#include "grid/GridMessages.h"

namespace quillon::grid {

namespace {

csv::TCSVRow EmptyRow(int width)
{
    csv::TCSVRow row;
    if (width > 0) {
        row.GrowToCell(width - 1);
        row.ShrinkToFit();
    }
    return row;
}

} // namespace

TGridTable::TGridTable(QObject* parent) : QAbstractTableModel(parent) {}

void TGridTable::CheckCell(int col, int row) const
{
    if (col < 0 || col >= m_colCount || row < 0 || row >= RowCount())
        throw EGridError(GridMessages::CellIndexOutOfRange(col, row));
}

// Serves rows and columns alike, with the matching `count` from the caller. An index equal to
// `count` fails, so the insert methods, which accept it to append, check for themselves.
void TGridTable::CheckLine(int index, int count) const
{
    if (index < 0 || index >= count)
        throw EGridError(GridMessages::GridIndexOutOfRange);
}

std::string_view TGridTable::Cells(int col, int row) const
{
    CheckCell(col, row);
    return m_rows[row].TextView(col);
}

void TGridTable::SetCells(int col, int row, std::string_view text)
{
    CheckCell(col, row);
    // Writing the text a cell already has leaves the table unmodified and sends no signal.
    if (m_rows[row].TextView(col) == text)
        return;
    m_rows[row].PutTextAt(col, text);
    Touch();
    CellsChanged(row, col, col);
}

// Header rows have no model index, so they are reported as header data. A body row is shifted:
// with 2 fixed rows, table row 5 is model row 3.
void TGridTable::CellsChanged(int row, int first, int last)
{
    if (m_lockDepth > 0)
        m_dataDirty = true;
    else if (row < m_fixedRows)
        emit headerDataChanged(Qt::Horizontal, first, last);
    else
        emit dataChanged(index(row - m_fixedRows, first), index(row - m_fixedRows, last));
}

void TGridTable::Reshape(const std::function<void()>& change)
{
    // The first shape change under a lock opens the reset and later ones run inside it. It stays
    // open, even if `change` throws, until the last UnlockRedraw.
    if (m_lockDepth > 0) {
        if (!m_resetOpen) {
            beginResetModel();
            m_resetOpen = true;
        }
        change();
        return;
    }
    beginResetModel();
    try {
        change();
    } catch (...) {
        // Views must not be left inside an open reset, so it is closed before the exception goes
        // on.
        endResetModel();
        throw;
    }
    endResetModel();
}

// Layout signals are used because a reset would drop the persistent indexes. These are collected
// before `change` and remapped in the same order, since changePersistentIndexList pairs the two
// lists by position.
void TGridTable::RemapRows(const std::function<void()>& change, const std::function<int(int)>& newRowOf)
{
    if (m_lockDepth > 0) {
        Reshape(change);
        return;
    }
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    change();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        // newRowOf works in table rows, hence the shift both ways. With 1 fixed row, moving table
        // row 2 to 0 takes model row 1 to -1: it became a header, so its index turns invalid.
        const int row = newRowOf(old.row() + m_fixedRows) - m_fixedRows;
        after.append(row >= 0 ? index(row, old.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
    if (m_fixedRows > 0 && m_colCount > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_colCount - 1);
}

// Rows are added or cut at the end, and a negative count acts as 0. A count below m_fixedRows
// lowers that too, which needs a reset because header rows lie outside the model's row signals.
void TGridTable::SetRowCount(int count)
{
    count = std::max(count, 0);
    const int old = RowCount();
    if (count == old)
        return;
    Touch();
    const int fixedAfter = std::min(m_fixedRows, count);
    const auto resize = [&] {
        m_rows.resize(static_cast<std::size_t>(count));
        for (int row = old; row < count; ++row)
            m_rows[row] = EmptyRow(m_colCount);
        m_fixedRows = fixedAfter;
    };
    if (m_lockDepth > 0 || fixedAfter != m_fixedRows) {
        const bool fixedChanges = fixedAfter != m_fixedRows;
        Reshape(resize);
        if (fixedChanges)
            emit FixedRowsChanged();
    } else if (count > old) {
        beginInsertRows({}, old - m_fixedRows, count - m_fixedRows - 1);
        resize();
        endInsertRows();
    } else {
        // Going from 10 rows to 7 with 1 fixed row announces model rows 6 to 8.
        beginRemoveRows({}, count - m_fixedRows, old - m_fixedRows - 1);
        resize();
        endRemoveRows();
    }
}

void TGridTable::SetColCount(int count)
{
    count = std::max(count, 0);
    const int old = m_colCount;
    if (count == old)
        return;
    Touch();
    // The rows and m_colCount must change together, because CheckCell tests columns against
    // m_colCount and not against the row's own width.
    const auto resize = [&] {
        for (csv::TCSVRow& row : m_rows) {
            if (count > old)
                row.GrowToCell(count - 1);
            else
                row.Truncate(count);
            row.ShrinkToFit();
        }
        m_colCount = count;
    };
    if (m_lockDepth > 0) {
        Reshape(resize);
    } else if (count > old) {
        beginInsertColumns({}, old, count - 1);
        resize();
        endInsertColumns();
    } else {
        beginRemoveColumns({}, count, old - 1);
        resize();
        endRemoveColumns();
    }
}

void TGridTable::SetFixedRows(int count)
{
    // A positive count must leave at least one body row: a table of 3 rows accepts 0 to 2. Zero
    // passes even for an empty table.
    if (count < 0 || (count > 0 && count >= RowCount()))
        throw EGridError(GridMessages::FixedRowsTooMany);
    const int old = m_fixedRows;
    if (m_lockDepth > 0 && count != old) {
        Reshape([&] { m_fixedRows = count; });
    } else if (count != old) {
        // Only the first body rows change sides; a reset would also lose the view's current
        // column and selection.
        if (count > old) {
            // Nothing leaves m_rows. Going from 1 fixed row to 3 announces model rows 0 and 1 as
            // gone, since they become headers.
            beginRemoveRows({}, 0, count - old - 1);
            m_fixedRows = count;
            endRemoveRows();
        } else {
            beginInsertRows({}, 0, old - count - 1);
            m_fixedRows = count;
            endInsertRows();
        }
        if (m_colCount > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_colCount - 1);
    }
    emit FixedRowsChanged();
}

void TGridTable::MoveRow(int from, int to)
{
    CheckLine(from, RowCount());
    CheckLine(to, RowCount());
    if (from == to)
        return;
    Touch();
    // The rotation shifts the rows in between by one place: in A B C D, moving 1 to 3 gives A C D
    // B, and moving 3 to 1 gives A D B C.
    const auto move = [&] {
        const auto first = m_rows.begin();
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
    };
    if (m_lockDepth == 0 && from >= m_fixedRows && to >= m_fixedRows) {
        const int f = from - m_fixedRows;
        const int t = to - m_fixedRows;
        // Qt wants the row to insert before, numbered as before the move: moving model row 1 to 3
        // passes 4, while an upward move passes its target unchanged.
        beginMoveRows({}, f, f, {}, t > f ? t + 1 : t);
        move();
        endMoveRows();
        return;
    }
    // Reached under a lock or when either end is a header row. The function mirrors the rotation:
    // the moved row lands on `to` and those in between shift one place toward `from`.
    RemapRows(move, [&](int row) {
        if (row == from)
            return to;
        if (from < to && row > from && row <= to)
            return row - 1;
        if (from > to && row >= to && row < from)
            return row + 1;
        return row;
    });
}

void TGridTable::MoveColumn(int from, int to)
{
    CheckLine(from, m_colCount);
    CheckLine(to, m_colCount);
    if (from == to)
        return;
    Touch();
    const auto move = [&] {
        for (csv::TCSVRow& row : m_rows)
            row.MoveCell(from, to);
    };
    if (m_lockDepth > 0) {
        Reshape(move);
        return;
    }
    beginMoveColumns({}, from, from, {}, to > from ? to + 1 : to);
    move();
    endMoveColumns();
    if (m_fixedRows > 0)
        emit headerDataChanged(Qt::Horizontal, std::min(from, to), std::max(from, to));
}

void TGridTable::InsertRow(int index)
{
    if (index < 0 || index > RowCount())
        throw EGridError(GridMessages::GridIndexOutOfRange);
    Touch();
    const auto insert = [&] { m_rows.insert(m_rows.begin() + index, EmptyRow(m_colCount)); };
    if (m_lockDepth > 0) {
        Reshape(insert);
        return;
    }
    if (index < m_fixedRows) {
        // The new row joins the header rows and pushes the last of them down into the body as
        // its first row: to the view, one row inserted at the top.
        beginInsertRows({}, 0, 0);
        insert();
        endInsertRows();
        if (m_colCount > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_colCount - 1);
        return;
    }
    beginInsertRows({}, index - m_fixedRows, index - m_fixedRows);
    insert();
    endInsertRows();
}

void TGridTable::DeleteRow(int index)
{
    CheckLine(index, RowCount());
    Touch();
    if (m_lockDepth > 0 || index < m_fixedRows) {
        // Noted before the lambda lowers m_fixedRows: after deleting the only header row, the test
        // would compare 0 with 0 and FixedRowsChanged would not be sent.
        const bool fixedChanges = index < m_fixedRows;
        Reshape([&] {
            m_rows.erase(m_rows.begin() + index);
            if (fixedChanges)
                --m_fixedRows;
        });
        if (fixedChanges)
            emit FixedRowsChanged();
        return;
    }
    beginRemoveRows({}, index - m_fixedRows, index - m_fixedRows);
    m_rows.erase(m_rows.begin() + index);
    endRemoveRows();
}

void TGridTable::InsertColumn(int index)
{
    if (index < 0 || index > m_colCount)
        throw EGridError(GridMessages::GridIndexOutOfRange);
    Touch();
    const auto insert = [&] {
        for (csv::TCSVRow& row : m_rows) {
            row.InsertCell(index, {});
            row.ShrinkToFit();
        }
        ++m_colCount;
    };
    if (m_lockDepth > 0) {
        Reshape(insert);
        return;
    }
    beginInsertColumns({}, index, index);
    insert();
    endInsertColumns();
}

void TGridTable::DeleteColumn(int index)
{
    CheckLine(index, m_colCount);
    Touch();
    const auto remove = [&] {
        for (csv::TCSVRow& row : m_rows) {
            row.DeleteCell(index);
            row.ShrinkToFit();
        }
        --m_colCount;
    };
    if (m_lockDepth > 0) {
        Reshape(remove);
        return;
    }
    beginRemoveColumns({}, index, index);
    remove();
    endRemoveColumns();
}

std::vector<std::string> TGridTable::RowTexts(int row) const
{
    CheckLine(row, RowCount());
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(m_colCount));
    for (int col = 0; col < m_colCount; ++col)
        texts.emplace_back(m_rows[row].TextView(col));
    return texts;
}

// Texts beyond the last column are ignored, and cells without a matching text keep their own.
void TGridTable::SetRowTexts(int row, const std::vector<std::string>& texts)
{
    CheckLine(row, RowCount());
    const int count = std::min(static_cast<int>(texts.size()), m_colCount);
    for (int col = 0; col < count; ++col)
        SetCells(col, row, texts[static_cast<std::size_t>(col)]);
}

void TGridTable::ClearRow(int row)
{
    CheckLine(row, RowCount());
    if (m_rows[row].TextBytes() == 0)
        return;
    m_rows[row] = EmptyRow(m_colCount);
    Touch();
    CellsChanged(row, 0, m_colCount - 1);
}

void TGridTable::LockRedraw()
{
    ++m_lockDepth;
}

void TGridTable::UnlockRedraw()
{
    if (m_lockDepth == 0 || --m_lockDepth > 0)
        return;
    if (m_resetOpen) {
        // The flags are cleared before the signal, so a slot that locks again starts afresh. A
        // reset makes views reread everything, so noted cell changes need no signal of their own.
        m_resetOpen = false;
        m_dataDirty = false;
        endResetModel();
        return;
    }
    if (m_dataDirty) {
        m_dataDirty = false;
        if (rowCount() > 0 && m_colCount > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, m_colCount - 1));
        if (m_fixedRows > 0 && m_colCount > 0)
            emit headerDataChanged(Qt::Horizontal, 0, m_colCount - 1);
    }
}

void TGridTable::AdoptRows(std::vector<csv::TCSVRow>&& rows, int colCount)
{
    const int fixedBefore = m_fixedRows;
    Reshape([&] {
        m_rows = std::move(rows);
        m_colCount = colCount;
        m_fixedRows = std::min(m_fixedRows, RowCount());
    });
    // The adopted table counts as modified; a caller that wants otherwise must call
    // SetModified(false) after this.
    Touch();
    if (m_fixedRows != fixedBefore)
        emit FixedRowsChanged();
}

std::size_t TGridTable::MemoryBytes() const
{
    // Capacity is counted, not size, as reserved entries take memory too.
    std::size_t bytes = m_rows.capacity() * sizeof(csv::TCSVRow);
    for (const csv::TCSVRow& row : m_rows)
        bytes += row.HeapBytes();
    return bytes;
}

int TGridTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount() - m_fixedRows;
}

int TGridTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colCount;
}

QVariant TGridTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return CellToDisplay(m_rows[index.row() + m_fixedRows].TextView(index.column()));
}

bool TGridTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int row = index.row() + m_fixedRows;
    const std::string_view original = m_rows[row].TextView(index.column());
    const QString shown = value.toString();
    // An edit that leaves the shown text as it was keeps the cell's bytes exactly.
    if (shown == CellToDisplay(original))
        return true;
    SetCells(index.column(), row, DisplayToCell(shown, original));
    return true;
}

QVariant TGridTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_fixedRows > 0 && section >= 0
        && section < m_colCount)
        return CellToDisplay(m_rows[0].TextView(section));
    // Numbers count header rows too: with 1 fixed row, the first body row shows 2.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + m_fixedRows + 1;
    return {};
}

Qt::ItemFlags TGridTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

} // namespace quillon::grid
