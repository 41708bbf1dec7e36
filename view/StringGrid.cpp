// The grid put together: its parts, how it follows the table and its filter, and editing.
#include "view/StringGrid.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include <QHeaderView>
#include <QSignalBlocker>

#include "grid/changes/StepSize.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/base/GridMessages.h"
#include "view/EditorFill.h"

namespace quillon::view {

using grid::TCellRange;

namespace {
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
        connect(&m_filter, signal, this, [this] { FitWindow(TopRow()); });
    connect(&m_filter, &QAbstractItemModel::rowsMoved, this, [this] { FitWindow(TopRow()); });
    connect(&m_filter, &QAbstractItemModel::layoutChanged, this, [this] { FitWindow(TopRow()); });
    connect(&m_filter, &QAbstractItemModel::modelReset, this, [this] { FitWindow(TopRow()); });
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

void TStringGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    horizontalHeader()->setDefaultSectionSize(width);
}

// Row heights live in the vertical header, which holds them even while it is hidden.
int TStringGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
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

bool TStringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Asked only where an editor would open: an editing trigger on a cell not being edited.
    const bool opens = (trigger == QAbstractItemView::AllEditTriggers || (trigger & editTriggers()) != 0)
        && state() != QAbstractItemView::EditingState && index.isValid()
        && (trigger != QAbstractItemView::AnyKeyPressed
            || (event != nullptr && !static_cast<QKeyEvent*>(event)->text().isEmpty()));
    // Asked before the base class opens anything, so a refusal leaves the cell as it was with no
    // editor.
    if (opens && !LargeEditAllowed(index))
        return false;
    // Must be set before the base call, which is what opens the editor. Typing replaces the text;
    // a double click or the edit key keeps it.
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

} // namespace quillon::view
