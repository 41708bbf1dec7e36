#include "view/StringGrid.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "grid/changes/StepSize.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/base/GridMessages.h"
#include "view/EditorFill.h"

namespace quillon::view {

using grid::EGridError;
using grid::GridMessages::GridIndexOutOfRange;
using grid::TCellRange;

namespace {
constexpr int BorderGrip = 3; // pixels either side of a column border that start a resize
constexpr long long LargestCarriedSelection = 10000; // cells

// Whether `index` lies among the lines a move of start .. end to Qt's `destination` shifted
// (the moved lines included).
bool AmongMovedLines(int index, int start, int end, int destination)
{
    return destination > start ? index >= start && index < destination : index >= destination && index <= end;
}
} // namespace

TStringGrid::TStringGrid(QWidget* parent)
    : QTableView(parent), m_delegate(new TCellDelegate(this)), m_header(new TFixedRowHeader(this))
{
    setHorizontalHeader(m_header);
    setModel(&m_window);
    setItemDelegate(m_delegate);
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
    // A double click on a header border fits the column by FitColumn's measure, not Qt's.
    disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, &TStringGrid::FitColumn);
    // A row number selects among all shown rows, not among the rows Qt's view holds.
    disconnect(verticalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(verticalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, &TStringGrid::RowNumberPressed);
    connect(verticalHeader(), &QHeaderView::sectionEntered, this, &TStringGrid::RowNumberEntered);
    connect(&m_dragScroll, &QTimer::timeout, this, &TStringGrid::DragScrollStep);
    SetDefaultRowHeight(18);
    ApplyColors();
    m_delegate->SetBackgroundHook(
        [this](const QModelIndex& index, const QRect& rect) { return CellBackground(index, rect); });
    // Rows alternate by their place among all shown rows, not among the rows in sight.
    m_delegate->SetAlternateHook([this](const QModelIndex& index) { return (m_window.ShownRowOf(index.row()) & 1) != 0; });
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setAutoScroll(false); // the grid scrolls to the current cell itself
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setMouseTracking(true);
    ShowFixedRows();
    WatchTable();
    connect(m_delegate, &TCellDelegate::CommittedWithEnter, this, &TStringGrid::MoveCurrentDown);
    m_delegate->SetFillHook([this](const QModelIndex& index, const QString& text) {
        bool taken = true; // a fill that failed is told, and the typing not stored elsewhere
        Guard([&] {
            const int row = m_filter.TableRowOf(m_window.ShownRowOf(index.row()));
            taken = FillSelectionFromEditor(*this, {index.column(), row}, text);
        });
        return taken;
    });
    connect(&m_table, &grid::TGridTable::EditRejected, this, &TStringGrid::ErrorOccurred);
    connect(&m_table, &grid::TGridTable::ReadFailed, this, &TStringGrid::ErrorOccurred);
    // Dragging a header section moves the column itself, as one step, not only its picture.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        QHeaderView* header = horizontalHeader();
        {
            const QSignalBlocker blocker(header);
            header->moveSection(to, from);
        }
        const int width = columnWidth(from);
        Guard([&] {
            // One step, so that the width it ends with is the width a redo gives back.
            const grid::TChangeStepScope step(m_table, QString::fromLatin1(grid::StepNames::MoveColumn));
            m_table.MoveColumn(from, to);
            setColumnWidth(to, width);
        });
    });
}

