// The table's operations: each checks its arguments, does nothing when nothing would change,
// and otherwise becomes one change object, made at once and recorded. They live with the
// changes they make, so that the model itself knows a change only by its interface.
#include "grid/model/GridTable.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

#include "grid/changes/CellsChange.h"
#include "grid/changes/ChangeCode.h"
#include "grid/changes/ChangeStep.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/changes/RecordedChange.h"
#include "grid/base/GridMessages.h"
#include "grid/changes/LinesChange.h"
#include "grid/base/MemoryRelease.h"
#include "grid/changes/MoveLinesChange.h"
#include "grid/changes/PermuteRowsChange.h"
#include "grid/changes/ReplaceTableChange.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/model/ChangeJournal.h"
#include "grid/model/RecordBytes.h"

namespace quillon::grid {

namespace {

[[noreturn]] void OutOfRange()
{
    throw EGridError(GridMessages::GridIndexOutOfRange);
}

// True when the span first .. first + count - 1 lies inside 0 .. size - 1.
bool SpanInside(int first, int count, int size)
{
    // The sum is made in 64 bits, so a large first plus count cannot overflow int. A count of 0
    // passes with first equal to size, which is how the callers accept an insertion after the last
    // line.
    return first >= 0 && count >= 0 && static_cast<long long>(first) + count <= size;
}

} // namespace

TGridTable::TGridTable(QObject* parent) : QAbstractTableModel(parent) {}

TGridTable::~TGridTable() = default;

void TGridTable::CheckCell(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        throw EGridError(GridMessages::CellIndexOutOfRange(col, row));
}

void TGridTable::CheckRow(int row) const
{
    if (row < 0 || row >= RowCount())
        OutOfRange();
}

void TGridTable::CheckRange(const TCellRange& range) const
{
    if (range.Left < 0 || range.Top < 0 || range.Left > range.Right || range.Top > range.Bottom
        || range.Right >= ColCount() || range.Bottom >= RowCount())
        OutOfRange();
}

std::string_view TGridTable::Cells(int col, int row) const
{
    CheckCell(col, row);
    return m_content.Rows[row].TextView(col);
}

// Steps nest: the outermost call alone opens a step and gives it its name, and the calls inside it
// add to the same step.
void TGridTable::BeginStep(const QString& name)
{
    if (m_stepDepth == 0) {
        auto step = std::make_unique<TChangeStep>(name);
        if (m_recorder != nullptr)
            m_recorder->StepStarting();
        m_openStep = std::move(step);
        if (Journalling())
            m_journal->StepBegun(name);
    }
    ++m_stepDepth;
}

void TGridTable::EndStep()
{
    // The depth is lowered just when it is above 0, so a surplus call does nothing, and an inner
    // end leaves the step open.
    if (m_stepDepth == 0 || --m_stepDepth > 0)
        return;
    // m_openStep is emptied before the journal and the recorder are called, so neither is called
    // with the step still open. Without a recorder the step dies here, along with what its changes
    // hold.
    std::unique_ptr<TChangeStep> step = std::move(m_openStep);
    if (Journalling())
        m_journal->StepEnded();
    if (m_recorder != nullptr)
        m_recorder->StepFinished(std::move(step));
}

// Runs one change inside a step, its own or the one already open, so the operations between
// BeginStep and the matching EndStep are undone together. A record passed by the caller is used as
// it is; with an empty one the change writes its own.
void TGridTable::Apply(std::unique_ptr<TTableChange> change, const char* name, TChangeRecord record)
{
    const TChangeStepScope scope(*this, QString::fromLatin1(name));
    m_openStep->ReserveOneMore();
    const bool journalled = Journalling();
    // The record has to be written before Redo, which can alter what the change holds:
    // TReplaceTableChange exchanges its new table for the old one there.
    if (journalled && record.empty())
        record = RecordOf(*change, false);
    // Redo comes before both entries: if it throws, neither the step nor the journal names a
    // change that was not made.
    change->Redo(*this);
    m_openStep->Add(std::move(change));
    if (journalled)
        m_journal->ChangeMade(std::move(record));
}

bool TGridTable::Journalling() const
{
    return m_journal != nullptr && m_journal->Recording();
}

void TGridTable::SetCells(int col, int row, std::string_view text)
{
    CheckCell(col, row);
    if (m_content.Rows[row].TextView(col) == text)
        return;
    csv::TCSVRow texts;
    texts.AppendNewCell(text);
    Apply(std::make_unique<TCellsChange>(TCellRange{col, row, col, row}, std::move(texts)), StepNames::EditCell);
}

namespace {
// A cell named twice takes its last text, as texts written one after another leave it; the
// change names each cell once, so that swapping the texts back gives the old ones back.
void KeepLastOfEachCell(std::vector<TCellPosition>& cells, csv::TCSVRow& texts)
{
    // The list's places sorted by cell, the later place first among equal cells.
    std::vector<std::size_t> order(cells.size());
    // Equal cells end up side by side, later place first, so an entry whose cell equals the one
    // before it is an earlier text to drop. For the cells A, B, A at places 0, 1, 2 the order is
    // 2, 0, 1, and place 0 is dropped.
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto key = [&](std::size_t i) { return std::pair(cells[i].Col, cells[i].Row); };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return key(a) != key(b) ? key(a) < key(b) : a > b;
    });
    std::vector<bool> dropped(cells.size());
    bool any = false;
    for (std::size_t k = 1; k < order.size(); ++k) {
        if (key(order[k]) == key(order[k - 1])) {
            dropped[order[k]] = true;
            any = true;
        }
    }
    if (!any)
        return;
    std::vector<TCellPosition> kept;
    csv::TCSVRow keptTexts;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (dropped[i])
            continue;
        kept.push_back(cells[i]);
        keptTexts.AppendNewCell(texts.TextView(static_cast<int>(i)));
    }
    cells = std::move(kept);
    texts = std::move(keptTexts);
}
} // namespace

