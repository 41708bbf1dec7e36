#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>

#include "grid/model/Axis.h"
#include "grid/model/CellRange.h"
#include "grid/model/ReadOnlyTable.h"
#include "grid/model/RecordBytes.h"
#include "grid/model/TableContent.h"

namespace quillon::grid {

class IChangeJournal;
class IChangeRecorder;
class TFileRowIndex;
class TChangeStep;
class TTableChange;

// The table the grid shows and edits, and the one place it changes. Every operation checks
// its indices, becomes a change object that can be undone, and tells the view with one
// notification pair. A row holds at most ColCount cells and reads the ones it lacks as
// empty; it grows only where text is written beyond its end. Changes made while a step is
// open (BeginStep) form one undo step; any other change is a step of its own. Finished steps
// go to the recorder; without one they are dropped.
// Rows below FixedRows are the model's rows, every one of them (a row filter is a model over
// this one); a fixed row 0 is the view's header. Whether row
// 0 is the header is the user's setting (HeaderRowOn), kept while the table has no rows and
// through every change, so the menu's mark and the table never disagree.
class TGridTable : public QAbstractTableModel, public IReadOnlyTable {
    Q_OBJECT

public:
    explicit TGridTable(QObject* parent = nullptr);
    ~TGridTable() override;

    // The grid contract.
    [[nodiscard]] std::string_view Cells(int col, int row) const override;
    void SetCells(int col, int row, std::string_view text);
    [[nodiscard]] int ColCount() const override { return m_content.ColCount; }
    void SetColCount(int count) { SetLineCount(TAxis::Columns, count); }
    [[nodiscard]] int RowCount() const override { return static_cast<int>(m_content.Rows.size()); }
    void SetRowCount(int count) { SetLineCount(TAxis::Rows, count); }
    [[nodiscard]] int FixedRows() const override { return m_fixedRows; }
    // Shows or hides the header row; a matter of looks, so not an undo step. On a table
    // without rows the setting waits for the first row.
    void SetFixedRows(int count);
    [[nodiscard]] bool HeaderRowOn() const { return m_headerRowOn; }
    void MoveColumn(int from, int to) { MoveLines(TAxis::Columns, from, 1, to); }
    void MoveRow(int from, int to) { MoveLines(TAxis::Rows, from, 1, to); }
    void InsertColumn(int index) { InsertLines(TAxis::Columns, index, 1); }
    void InsertRow(int index) { InsertLines(TAxis::Rows, index, 1); }
    void DeleteColumn(int index) { DeleteLines(TAxis::Columns, index, 1); }
    void DeleteRow(int index) { DeleteLines(TAxis::Rows, index, 1); }
    // Stores text typed into the cell's editor; bytes the user did not change stay as they were.
    void SetCellFromEditor(int col, int row, const QString& edited);
    [[nodiscard]] std::vector<std::string> RowTexts(int row) const;
    void SetRowTexts(int row, const std::vector<std::string>& texts);
    void ClearRow(int row);
    // Nestable. While locked, cell changes are told to the view once, at the last unlock;
    // changes of shape still go out as they happen. TRedrawLock is the guard.
    void LockRedraw();
    void UnlockRedraw();

    // Range operations, one change each.
    [[nodiscard]] int LineCount(TAxis axis) const { return axis == TAxis::Columns ? ColCount() : RowCount(); }
    // Growing appends empty lines; shrinking drops the last ones.
    void SetLineCount(TAxis axis, int count);
    // `count` empty lines before `index` (0 to LineCount).
    void InsertLines(TAxis axis, int index, int count);
    void DeleteLines(TAxis axis, int first, int count);
    // A copy of line `source` put in before `index` (0 to LineCount).
    void DuplicateLine(TAxis axis, int source, int index);
    // Moves the span so that its first line lands at `to`; the lines it passes shift over.
    void MoveLines(TAxis axis, int first, int count, int to);
    // Reorders rows first .. first + order.size() - 1: row first + i receives the row that was
    // at first + order[i]. `order` must be a permutation of 0 .. size - 1. The current cell and
    // the selection keep their indices.
    void PermuteRows(int first, std::vector<int> order);
    // Writes `texts` into the rectangle, row by row.
    void SetRectTexts(TCellRange range, const std::vector<std::string>& texts);
    void FillRect(TCellRange range, std::string_view text);
    // Writes texts[i] into cells[i], cells anywhere in the table, as one change.
    void SetCellList(std::vector<TCellPosition> cells, csv::TCSVRow texts);
    // Replaces everything with `content`, as one step that can be undone (a new table).
    void ReplaceTable(TTableContent content);