void TStringGrid::WatchTable()
{
    // The rows changed: the window and the scroll bar follow before anything else looks.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&m_filter, signal, this, [this] { FitWindow(); });
    connect(&m_filter, &QAbstractItemModel::rowsMoved, this, [this] { FitWindow(); });
    connect(&m_filter, &QAbstractItemModel::layoutChanged, this, [this] { FitWindow(); });
    connect(&m_filter, &QAbstractItemModel::modelReset, this, [this] { FitWindow(); });
    connect(&m_cells, &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_mirroring == 0)
            MirrorCells();
        emit SelectionChanged();
    });
    // Qt carries a selection through inserted, removed and moved lines cell by cell: seconds
    // for a column of a million rows. A selection that large shrinks to the current cell first.
    connect(&m_filter, &TRowFilterModel::ShapeChanging, this, [this] {
        m_colBeforeShape = CurrentCol();
        m_rowBeforeShape = CurrentRow();
        const TCellRange range = Selection();
        const long long cells = static_cast<long long>(range.Right - range.Left + 1) * (range.Bottom - range.Top + 1);
        if (cells > LargestCarriedSelection && m_cells.currentIndex().isValid())
            m_cells.select(m_cells.currentIndex(), QItemSelectionModel::ClearAndSelect);
    });
    connect(&m_table, &grid::TGridTable::RowsMovedAtHeader, this, &TStringGrid::FollowRowsMovedAtHeader);
    connect(&m_cells, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            LeaveHeader();
        if (m_mirroring == 0)
            MirrorCells();
        emit CurrentCellChanged();
    });
    connect(&m_table, &grid::TGridTable::FixedRowsChanged, this, [this] {
        LeaveHeader();
        ShowFixedRows();
        if (m_table.RowCount() > m_table.FixedRows() && m_table.ColCount() > 0)
            MoveCurrentTo(std::clamp(CurrentCol(), 0, m_table.ColCount() - 1), m_table.FixedRows());
    });
    // A reset forgets the header's section sizes: keep the widths of the columns that stay.
    auto widths = std::make_shared<std::vector<int>>();
    connect(&m_filter, &QAbstractItemModel::modelAboutToBeReset, this, [this, widths] {
        widths->clear();
        for (int col = 0; col < horizontalHeader()->count(); ++col)
            widths->push_back(columnWidth(col));
    });
    connect(&m_filter, &QAbstractItemModel::modelReset, this, [this, widths] {
        LeaveHeader();
        const int kept = std::min(static_cast<int>(widths->size()), m_table.ColCount());
        for (int col = 0; col < kept; ++col)
            setColumnWidth(col, (*widths)[col]);
        FillColumns();
        // A new table starts with its first cell current; a filtered one with the first row
        // that passed, not the header it keeps on show.
        if (m_filter.rowCount() > 0 && m_table.ColCount() > 0) {
            const bool headerFirst = m_filter.IsFiltered() && m_table.FixedRows() == 0 && m_filter.rowCount() > 1;
            MoveCurrentTo(0, headerFirst ? m_filter.TableRowOf(1) : m_table.FixedRows());
        }
    });
    connect(&m_filter, &QAbstractItemModel::columnsInserted, this, &TStringGrid::FillColumns);
    connect(&m_filter, &QAbstractItemModel::columnsRemoved, this, &TStringGrid::FillColumns);
    // A move that shifts the current cell leaves it as the whole selection, so that a repeated
    // move command keeps moving the same line.
    connect(&m_filter, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int end, const QModelIndex&, int destination) {
                if (AmongMovedLines(m_cells.currentIndex().row(), start, end, destination))
                    m_cells.select(m_cells.currentIndex(), QItemSelectionModel::ClearAndSelect);
            });
    connect(&m_filter, &QAbstractItemModel::columnsMoved, this,
            [this](const QModelIndex&, int start, int end, const QModelIndex&, int destination) {
                if (AmongMovedLines(m_cells.currentIndex().column(), start, end, destination))
                    m_cells.select(m_cells.currentIndex(), QItemSelectionModel::ClearAndSelect);
            });
}

template <typename Change>
void TStringGrid::Guard(Change change)
{
    try {
        change();
    } catch (const std::exception& error) {
        emit ErrorOccurred(QString::fromUtf8(error.what()));
    }
}

void TStringGrid::ShowFixedRows()
{
    horizontalHeader()->setVisible(m_table.FixedRows() > 0);
    KeepCurrentInView();
}

void TStringGrid::KeepCurrentInView()
{
    // The header and the rows take their new sizes now, not at the next layout, so that the
    // cell is placed by the room it really has.
    updateGeometries();
    if (m_cells.currentIndex().isValid())
        scrollTo(m_cells.currentIndex());
}

