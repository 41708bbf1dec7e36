// Scrolling by rows: the window of rows Qt's view holds follows the scroll bar, which counts
// shown rows, and the current cell and the selection are shown in the rows in sight.
#include <algorithm>

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>

#include "grid/base/GridMessages.h"
#include "view/StringGrid.h"

namespace quillon::view {

namespace {
int RowHeightOf(const QHeaderView& rows)
{
    return std::max(rows.defaultSectionSize(), 1);
}
} // namespace

int TStringGrid::RowsInSight() const
{
    const int height = RowHeightOf(*verticalHeader());
    return std::max((viewport()->height() + height - 1) / height, 1);
}

int TStringGrid::WholeRowsInSight() const
{
    return std::max(viewport()->height() / RowHeightOf(*verticalHeader()), 1);
}

int TStringGrid::LastTopRow() const
{
    return std::max(m_filter.rowCount() - WholeRowsInSight(), 0);
}

void TStringGrid::SetTopRow(int shownRow)
{
    const int top = std::clamp(shownRow, 0, LastTopRow());
    if (top != TopRow() && IsEditing()) {
        // The editor goes with its row; a row that leaves the window would take the typing
        // with it, so it is stored first.
        const int edited = m_window.ShownRowOf(m_delegate->EditedIndex().row());
        if (edited < top || edited >= top + RowsInSight()) {
            CommitEdit();
            if (IsEditing())
                return;
        }
    }
    FitWindow(top);
}

void TStringGrid::FitWindow(int top)
{
    m_window.SetWindow(std::clamp(top, 0, LastTopRow()), RowsInSight());
    QScrollBar* bar = verticalScrollBar();
    {
        const QScopedValueRollback setting(m_settingScrollBar, true);
        bar->setRange(0, LastTopRow());
        bar->setPageStep(WholeRowsInSight());
        bar->setSingleStep(1);
        bar->setValue(TopRow());
    }
    MirrorCells();
    viewport()->update();
}

void TStringGrid::updateGeometries()
{
    // Qt's view sets the vertical scroll bar in pixels of the rows it holds; it counts rows here.
    {
        const QScopedValueRollback setting(m_settingScrollBar, true);
        QTableView::updateGeometries();
    }
    FitWindow(TopRow());
}

void TStringGrid::doItemsLayout()
{
    QTableView::doItemsLayout();
    // The rows Qt's view holds start at the top of the cells, whatever the scroll bar says.
    if (verticalHeader()->offset() != 0)
        verticalHeader()->setOffset(0);
}

void TStringGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, 0);
    if (dy != 0 && !m_settingScrollBar)
        SetTopRow(verticalScrollBar()->value());
}

void TStringGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    if (index.model() == &m_window)
        ScrollToShown(index.column(), m_window.ShownRowOf(index.row()), hint);
    else if (index.model() == &m_filter)
        ScrollToShown(index.column(), index.row(), hint);
}

void TStringGrid::ScrollToShown(int col, std::optional<int> row, ScrollHint hint)
{
    if (row) {
        const int whole = WholeRowsInSight();
        int top = TopRow();
        switch (hint) {
        case PositionAtTop:
            top = *row;
            break;
        case PositionAtBottom:
            top = *row - whole + 1;
            break;
        case PositionAtCenter:
            top = *row - whole / 2;
            break;
        case EnsureVisible:
            if (*row < top)
                top = *row;
            else if (*row - top >= whole)
                top = *row - whole + 1;
            break;
        }
        SetTopRow(top);
    }
    // Qt's view brings the column into sight; the rows it holds are all in sight already.
    const int windowRow = row ? std::max(m_window.WindowRowOf(*row), 0) : 0;
    if (col < 0 || col >= m_window.columnCount() || windowRow >= m_window.rowCount())
        return;
    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker blocker(bar);
    const int value = bar->value();
    QTableView::scrollTo(m_window.index(windowRow, col), EnsureVisible);
    bar->setValue(value);
}

void TStringGrid::MirrorCells()
{
    QItemSelectionModel* shown = selectionModel();
    if (shown == nullptr)
        return;
    ++m_mirroring;
    const int first = TopRow();
    const int last = first + m_window.rowCount() - 1;
    QItemSelection inSight;
    for (const QItemSelectionRange& range : m_cells.selection()) {
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top <= bottom)
            inSight.select(m_window.index(top - first, range.left()), m_window.index(bottom - first, range.right()));
    }
    shown->select(inSight, QItemSelectionModel::ClearAndSelect);
    shown->setCurrentIndex(m_window.WindowIndex(m_cells.currentIndex()), QItemSelectionModel::NoUpdate);
    --m_mirroring;
}

QRect TStringGrid::CellRect(int col, int row) const
{
    if (!m_filter.IsRowShown(row) || row < m_table.FixedRows())
        return {};
    const int windowRow = m_window.WindowRowOf(m_filter.ModelRowOf(row));
    return windowRow >= 0 ? visualRect(m_window.index(windowRow, col)) : QRect();
}

void TStringGrid::ShowCell(int col, int row)
{
    ScrollToShown(col, m_filter.ModelRowOf(row));
}

void TStringGrid::GoTo(int col, int row)
{
    if (col < 0 || col >= m_table.ColCount() || row < 0 || row >= m_table.RowCount())
        throw grid::EGridError(grid::GridMessages::GridIndexOutOfRange);
    if (row < m_table.FixedRows()) {
        MoveCurrentIntoHeader(col);
        return;
    }
    ScrollToShown(col, m_filter.ModelRowOf(row), PositionAtCenter);
    MoveCurrentTo(col, row);
}

} // namespace quillon::view