    // Replaces everything with a loaded file. Not a step: the recorded history is dropped
    // with the old table, whose memory goes back to the system.
    void AdoptRows(TRowStore&& rows, int colCount, const text::TTextFormat& format = {});

    // Shows the rows of a file left on disk while `file` is still being indexed, and gives the
    // table it replaced, so that a cancel can put it back (PutBack). The view follows the rows
    // found as ShowFoundRows is called; KeepFoundRows ends the load, as AdoptRows does.
    TTableContent ShowRowsOnDisk(std::shared_ptr<TFileRowIndex> file, const text::TTextFormat& format);
    void ShowFoundRows();
    void KeepFoundRows();
    void PutBack(TTableContent&& content);

    // Steps. Nestable; the outermost name counts. TChangeStepScope is the guard.
    void BeginStep(const QString& name);
    void EndStep();
    void SetRecorder(IChangeRecorder* recorder) { m_recorder = recorder; }
    // Where each change is written down as it is made; none: nowhere.
    void SetJournal(IChangeJournal* journal) { m_journal = journal; }

    // The rows `rows` before row `index`, and `count` columns before column `index` whose
    // cells `cells` gives row by row for every row of a table in memory: changes read back
    // from a recovery journal.
    void InsertRowsOf(int index, std::vector<csv::TCSVRow> rows);
    void InsertColumnsOf(int index, int count, csv::TCSVRow cells);

    // The rows, read in place by the writers.
    [[nodiscard]] const TRowStore& Rows() const { return m_content.Rows; }
    // The encoding and row ends of the file the table came from. Changing the encoding (a
    // table saved as UTF-8 instead) is no undo step.
    [[nodiscard]] const text::TTextFormat& Format() const { return m_content.Format; }
    void SetEncoding(const text::TTextEncoding& encoding) { m_content.Format.Encoding = encoding; }
    // Bytes held by the table.
    [[nodiscard]] std::size_t MemoryBytes() const;
    // For a table left in its file: what writing the range will hold for the undo history,
    // and the most memory it takes while it is made, when `textBytes` of new texts, all one
    // text (`oneText`) or one for each cell, go into it.
    struct TOverlayWriteSize {
        std::size_t Held = 0;
        std::size_t Peak = 0;
    };
    [[nodiscard]] TOverlayWriteSize OverlayWriteSize(const TCellRange& range, std::size_t textBytes, bool oneText) const;
    // The same for writing `newTextBytes` of texts into scattered cells.
    [[nodiscard]] TOverlayWriteSize OverlayListSize(const std::vector<TCellPosition>& cells, std::size_t newTextBytes) const;