int TStringGrid::CurrentCol() const
{
    if (m_headerCurrentCol)
        return *m_headerCurrentCol;
    const QModelIndex current = m_cells.currentIndex();
    return current.isValid() ? current.column() : 0;
}

int TStringGrid::CurrentRow() const
{
    if (m_headerCurrentCol)
        return 0;
    const QModelIndex current = m_cells.currentIndex();
    return m_filter.TableRowOf(current.isValid() ? current.row() : 0);
}

void TStringGrid::SetCurrentCol(int col)
{
    if (col < 0 || col >= m_table.ColCount())
        throw EGridError(GridIndexOutOfRange);
    if (m_headerCurrentCol)
        MoveCurrentIntoHeader(col);
    else
        MoveCurrentTo(col, CurrentRow());
}

void TStringGrid::SetCurrentRow(int row)
{
    if (row < m_table.FixedRows() || row >= m_table.RowCount())
        throw EGridError(GridIndexOutOfRange);
    MoveCurrentTo(CurrentCol(), row);
}

void TStringGrid::MoveCurrentTo(int col, int row)
{
    const QModelIndex target = m_filter.index(m_filter.ModelRowOf(row), col);
    m_anchor = target;
    m_cells.setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    ScrollToShown(col, target.row());
}

void TStringGrid::MoveCurrentIntoHeader(int col)
{
    m_cells.clear();
    m_headerCurrentCol = col;
    m_header->SetMarkedSection(col);
    ScrollToShown(col, std::nullopt);
    viewport()->update();
}

void TStringGrid::LeaveHeader()
{
    m_headerCurrentCol.reset();
    m_header->SetMarkedSection(-1);
}

void TStringGrid::FollowRowsMovedAtHeader(int first, int count, int to)
{
    const int row = grid::LineAfterMove(m_rowBeforeShape, first, count, to);
    const int col = std::clamp(m_colBeforeShape, 0, std::max(m_table.ColCount() - 1, 0));
    if (row < m_table.FixedRows())
        MoveCurrentIntoHeader(col);
    else if (m_rowBeforeShape < m_table.FixedRows())
        MoveCurrentTo(col, row);
}

TCellRange TStringGrid::Selection() const
{
    if (m_headerCurrentCol)
        return {*m_headerCurrentCol, 0, *m_headerCurrentCol, 0};
    const QItemSelection selection = m_cells.selection();
    if (selection.isEmpty())
        return {CurrentCol(), CurrentRow(), CurrentCol(), CurrentRow()};
    // Under a row filter the range spans the hidden rows between the shown ones too.
    TCellRange range{selection.first().left(), m_filter.TableRowOf(selection.first().top()), selection.first().right(),
                     m_filter.TableRowOf(selection.first().bottom())};
    for (const QItemSelectionRange& part : selection) {
        range.Left = std::min(range.Left, part.left());
        range.Right = std::max(range.Right, part.right());
        range.Top = std::min(range.Top, m_filter.TableRowOf(part.top()));
        range.Bottom = std::max(range.Bottom, m_filter.TableRowOf(part.bottom()));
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
        m_cells.clearSelection();
        return;
    }
    const int top = m_filter.ModelRowOf(range.Top);
    const int bottom = m_filter.ModelRowOf(range.Bottom + 1) - 1;
    if (top > bottom) {
        m_cells.clearSelection();
        return;
    }
    const QItemSelection selection(m_filter.index(top, range.Left), m_filter.index(bottom, range.Right));
    m_cells.select(selection, QItemSelectionModel::ClearAndSelect);
}

void TStringGrid::SelectCurrentRow()
{
    if (m_cells.currentIndex().isValid())
        SetSelection({0, CurrentRow(), m_table.ColCount() - 1, CurrentRow()});
}