void TGridTable::SetCellList(std::vector<TCellPosition> cells, csv::TCSVRow texts)
{
    if (static_cast<int>(cells.size()) != texts.Width())
        throw EGridError(GridMessages::TextCountMismatch);
    for (const TCellPosition& cell : cells)
        CheckCell(cell.Col, cell.Row);
    if (cells.empty())
        return;
    KeepLastOfEachCell(cells, texts);
    // For a table left in its file the record is needed whether or not a journal is running, as
    // the step keeps how to make the change again; TCellListChange serves here just for its
    // encoding.
    if (m_content.Rows.OnFile()) {
        std::string record;
        TRecordWriter out(record);
        TCellListChange::EncodeList(out, cells, texts);
        WriteCellListOnFile(cells, texts, std::move(record));
        return;
    }
    Apply(std::make_unique<TCellListChange>(std::move(cells), std::move(texts)), StepNames::EditCells);
}

void TGridTable::SetRectTexts(TCellRange range, const std::vector<std::string>& texts)
{
    CheckRange(range);
    const int width = range.Right - range.Left + 1;
    if (static_cast<long long>(width) * (range.Bottom - range.Top + 1) != static_cast<long long>(texts.size()))
        throw EGridError(GridMessages::TextCountMismatch);
    csv::TCSVRow block;
    std::size_t bytes = 0;
    for (const std::string& text : texts)
        bytes += text.size();
    block.ReserveMore(texts.size(), bytes);
    bool differs = false;
    std::size_t i = 0;
    for (int row = range.Top; row <= range.Bottom; ++row) {
        for (int col = range.Left; col <= range.Right; ++col, ++i) {
            differs = differs || m_content.Rows[row].TextView(col) != texts[i];
            block.AppendNewCell(texts[i]);
        }
    }
    if (!differs)
        return;
    if (m_content.Rows.OnFile()) {
        std::string record;
        TRecordWriter out(record);
        out.Put(TChangeCode::CellsInRect);
        out.PutRange(range);
        out.PutRow(block);
        // The block is row by row, so a cell's text is found from its place in the rectangle: with
        // Left 2, Right 4 and Top 5, column 3 of row 6 is text 1 * 3 + 3 - 2 = 4.
        WriteOnFile(
            range, [&](int col, int row) { return block.TextView((row - range.Top) * width + col - range.Left); },
            bytes, false, std::move(record), StepNames::EditCells);
        return;
    }
    Apply(std::make_unique<TCellsChange>(range, std::move(block)), StepNames::EditCells);
}

