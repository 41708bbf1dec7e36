// The storage operations that changes are made of, and how each is told to the view: one
// notification pair per operation. Whatever can fail (allocating) happens before the view
// is told, so that no begin is ever left without its end.
#include <algorithm>
#include <iterator>
#include <utility>

#include "grid/model/GridTable.h"
#include "grid/model/RowWalk.h"

namespace quillon::grid {

namespace {

// Runs `work` on every row.
template <typename Rows, typename Work>
void ForEachRow(Rows& rows, Work work)
{
    WalkRows(rows, 0, [&](std::size_t index, auto& row) {
        work(index, row);
        return true;
    });
}

// Writes `width` cells of `source` from `sourceFirst` over the row's cells from `left`. A
// row that ends before the span grows only as far as a text that is not empty needs: the
// cells it lacks read as empty already.
void WriteSpan(csv::TCSVRow& row, int left, int width, const csv::TCSVRow& source, int sourceFirst)
{
    int written = width;
    if (left + width > row.Width()) {
        int needed = width;
        while (needed > 0 && source.TextView(sourceFirst + needed - 1).empty())
            --needed;
        written = std::max(row.Width() - left, needed);
        if (written <= 0)
            return;
        row.GrowToCell(left + written - 1);
    }
    row.ReplaceCellsFrom(left, written, source, sourceFirst);
}

} // namespace

void TGridTable::SwapCellList(const std::vector<TCellPosition>& cells, csv::TCSVRow& texts)
{
    if (cells.empty())
        return;
    csv::TCSVRow old;
    std::size_t oldBytes = 0;
    for (const TCellPosition& cell : cells)
        oldBytes += m_content.Rows[static_cast<std::size_t>(cell.Row)].SpanBytes(cell.Col, 1);
    old.ReserveMore(cells.size(), oldBytes);
    TCellRange bounds{cells.front().Col, cells.front().Row, cells.front().Col, cells.front().Row};
    std::size_t i = 0;
    try {
        for (; i < cells.size(); ++i) {
            const TCellPosition& cell = cells[i];
            old.AppendCellsFrom(m_content.Rows[static_cast<std::size_t>(cell.Row)], cell.Col, 1);
            WriteSpan(m_content.Rows.Edit(static_cast<std::size_t>(cell.Row)), cell.Col, 1, texts, static_cast<int>(i));
            bounds = {std::min(bounds.Left, cell.Col), std::min(bounds.Top, cell.Row), std::max(bounds.Right, cell.Col),
                      std::max(bounds.Bottom, cell.Row)};
        }
    } catch (...) {
        for (std::size_t done = 0; done < i; ++done)
            WriteSpan(m_content.Rows.Edit(static_cast<std::size_t>(cells[done].Row)), cells[done].Col, 1, old,
                      static_cast<int>(done));
        throw;
    }
    texts = std::move(old);
    CellsChanged(bounds);
}

void TGridTable::SwapCells(const TCellRange& range, csv::TCSVRow& texts)
{
    const int width = range.Right - range.Left + 1;
    csv::TCSVRow old;
    std::size_t oldBytes = 0;
    for (int row = range.Top; row <= range.Bottom; ++row)
        oldBytes += m_content.Rows[static_cast<std::size_t>(row)].SpanBytes(range.Left, width);
    old.ReserveMore(static_cast<std::size_t>(width) * static_cast<std::size_t>(range.Bottom - range.Top + 1), oldBytes);
    int row = range.Top;
    try {
        for (; row <= range.Bottom; ++row) {
            csv::TCSVRow& cells = m_content.Rows.Edit(static_cast<std::size_t>(row));
            old.AppendCellsFrom(cells, range.Left, width);
            WriteSpan(cells, range.Left, width, texts, (row - range.Top) * width);
        }
    } catch (...) {
        // Puts back the rows already written, so that the table is as it was.
        for (int done = range.Top; done < row; ++done)
            WriteSpan(m_content.Rows.Edit(static_cast<std::size_t>(done)), range.Left, width, old,
                      (done - range.Top) * width);
        throw;
    }
    texts = std::move(old);
    CellsChanged(range);
}

TRowSpan TGridTable::TakeRows(int first, int count, bool headerGoes)
{
    const int fixed = FixedRows();
    const bool on = m_headerRowOn;
    m_headerRowOn = on && !headerGoes;
    const int fixedAfter = FixedRowsFor(RowCount() - count);
    const int modelFirst = std::max(first - fixed, 0);
    const int modelCount = count - (fixed - fixedAfter); // header rows leave no model row
    ShapeChangeBegins();
    if (modelCount > 0)
        beginRemoveRows({}, modelFirst, modelFirst + modelCount - 1);
    TRowSpan taken = m_content.Rows.Take(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
    m_fixedRows = fixedAfter;
    if (modelCount > 0)
        endRemoveRows();
    if (first < fixed || on != m_headerRowOn)
        HeaderRowsTouched(fixed, on);
    return taken;
}

void TGridTable::PutRows(int index, TRowSpan&& rows, bool headerReturns)
{
    const int fixed = FixedRows();
    const bool on = m_headerRowOn;
    const int count = static_cast<int>(rows.size());
    m_content.Rows.ReserveFor(rows);
    m_headerRowOn = on || headerReturns;
    const int fixedAfter = FixedRowsFor(RowCount() + count);
    const int modelFirst = std::max(index - fixedAfter, 0);
    const int modelCount = count - (fixedAfter - fixed); // returning header rows add no model row
    ShapeChangeBegins();
    if (modelCount > 0)
        beginInsertRows({}, modelFirst, modelFirst + modelCount - 1);
    m_content.Rows.Put(static_cast<std::size_t>(index), std::move(rows));
    m_fixedRows = fixedAfter;
    if (modelCount > 0)
        endInsertRows();
    if (index < fixedAfter || on != m_headerRowOn)
        HeaderRowsTouched(fixed, on);
}

TColumnSpan TGridTable::CopyColumns(int first, int count) const
{
    const csv::TRowList& held = m_content.Rows.Held();
    // Grown cell by cell, the block would be moved dozens of times.
    std::size_t bytes = 0;
    ForEachRow(held, [&](std::size_t, const csv::TCSVRow& row) { bytes += row.SpanBytes(first, count); });
    TColumnSpan copy;
    copy.Cells.ReserveMore(held.size() * static_cast<std::size_t>(count), bytes);
    ForEachRow(held, [&](std::size_t, const csv::TCSVRow& row) { copy.Cells.AppendCellsFrom(row, first, count); });
    copy.FileColumns = m_content.Rows.FileColumns(first, count);
    copy.Overlays = m_content.Rows.Overlays(first, count);
    return copy;
}

TColumnSpan TGridTable::TakeColumns(int first, int count)
{
    TColumnSpan taken = CopyColumns(first, count);
    ShapeChangeBegins();
    beginRemoveColumns({}, first, first + count - 1);
    ForEachRow(m_content.Rows.Held(), [&](std::size_t, csv::TCSVRow& row) { row.EraseCells(first, count); });
    m_content.Rows.EraseFileColumns(first, count);
    m_content.ColCount -= count;
    endRemoveColumns();
    return taken;
}

void TGridTable::PutColumns(int index, int count, TColumnSpan&& columns)
{
    const csv::TCSVRow& cells = columns.Cells;
    csv::TRowList& held = m_content.Rows.Held();
    const std::size_t blockRows = count > 0 ? static_cast<std::size_t>(cells.Width() / count) : 0;
    // Rows of a table left on disk copied from the file after the columns were taken out take
    // the cells the file has there.
    std::vector<csv::TCSVRow> later;
    if (!columns.FileColumns.empty())
        for (std::size_t row = blockRows; row < held.size(); ++row)
            later.push_back(m_content.Rows.FileCellsOf(row, columns.FileColumns, columns.Overlays));
    // The new cells of each row, or none for empty ones.
    const auto source = [&](std::size_t row) -> std::pair<const csv::TCSVRow*, int> {
        if (row < blockRows)
            return {&cells, static_cast<int>(row) * count};
        if (row - blockRows < later.size() && later[row - blockRows].Width() > 0)
            return {&later[row - blockRows], 0};
        return {nullptr, 0};
    };
    const auto textFor = [&](std::size_t row) {
        const auto [from, first] = source(row);
        return from == nullptr ? std::size_t(0) : from->SpanBytes(first, count);
    };
    // A row that ends before `index` takes the new cells only when one of them holds text.
    const auto takes = [&](std::size_t row, const csv::TCSVRow& cellsOfRow) {
        return index < cellsOfRow.Width() || textFor(row) > 0;
    };
    ForEachRow(held, [&](std::size_t row, csv::TCSVRow& cellsOfRow) {
        if (takes(row, cellsOfRow))
            cellsOfRow.ReserveMore(static_cast<std::size_t>(std::max(index - cellsOfRow.Width(), 0) + count), textFor(row));
    });
    ShapeChangeBegins();
    beginInsertColumns({}, index, index + count - 1);
    ForEachRow(held, [&](std::size_t row, csv::TCSVRow& cellsOfRow) {
        if (!takes(row, cellsOfRow))
            return;
        if (index > 0)
            cellsOfRow.GrowToCell(index - 1);
        const auto [from, first] = source(row);
        if (from == nullptr)
            cellsOfRow.InsertEmptyCells(index, count);
        else
            cellsOfRow.InsertCellsFrom(index, *from, first, count);
    });
    m_content.Rows.InsertFileColumns(index, count, columns.FileColumns, std::move(columns.Overlays));
    m_content.ColCount += count;
    endInsertColumns();
}

void TGridTable::ShiftRows(int first, int count, int to)
{
    ShapeChangeBegins();
    const auto shift = [&] {
        m_content.Rows.Shift(static_cast<std::size_t>(first), static_cast<std::size_t>(count), static_cast<std::size_t>(to));
    };
    const int fixed = FixedRows();
    if (std::min(first, to) < fixed) {
        // A header row changes places: to the view the body's first row takes new content.
        RowsRearranged([&](int row) { return LineAfterMove(row, first, count, to); }, shift);
        HeaderRowChanged();
        emit RowsMovedAtHeader(first, count, to);
        return;
    }
    const int modelFirst = first - fixed;
    const int modelTo = to - fixed;
    beginMoveRows({}, modelFirst, modelFirst + count - 1, {}, modelTo > modelFirst ? modelTo + count : modelTo);
    shift();
    endMoveRows();
}

void TGridTable::ShiftColumns(int first, int count, int to)
{
    // A row that ends inside the cells that trade places is widened for the move and loses
    // the empty cells it gained at its end afterwards; one that ends before them has nothing
    // to move.
    const int low = std::min(first, to);
    const int high = std::max(first, to) + count;
    csv::TRowList& held = m_content.Rows.Held();
    std::vector<int> widths;
    ForEachRow(held, [&](std::size_t, csv::TCSVRow& row) {
        if (row.Width() > low && row.Width() < high) {
            widths.resize(held.size(), -1);
            row.ReserveMore(static_cast<std::size_t>(high - row.Width()), 0);
        }
    });
    ShapeChangeBegins();
    beginMoveColumns({}, first, first + count - 1, {}, to > first ? to + count : to);
    ForEachRow(held, [&](std::size_t index, csv::TCSVRow& row) {
        if (row.Width() <= low)
            return;
        if (row.Width() < high) {
            widths[index] = row.Width();
            row.GrowToCell(high - 1);
        }
        row.MoveCells(first, count, to);
        if (!widths.empty() && widths[index] >= 0)
            row.DropEmptyTail(widths[index]);
    });
    m_content.Rows.MoveFileColumns(first, count, to);
    endMoveColumns();
    if (FixedRows() > 0)
        emit headerDataChanged(Qt::Horizontal, std::min(first, to), std::max(first, to) + count - 1);
}

void TGridTable::ReorderRows(int first, const std::vector<int>& order, TReorder how)
{
    FlushCellChanges();
    const int count = static_cast<int>(order.size());
    m_content.Rows.Reorder(static_cast<std::size_t>(first), order, how);
    // The rows keep their places and take other texts (a sort moves texts, not the current
    // cell or the selection), so the view hears of changed cells, not of moved rows: that
    // costs nothing however large the selection is.
    emit RowsReordered();
    if (count > 0 && ColCount() > 0)
        CellsChanged({0, first, ColCount() - 1, first + count - 1});
}

template <typename NewRowOf, typename Change>
void TGridTable::RowsRearranged(NewRowOf newRowOf, Change change)
{
    const int fixed = FixedRows();
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    change();
    for (const QModelIndex& old : before) {
        const int row = newRowOf(old.row() + fixed) - fixed;
        after.append(row >= 0 ? index(row, old.column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void TGridTable::HeaderRowChanged()
{
    if (FixedRows() > 0 && ColCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, ColCount() - 1);
}

void TGridTable::HeaderRowsTouched(int fixedBefore, bool onBefore)
{
    HeaderRowChanged();
    if (FixedRows() != fixedBefore || m_headerRowOn != onBefore)
        emit FixedRowsChanged();
}

void TGridTable::ShapeChangeBegins()
{
    FlushCellChanges();
    emit ShapeChanging();
}

void TGridTable::SwapContent(TTableContent& content)
{
    FlushCellChanges();
    const int fixedBefore = FixedRows();
    beginResetModel();
    std::swap(m_content, content);
    m_readFailed = false;
    m_fixedRows = FixedRowsFor(RowCount());
    endResetModel();
    if (FixedRows() != fixedBefore)
        emit FixedRowsChanged();
}

void TGridTable::SetFixedRowsQuietly(int count)
{
    const int old = FixedRows();
    if (count == old)
        return;
    ShapeChangeBegins();
    // Only the first body rows change sides; a reset would also lose the view's current
    // column and selection.
    if (count > old) {
        beginRemoveRows({}, 0, count - old - 1);
        m_fixedRows = count;
        endRemoveRows();
    } else {
        beginInsertRows({}, 0, old - count - 1);
        m_fixedRows = count;
        endInsertRows();
    }
    if (ColCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, ColCount() - 1); // shown or hidden: its texts are new
}

void TGridTable::CellsChanged(const TCellRange& range)
{
    if (m_lockDepth == 0) {
        NotifyCells(range);
        return;
    }
    if (!m_cellsDirty) {
        m_dirtyRange = range;
        m_cellsDirty = true;
        return;
    }
    m_dirtyRange.Left = std::min(m_dirtyRange.Left, range.Left);
    m_dirtyRange.Top = std::min(m_dirtyRange.Top, range.Top);
    m_dirtyRange.Right = std::max(m_dirtyRange.Right, range.Right);
    m_dirtyRange.Bottom = std::max(m_dirtyRange.Bottom, range.Bottom);
}

void TGridTable::FlushCellChanges()
{
    if (!m_cellsDirty)
        return;
    m_cellsDirty = false;
    NotifyCells(m_dirtyRange);
}

void TGridTable::NotifyCells(const TCellRange& range)
{
    const int fixed = FixedRows();
    if (range.Top < fixed)
        emit headerDataChanged(Qt::Horizontal, range.Left, range.Right);
    if (range.Bottom < fixed)
        return;
    emit dataChanged(index(std::max(range.Top, fixed) - fixed, range.Left), index(range.Bottom - fixed, range.Right));
}

} // namespace quillon::grid