void TStringGrid::SelectCurrentColumn()
{
    if (m_cells.currentIndex().isValid())
        SetSelection({CurrentCol(), m_table.FixedRows(), CurrentCol(), m_table.RowCount() - 1});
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
            m_resizeOrigin = mouse->position().toPoint().x() - columnWidth(col);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick: {
        // On a border it fits the column rather than editing the cell beside it.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int col = mouse->button() == Qt::LeftButton ? ColumnBorderAt(mouse->position().toPoint().x()) : -1;
        if (col >= 0) {
            FitColumn(col);
            return true;
        }
        break;
    }
    case QEvent::ToolTip:
        ShowCellTip(*static_cast<QHelpEvent*>(event));
        return true;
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
    case QEvent::Resize:
        FillColumns();
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

bool TStringGrid::IsEditing() const
{
    return m_delegate->OpenEditor() != nullptr;
}

void TStringGrid::CommitEdit()
{
    TCellEditor* editor = m_delegate->OpenEditor();
    const QModelIndex index = m_delegate->EditedIndex();
    if (editor == nullptr || !index.isValid())
        return;
    m_table.SetCellFromEditor(index.column(), m_filter.TableRowOf(m_window.ShownRowOf(index.row())), editor->Text());
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TStringGrid::ClearSelectedCells()
{
    if (!m_cells.currentIndex().isValid())
        return;
    // Under a row filter the selection spans hidden rows too: only the shown ones are cleared.
    const TCellRange selection = Selection();
    std::vector<TCellRange> ranges;
    for (const grid::TLineSpan& run : m_filter.ShownRunsIn(selection.Top, selection.Bottom))
        ranges.push_back({selection.Left, run.First, selection.Right, run.First + run.Count - 1});
    if (!AllowStep(grid::CellsWriteSize(m_table, ranges, m_table.RowCount())))
        return;
    grid::CheckMemoryForClears(m_table, ranges);
    const grid::TChangeStepScope step(m_table, QString::fromLatin1(grid::StepNames::ClearCells));
    for (const TCellRange& range : ranges)
        m_table.FillRect(range, {});
}

bool TStringGrid::AllowStep(const grid::TStepSize& size) const
{
    return m_history.Keeps(size) || !m_onLargeStep || m_onLargeStep();
}

void TStringGrid::MoveCurrentDown(int rowStep)
{
    const QModelIndex current = m_cells.currentIndex();
    if (!current.isValid())
        return;
    const int row = std::clamp(current.row() + rowStep, 0, m_filter.rowCount() - 1);
    MoveCurrentTo(current.column(), m_filter.TableRowOf(row));
}

bool TStringGrid::HeaderKeyPressed(int key)
{
    const int col = *m_headerCurrentCol;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int next = std::clamp(col + (key == Qt::Key_Left ? -1 : 1), 0, m_table.ColCount() - 1);
        MoveCurrentIntoHeader(next);
        return true;
    }
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (m_table.RowCount() > m_table.FixedRows())
            MoveCurrentTo(col, m_table.FixedRows());
        return true;
    default:
        // Nothing edits or clears the header row from the keyboard.
        return true;
    }
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (m_headerCurrentCol && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)
        && HeaderKeyPressed(event->key()))
        return;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (modifiers == Qt::NoModifier) {
            Guard([this] { ClearSelectedCells(); });
            return;
        }
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Qt takes Ctrl with a movement key as "move without selecting"; a spreadsheet extends.
        if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
            ExtendSelectionToCorner(event->key() == Qt::Key_End);
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
            MoveCurrentDown(modifiers == Qt::ShiftModifier ? -1 : 1);
            return;
        }
        break;
    case Qt::Key_Space:
        // As in a spreadsheet; plain Space still types into the cell.
        if (modifiers == Qt::ShiftModifier) {
            SelectCurrentRow();
            return;
        }
        if (modifiers == Qt::ControlModifier) {
            SelectCurrentColumn();
            return;
        }
        break;
    default:
        break;
    }
    if (MoveKeyPressed(*event))
        return;
    // A key that edits edits the current cell where it is: it comes into sight first.
    const QModelIndex current = m_cells.currentIndex();
    if (current.isValid() && m_window.WindowRowOf(current.row()) < 0)
        ScrollToShown(current.column(), current.row());
    QTableView::keyPressEvent(event);
}

bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Asked only where an editor would open: an editing trigger on a cell not being edited.
    const bool opens = (trigger == QAbstractItemView::AllEditTriggers || (trigger & editTriggers()) != 0)
        && state() != QAbstractItemView::EditingState && index.isValid()
        && (trigger != QAbstractItemView::AnyKeyPressed
            || (event != nullptr && !static_cast<QKeyEvent*>(event)->text().isEmpty()));
    if (opens && !LargeEditAllowed(index))
        return false;
    m_delegate->SetReplaceOnOpen(trigger == QAbstractItemView::AnyKeyPressed);
    return QTableView::edit(index, trigger, event);
}

bool TStringGrid::LargeEditAllowed(const QModelIndex& index)
{
    if (!m_onLargeEdit)
        return true;
    const std::string_view cell = m_table.Cells(index.column(), m_filter.TableRowOf(m_window.ShownRowOf(index.row())));
    if (cell.size() <= LargeEditLines)
        return true; // too short for either limit
    const auto breaks = [&](char c) { return static_cast<std::size_t>(std::count(cell.begin(), cell.end(), c)); };
    const std::size_t lines = std::max(breaks('\n'), breaks('\r')) + 1;
    return (cell.size() <= LargeEditBytes && lines <= LargeEditLines) || m_onLargeEdit(cell.size(), lines);
}

void TStringGrid::ExtendSelectionToCorner(bool last)
{
    if (!m_cells.currentIndex().isValid())
        return;
    // The selection grows from its corner opposite the current cell.
    const TCellRange selection = Selection();
    const int anchorCol = CurrentCol() == selection.Left ? selection.Right : selection.Left;
    const int anchorRow = CurrentRow() == selection.Top ? selection.Bottom : selection.Top;
    const int col = last ? m_table.ColCount() - 1 : 0;
    const int modelRow = last ? m_filter.rowCount() - 1 : 0;
    const int row = m_filter.TableRowOf(modelRow);
    const QModelIndex target = m_filter.index(modelRow, col);
    m_anchor = m_filter.index(m_filter.ModelRowOf(anchorRow), anchorCol);
    m_cells.setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    SetSelection({std::min(anchorCol, col), std::min(anchorRow, row), std::max(anchorCol, col), std::max(anchorRow, row)});
    ScrollToShown(col, modelRow);
}

TViewState TStringGrid::CaptureViewState() const
{
    TViewState state;
    if (m_cells.currentIndex().isValid() || m_headerCurrentCol) {
        state.Col = CurrentCol();
        state.Row = CurrentRow();
    }
    state.HasSelection = m_cells.hasSelection();
    state.Selection = Selection();
    state.Widths = AllColWidths();
    return state;
}

std::vector<int> TStringGrid::AllColWidths() const
{
    std::vector<int> widths;
    widths.reserve(static_cast<std::size_t>(horizontalHeader()->count()));
    for (int col = 0; col < horizontalHeader()->count(); ++col)
        widths.push_back(columnWidth(col));
    return widths;
}

void TStringGrid::RestoreViewState(const TViewState& state)
{
    const int cols = std::min(static_cast<int>(state.Widths.size()), m_table.ColCount());
    for (int col = 0; col < cols; ++col)
        setColumnWidth(col, state.Widths[static_cast<std::size_t>(col)]);
    const int fixed = m_table.FixedRows();
    const bool colInside = state.Col >= 0 && state.Col < m_table.ColCount();
    if (colInside && state.Row >= 0 && state.Row < fixed) {
        MoveCurrentIntoHeader(state.Col);
        return;
    }
    if (colInside && state.Row >= fixed && state.Row < m_table.RowCount())
        MoveCurrentTo(state.Col, state.Row);
    if (state.HasSelection)
        SetSelection(state.Selection);
    else
        m_cells.clearSelection();
}

} // namespace quillon::view