void TGridTable::FillRect(TCellRange range, std::string_view text)
{
    CheckRange(range);
    bool differs = false;
    for (int row = range.Top; row <= range.Bottom && !differs; ++row)
        for (int col = range.Left; col <= range.Right && !differs; ++col)
            differs = m_content.Rows[row].TextView(col) != text;
    if (!differs)
        return;
    const char* name = text.empty() ? StepNames::ClearCells : StepNames::EditCells;
    // A column of millions of cells filled is one text in the journal, not millions.
    TChangeRecord record;
    // A table left in its file needs the record even with no journal, because WriteOnFile takes
    // it.
    if (Journalling() || m_content.Rows.OnFile()) {
        TRecordWriter out(record);
        out.Put(TChangeCode::FillRect);
        out.PutRange(range);
        out.PutText(text);
    }
    if (m_content.Rows.OnFile()) {
        WriteOnFile(range, [&](int, int) { return text; }, text.size(), true, std::move(record.Bytes), name);
        return;
    }
    csv::TCSVRow block;
    const std::size_t cells = static_cast<std::size_t>(range.Right - range.Left + 1) * (range.Bottom - range.Top + 1);
    block.ReserveMore(cells, cells * text.size());
    for (std::size_t i = 0; i < cells; ++i)
        block.AppendNewCell(text);
    Apply(std::make_unique<TCellsChange>(range, std::move(block)), name, std::move(record));
}

std::vector<std::string> TGridTable::RowTexts(int row) const
{
    CheckRow(row);
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(ColCount()));
    for (int col = 0; col < ColCount(); ++col)
        texts.emplace_back(m_content.Rows[row].TextView(col));
    return texts;
}

void TGridTable::SetRowTexts(int row, const std::vector<std::string>& texts)
{
    CheckRow(row);
    // Texts past the last column are left out, and columns past the last text stay as they are:
    // with 3 columns, 5 texts write 3 cells and 2 texts write 2.
    const int count = std::min(static_cast<int>(texts.size()), ColCount());
    if (count > 0)
        SetRectTexts({0, row, count - 1, row}, {texts.begin(), texts.begin() + count});
}

void TGridTable::ClearRow(int row)
{
    CheckRow(row);
    if (ColCount() > 0)
        FillRect({0, row, ColCount() - 1, row}, {});
}

void TGridTable::InsertLines(TAxis axis, int index, int count)
{
    // index may equal the line count, which puts the lines at the end. The room left is found by
    // subtraction, as adding count to the line count could overflow int.
    if (!SpanInside(index, 0, LineCount(axis)) || count < 0 || count > std::numeric_limits<int>::max() - LineCount(axis))
        OutOfRange();
    if (count == 0)
        return;
    Apply(TLinesChange::Insertion(axis, index, count),
          axis == TAxis::Columns ? StepNames::InsertColumns : StepNames::InsertRows);
}

void TGridTable::DuplicateLine(TAxis axis, int source, int index)
{
    const int lines = LineCount(axis);
    // source has to name a line, while index may also be the place after the last one. Both count
    // the lines as they are before the copy goes in.
    if (!SpanInside(source, 1, lines) || !SpanInside(index, 0, lines) || lines == std::numeric_limits<int>::max())
        OutOfRange();
    if (axis == TAxis::Rows) {
        // The row is copied into the change before the table shifts, so it does not matter whether
        // index lies before or after source.
        Apply(TLinesChange::InsertionOf(index, {m_content.Rows[static_cast<std::size_t>(source)]}),
              StepNames::InsertRows);
        return;
    }
    // The copied column's cells may lie in the file: what was done, not what it copied, is
    // what the journal can make again.
    TChangeRecord record;
    if (Journalling()) {
        TRecordWriter out(record);
        out.Put(TChangeCode::DuplicateLine);
        out.Put(axis);
        out.Put<std::int32_t>(source);
        out.Put<std::int32_t>(index);
    }
    Apply(TLinesChange::InsertionOf(index, 1, CopyColumns(source, 1)), StepNames::InsertColumns, std::move(record));
}

