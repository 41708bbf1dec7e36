#include "grid/StringGrid.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <QHeaderView>
#include <QMouseEvent>

#include "grid/GridMessages.h"

namespace quillon::grid {

namespace {
constexpr int BorderGrip = 3; // pixels either side of a column border that start a resize

// Whether `index` lies among the lines a one-line move from `start` to Qt's `destination`
// shifted (the moved line included).
bool AmongMovedLines(int index, int start, int destination)
{
    return destination > start ? index >= start && index < destination : index >= destination && index <= start;
}
} // namespace

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent)
{
    setModel(&m_table);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(m_defaultColWidth);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetDefaultRowHeight(18);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setMouseTracking(true);
    ShowFixedRows();

    connect(&m_table, &TGridTable::FixedRowsChanged, this, [this] {
        ShowFixedRows();
        if (m_table.RowCount() > m_table.FixedRows() && m_table.ColCount() > 0)
            MoveCurrentTo(std::clamp(CurrentCol(), 0, m_table.ColCount() - 1), m_table.FixedRows());
    });
    // A reset forgets the header's section sizes: keep the widths of the columns that stay.
    auto widths = std::make_shared<std::vector<int>>();
    connect(&m_table, &QAbstractItemModel::modelAboutToBeReset, this, [this, widths] {
        widths->clear();
        for (int col = 0; col < horizontalHeader()->count(); ++col)
            widths->push_back(columnWidth(col));
    });
    connect(&m_table, &QAbstractItemModel::modelReset, this, [this, widths] {
        const int kept = std::min(static_cast<int>(widths->size()), m_table.ColCount());
        for (int col = 0; col < kept; ++col)
            setColumnWidth(col, (*widths)[col]);
        // A new table starts with its first cell current.
        if (m_table.rowCount() > 0 && m_table.ColCount() > 0)
            MoveCurrentTo(0, m_table.FixedRows());
    });
    // A move that shifts the current cell leaves it as the whole selection, so that a repeated
    // move command keeps moving the same line.
    connect(&m_table, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int destination) {
                if (AmongMovedLines(currentIndex().row(), start, destination))
                    selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
            });
    connect(&m_table, &QAbstractItemModel::columnsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int destination) {
                if (AmongMovedLines(currentIndex().column(), start, destination))
                    selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
            });
    // Dragging a header section moves the column itself, not only its picture.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        QHeaderView* header = horizontalHeader();
        const QSignalBlocker blocker(header);
        header->moveSection(to, from);
        const int width = columnWidth(from);
        m_table.MoveColumn(from, to);
        setColumnWidth(to, width);
    });
}

void TStringGrid::ShowFixedRows()
{
    horizontalHeader()->setVisible(m_table.FixedRows() > 0);
}

int TStringGrid::CurrentCol() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 0;
}

int TStringGrid::CurrentRow() const
{
    const QModelIndex current = currentIndex();
    return (current.isValid() ? current.row() : 0) + m_table.FixedRows();
}

void TStringGrid::SetCurrentCol(int col)
{
    if (col < 0 || col >= m_table.ColCount())
        throw EGridError(GridMessages::GridIndexOutOfRange);
    MoveCurrentTo(col, CurrentRow());
}

void TStringGrid::SetCurrentRow(int row)
{
    if (row < m_table.FixedRows() || row >= m_table.RowCount())
        throw EGridError(GridMessages::GridIndexOutOfRange);
    MoveCurrentTo(CurrentCol(), row);
}

void TStringGrid::MoveCurrentTo(int col, int row)
{
    const QModelIndex target = m_table.index(row - m_table.FixedRows(), col);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

TCellRange TStringGrid::Selection() const
{
    const int fixed = m_table.FixedRows();
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return {CurrentCol(), CurrentRow(), CurrentCol(), CurrentRow()};
    TCellRange range{selection.first().left(), selection.first().top() + fixed, selection.first().right(),
                     selection.first().bottom() + fixed};
    for (const QItemSelectionRange& part : selection) {
        range.Left = std::min(range.Left, part.left());
        range.Right = std::max(range.Right, part.right());
        range.Top = std::min(range.Top, part.top() + fixed);
        range.Bottom = std::max(range.Bottom, part.bottom() + fixed);
    }
    return range;
}

void TStringGrid::SetSelection(TCellRange range)
{
    const int fixed = m_table.FixedRows();
    range.Left = std::max(range.Left, 0);
    range.Top = std::max(range.Top, fixed);
    range.Right = std::min(range.Right, m_table.ColCount() - 1);
    range.Bottom = std::min(range.Bottom, m_table.RowCount() - 1);
    if (range.Left > range.Right || range.Top > range.Bottom) {
        selectionModel()->clearSelection();
        return;
    }
    const QItemSelection selection(m_table.index(range.Top - fixed, range.Left),
                                   m_table.index(range.Bottom - fixed, range.Right));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    horizontalHeader()->setDefaultSectionSize(width);
}

int TStringGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

QColor TStringGrid::Color() const
{
    return palette().color(QPalette::Base);
}

void TStringGrid::SetColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
}

QColor TStringGrid::AlternateColor() const
{
    return palette().color(QPalette::AlternateBase);
}

void TStringGrid::SetAlternateColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::AlternateBase, color);
    setPalette(colors);
}

int TStringGrid::ColumnBorderAt(int x) const
{
    const int col = columnAt(x);
    if (col < 0)
        return -1;
    const int left = columnViewportPosition(col);
    if (x >= left + columnWidth(col) - BorderGrip)
        return col;
    if (x <= left + BorderGrip && col > 0)
        return col - 1;
    return -1;
}

bool TStringGrid::viewportEvent(QEvent* event)
{
    // Column borders inside the table can be dragged too, also when no header is shown.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int col = mouse->button() == Qt::LeftButton ? ColumnBorderAt(mouse->position().toPoint().x()) : -1;
        if (col >= 0) {
            m_resizingColumn = col;
            m_resizeOrigin = columnViewportPosition(col);
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int x = mouse->position().toPoint().x();
        if (m_resizingColumn >= 0) {
            setColumnWidth(m_resizingColumn, std::max(1, x - m_resizeOrigin));
            return true;
        }
        if (mouse->buttons() == Qt::NoButton) {
            if (ColumnBorderAt(x) >= 0)
                viewport()->setCursor(Qt::SplitHCursor);
            else
                viewport()->unsetCursor();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_resizingColumn >= 0) {
            m_resizingColumn = -1;
            return true;
        }
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

} // namespace quillon::grid