    // The model.
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A read of the rows left in the file failed where no exception may pass (painting, a
    // view's handling of a change): told once for each table through ReadFailed, after the
    // handling is over.
    void ReportReadFailure(const std::exception& error) const;

signals:
    // FixedRows or the header row's setting changed.
    void FixedRowsChanged();
    // Lines are about to be inserted, removed or moved (a view may let go of a selection too
    // large to carry along cheaply).
    void ShapeChanging();
    // Rows moved into or out of the header row: table rows first .. first + count - 1 now
    // start at `to`. A view's current cell that was one of them, or was pushed aside, follows.
    void RowsMovedAtHeader(int first, int count, int to);
    // The rows took other places among themselves (a sort): told before their dataChanged, so
    // that a view of some of them can tell this from an edit and look at them again.
    void RowsReordered();
    // An edit typed into a cell could not be stored; the text says why.
    void EditRejected(const QString& message);
    // The rows left in the file could not be read to be shown (another program changed the
    // file); told once for each table.
    void ReadFailed(const QString& message);

private:
    friend class TCellsChange;
    friend class TCellListChange;
    friend class TColumnOverlayChange;
    friend class TLinesChange;
    friend class TMoveLinesChange;
    friend class TPermuteRowsChange;
    friend class TReplaceTableChange;

    void CheckCell(int col, int row) const;
    // The cell's text for the view, empty when it cannot be read.
    [[nodiscard]] std::string_view ShownText(int col, int row) const;
    void CheckRow(int row) const;
    void CheckRange(const TCellRange& range) const;
    // Makes the change for the first time and adds it to the open step (or to a step of its
    // own named `name`).
    // `record`, when given, is how the journal writes the change down instead of the change's
    // own record.
    void Apply(std::unique_ptr<TTableChange> change, const char* name, TChangeRecord record = {});
    // A journal takes the changes down now.
    [[nodiscard]] bool Journalling() const;

    // The storage operations the changes are made of. Each tells the view with one
    // notification pair. They record nothing.
    void SwapCells(const TCellRange& range, csv::TCSVRow& texts);
    // The same for scattered cells: texts[i] goes into cells[i].
    void SwapCellList(const std::vector<TCellPosition>& cells, csv::TCSVRow& texts);
    // Writes the patches into their columns' overlays and the texts into the cells of rows held
    // in memory, giving back what they replaced; `bounds` holds them all.
    void SwapColumnPatches(const TCellRange& bounds, const std::vector<TCellPosition>& heldCells,
                           csv::TCSVRow& heldTexts, std::vector<TColumnPatch>& patches, std::size_t heldFrom);
    // Writes into a table left in its file through column overlays (see TColumnOverlayChange),
    // after checking that the memory it takes is left. `textAt(col, row)` gives each cell's
    // new text; `record` makes the change again.
    using TTextAt = std::function<std::string_view(int col, int row)>;
    void WriteOnFile(const TCellRange& range, const TTextAt& textAt, std::size_t textBytes, bool oneText,
                     std::string record, const char* name);
    void WriteCellListOnFile(const std::vector<TCellPosition>& cells, const csv::TCSVRow& texts, std::string record);
    // `headerGoes`: the span takes the header row along, and the header setting with it;
    // `headerReturns` puts both back.
    TRowSpan TakeRows(int first, int count, bool headerGoes);
    void PutRows(int index, TRowSpan&& rows, bool headerReturns);
    // The span's cells of every row held in memory, row by row, in one block sized once.
    [[nodiscard]] TColumnSpan CopyColumns(int first, int count) const;
    TColumnSpan TakeColumns(int first, int count);
    // An empty span puts empty columns.
    void PutColumns(int index, int count, TColumnSpan&& columns);
    void ShiftRows(int first, int count, int to);
    void ShiftColumns(int first, int count, int to);
    void ReorderRows(int first, const std::vector<int>& order, TReorder how);
    void SwapContent(TTableContent& content);

    // View notifications. Cell changes made under the redraw lock are gathered into one
    // rectangle, told before the next change of shape or at the last unlock.
    void CellsChanged(const TCellRange& range);
    void FlushCellChanges();
    void NotifyCells(const TCellRange& range);
    // Makes `change`, which rearranges rows so that old table row r ends at newRowOf(r), as
    // one layout change that keeps the view's current cell and selection on their content.
    template <typename NewRowOf, typename Change>
    void RowsRearranged(NewRowOf newRowOf, Change change);
    // The header row shows other texts now.
    void HeaderRowChanged();
    // Rows moved in or out at the header: its texts, and maybe whether it is shown, changed.
    void HeaderRowsTouched(int fixedBefore, bool onBefore);
    // The header rows a table of `rowCount` rows shows under the current setting.
    [[nodiscard]] int FixedRowsFor(int rowCount) const { return m_headerRowOn && rowCount > 0 ? 1 : 0; }
    // Tells the gathered cell changes, then that lines are about to come, go or move.
    void ShapeChangeBegins();
    void SetFixedRowsQuietly(int count);

    TTableContent m_content;
    int m_fixedRows = 0;
    bool m_headerRowOn = false;
    IChangeRecorder* m_recorder = nullptr;
    IChangeJournal* m_journal = nullptr;
    std::unique_ptr<TChangeStep> m_openStep;
    int m_stepDepth = 0;
    int m_lockDepth = 0;
    bool m_cellsDirty = false;
    mutable bool m_readFailed = false;
    TCellRange m_dirtyRange;
};

} // namespace quillon::grid