void TGridTable::InsertRowsOf(int index, std::vector<csv::TCSVRow> rows)
{
    if (!SpanInside(index, 0, RowCount()) || rows.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - RowCount()))
        OutOfRange();
    if (!rows.empty())
        Apply(TLinesChange::InsertionOf(index, std::move(rows)), StepNames::InsertRows);
}

void TGridTable::InsertColumnsOf(int index, int count, csv::TCSVRow cells)
{
    // cells has to fill each new column in every row: 2 columns for a table of 3 rows need 6
    // cells. A table left in its file is refused.
    if (!SpanInside(index, 0, ColCount()) || count <= 0 || count > std::numeric_limits<int>::max() - ColCount()
        || m_content.Rows.OnFile()
        || static_cast<long long>(cells.Width()) != static_cast<long long>(count) * RowCount())
        OutOfRange();
    TColumnSpan span;
    span.Cells = std::move(cells);
    Apply(TLinesChange::InsertionOf(index, count, std::move(span)), StepNames::InsertColumns);
}

void TGridTable::DeleteLines(TAxis axis, int first, int count)
{
    if (!SpanInside(first, count, LineCount(axis)))
        OutOfRange();
    if (count == 0)
        return;
    Apply(TLinesChange::Removal(axis, first, count),
          axis == TAxis::Columns ? StepNames::RemoveColumns : StepNames::RemoveRows);
}

void TGridTable::MoveLines(TAxis axis, int first, int count, int to)
{
    const int lines = LineCount(axis);
    // to is where the first line stands after the move, so the span has to fit there as well: in a
    // table of 10 lines a span of 3 can go to 7 at most.
    if (!SpanInside(first, count, lines) || !SpanInside(to, count, lines))
        OutOfRange();
    if (count == 0 || first == to)
        return;
    const bool columns = axis == TAxis::Columns;
    const char* name = count == 1 ? (columns ? StepNames::MoveColumn : StepNames::MoveRow)
                                  : (columns ? StepNames::MoveColumns : StepNames::MoveRows);
    Apply(std::make_unique<TMoveLinesChange>(axis, first, count, to), name);
}

// order counts from first, and entry i names the row that place i receives: with first 10, the
// order 2, 0, 1 puts row 12 at row 10.
void TGridTable::PermuteRows(int first, std::vector<int> order)
{
    const int count = static_cast<int>(order.size());
    if (!SpanInside(first, count, RowCount()))
        OutOfRange();
    std::vector<bool> seen(order.size());
    bool identity = true;
    for (int i = 0; i < count; ++i) {
        const int from = order[static_cast<std::size_t>(i)];
        // With as many entries as rows, entries that are in range and not repeated name each row
        // once, so no row is lost or doubled.
        if (from < 0 || from >= count || seen[static_cast<std::size_t>(from)])
            OutOfRange();
        seen[static_cast<std::size_t>(from)] = true;
        identity = identity && from == i;
    }
    if (!identity)
        Apply(std::make_unique<TPermuteRowsChange>(first, std::move(order)), StepNames::Sort);
}

void TGridTable::ReplaceTable(TTableContent content)
{
    Apply(std::make_unique<TReplaceTableChange>(std::move(content)), StepNames::ReplaceTable);
}

void TGridTable::SetLineCount(TAxis axis, int count)
{
    // A negative count is taken as 0. Lines come and go at the end: from 5 lines, a count of 8
    // inserts 3 before index 5, and a count of 2 deletes the 3 from index 2 on.
    count = std::max(count, 0);
    const int lines = LineCount(axis);
    if (count > lines)
        InsertLines(axis, lines, count - lines);
    else if (count < lines)
        DeleteLines(axis, count, lines - count);
}

void TGridTable::SetFixedRows(int count)
{
    if (count < 0 || count > 1)
        throw EGridError(GridMessages::FixedRowsTooMany);
    // The setting is kept apart from the number of fixed rows, which FixedRowsFor works out from
    // the row count. No change object is made for it, so the journal is told here directly.
    m_headerRowOn = count > 0;
    if (Journalling())
        m_journal->HeaderRowSet(m_headerRowOn);
    SetFixedRowsQuietly(FixedRowsFor(RowCount()));
    emit FixedRowsChanged();
}

void TGridTable::AdoptRows(TRowStore&& rows, int colCount, const text::TTextFormat& format)
{
    {
        // After the swap loaded holds the old table. The inner block frees it before KeepFoundRows
        // calls ReleaseFreedMemory, which would otherwise run while the old rows are still held.
        TTableContent loaded{std::move(rows), colCount, format};
        SwapContent(loaded);
    } // the old table is freed here
    KeepFoundRows();
}

TTableContent TGridTable::ShowRowsOnDisk(std::shared_ptr<TFileRowIndex> file, const text::TTextFormat& format)
{
    const auto colCount = static_cast<int>(file->Widest());
    TTableContent shown{TRowStore(std::move(file), colCount), colCount, format};
    SwapContent(shown);
    // shown now holds the table that was there before; PutBack can bring it back.
    return shown;
}

void TGridTable::ShowFoundRows()
{
    const auto widest = static_cast<int>(m_content.Rows.File()->Widest());
    if (widest > ColCount()) {
        ShapeChangeBegins();
        beginInsertColumns({}, ColCount(), widest - 1);
        m_content.Rows.WidenFileColumns(widest);
        m_content.ColCount = widest;
        endInsertColumns();
    }
    const int fixedBefore = FixedRows();
    const int rowsBefore = RowCount();
    const auto found = static_cast<int>(m_content.Rows.File()->RowCount());
    if (found == rowsBefore)
        return;
    const int fixedAfter = FixedRowsFor(found);
    // The model's rows leave out the fixed ones, so row numbers are shifted down by their count.
    // Going from 0 rows to 5 with fixedAfter 1 announces model rows 0 to 3; going from 0 to 1
    // announces none, as that row is the header.
    const int modelFirst = rowsBefore - fixedBefore;
    const int modelEnd = found - fixedAfter;
    ShapeChangeBegins();
    if (modelEnd > modelFirst)
        beginInsertRows({}, modelFirst, modelEnd - 1);
    m_content.Rows.TakeFoundRows();
    m_fixedRows = fixedAfter;
    if (modelEnd > modelFirst)
        endInsertRows();
    if (fixedAfter != fixedBefore)
        HeaderRowsTouched(fixedBefore, m_headerRowOn);
}

void TGridTable::KeepFoundRows()
{
    if (m_recorder != nullptr)
        m_recorder->TableReplaced();
    // The changes collected so far were made on the table that is gone, so the open step starts
    // again empty under its name. m_stepDepth stays, and the pending EndStep calls still match.
    if (m_openStep)
        m_openStep = std::make_unique<TChangeStep>(m_openStep->Name());
    ReleaseFreedMemory();
}

void TGridTable::PutBack(TTableContent&& content)
{
    // The two tables change places, so content is left with the one that was shown. No change
    // object is made, so there is nothing to undo.
    SwapContent(content);
}

std::size_t TGridTable::MemoryBytes() const
{
    return m_content.Rows.MemoryBytes();
}

void TGridTable::LockRedraw()
{
    ++m_lockDepth;
}

void TGridTable::UnlockRedraw()
{
    // Locks nest: cell changes are flushed when the last lock goes, and an unlock without a lock
    // does nothing.
    if (m_lockDepth > 0 && --m_lockDepth == 0)
        FlushCellChanges();
}

} // namespace quillon::grid
