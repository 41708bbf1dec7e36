#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QTableView>
#include <QTimer>

class QHelpEvent;

#include "grid/model/CellRange.h"
#include "grid/Color.h"
#include "grid/model/GridTable.h"
#include "view/CellDelegate.h"
#include "view/FixedRowHeader.h"
#include "view/GridMove.h"
#include "view/RowFilterModel.h"
#include "view/RowWindowModel.h"
#include "view/UndoHistory.h"
#include "view/ViewState.h"

namespace quillon::view {

// The table on screen: a view of a TGridTable with its undo history, a fixed row height,
// in-place editing, rectangular selection and columns resized by dragging their borders and
// moved by dragging their headers. A fixed row 0 is shown as the header, neither selectable
// nor scrolled; the current cell is there only when a row command moved it there with its
// row, and any key that moves goes back among the cells below. Keys as in a spreadsheet:
// Delete and Backspace clear the selected cells, Enter and Shift+Enter move down and up, F2
// edits, typing replaces the cell's text, Ctrl+Shift+Home and Ctrl+Shift+End extend the
// selection to the first and the last cell, Shift+Space selects the current row and
// Ctrl+Space the current column.
// The view scrolls by rows: Qt's view holds only the rows in sight (TRowWindowModel), and the
// current cell and the selection are kept over all shown rows here, so that any row count
// shows at any row height.
// What a draw handler learns of a cell about to be painted, and the background it may give it.
struct TCellDrawing {
    int Col = 0;
    int Row = 0; // counted from the table's row 0, a header row included
    QRect Rect;
    std::optional<QColor> Background;
};
using TDrawCellHandler = std::function<void(TCellDrawing&)>;

class TStringGrid : public QTableView, public IViewStateKeeper {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* parent = nullptr);

    [[nodiscard]] grid::TGridTable& Table() { return m_table; }
    [[nodiscard]] const grid::TGridTable& Table() const { return m_table; }
    // The rows on show, the model the grid reads the table through: where a row filter is set.
    [[nodiscard]] TRowFilterModel& Filter() { return m_filter; }
    [[nodiscard]] const TRowFilterModel& Filter() const { return m_filter; }
    [[nodiscard]] TUndoHistory& History() { return m_history; }
    // The rows Qt's view holds: those in sight.
    [[nodiscard]] const TRowWindowModel& Window() const { return m_window; }

    // The shown row at the top of the cells (counted as the filter's model counts them), and
    // how many rows fit whole below it.
    [[nodiscard]] int TopRow() const { return m_window.Top(); }
    void SetTopRow(int shownRow);
    [[nodiscard]] int WholeRowsInSight() const;
    // Where a cell of the table is on screen, in the viewport's coordinates; empty when it
    // is not in sight (a hidden row, a row scrolled away).
    [[nodiscard]] QRect CellRect(int col, int row) const;
    // Scrolls the cell of the table into view.
    void ShowCell(int col, int row);
    // Makes the cell of the table current in the middle of the view (the header's cell when
    // the row is the header row).
    void GoTo(int col, int row);

    [[nodiscard]] int CurrentCol() const;
    void SetCurrentCol(int col);
    [[nodiscard]] int CurrentRow() const;
    void SetCurrentRow(int row);
    [[nodiscard]] grid::TCellRange Selection() const;
    void SetSelection(grid::TCellRange range);
    // The whole row or column of the current cell, below the header; the current cell stays.
    void SelectCurrentRow();
    void SelectCurrentColumn();
    // Row numbers (the table's, as the status bar counts them) down the left side; a click on
    // one selects its row.
    [[nodiscard]] bool RowNumbers() const { return !verticalHeader()->isHidden(); }
    void SetRowNumbers(bool on) { verticalHeader()->setVisible(on); }

    [[nodiscard]] int ColWidths(int col) const { return columnWidth(col); }
    void SetColWidths(int col, int width) { setColumnWidth(col, width); }
    // Every column's width, in column order.
    [[nodiscard]] std::vector<int> AllColWidths() const;
    [[nodiscard]] int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int width);
    [[nodiscard]] int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    // The look. Rows below the header alternate Color (the first, third...) and
    // AlternateColor; the header row shows FixedColor. Colours are kept as the values they
    // were given, so a system colour stays one.
    [[nodiscard]] grid::TColor Color() const { return m_color; }
    void SetColor(grid::TColor color);
    [[nodiscard]] grid::TColor AlternateColor() const { return m_alternateColor; }
    void SetAlternateColor(grid::TColor color);
    [[nodiscard]] grid::TColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(grid::TColor color);
    // The font of every cell, the header included; rows grow with it so that no text is cut.
    [[nodiscard]] QFont CellFont() const { return font(); }
    void SetCellFont(const QFont& font);
    [[nodiscard]] grid::TColor FontColor() const { return m_fontColor; }
    void SetFontColor(grid::TColor color);
    // All columns share the inner width, the last one taking the remainder too.
    [[nodiscard]] bool AutoFillColumns() const { return m_autoFillColumns; }
    void SetAutoFillColumns(bool on);
    // Makes the column as wide as its widest text among the rows on screen and the first
    // FitMeasuredRows (the header's text included), at most the width of the cells' area.
    // What a double click on the column's right border does.
    void FitColumn(int col);
    static constexpr int FitMeasuredRows = 10000;
    // A cell whose text is cut off on screen shows at most this many characters of it in a tip.
    static constexpr qsizetype TipCharacters = 1000;

    // Called for each cell before it is painted.
    void SetOnDrawCell(TDrawCellHandler handler) { m_onDrawCell = std::move(handler); }
    // The editor opens a cell of up to about LargeEditBytes or LargeEditLines within a second
    // or so; on a larger one it takes longer, and the handler is asked first (the editor
    // opens when it agrees, or when there is none).
    static constexpr std::size_t LargeEditBytes = std::size_t{32} << 20;
    static constexpr std::size_t LargeEditLines = 100000;
    using TLargeEditHandler = std::function<bool(std::size_t bytes, std::size_t lines)>;
    void SetOnLargeEdit(TLargeEditHandler handler) { m_onLargeEdit = std::move(handler); }
    // A step too large for the undo history empties it: the handler is asked first, and the
    // step runs when it agrees (or when there is none).
    using TLargeStepHandler = std::function<bool()>;
    void SetOnLargeStep(TLargeStepHandler handler) { m_onLargeStep = std::move(handler); }
    // Whether a step of `size` may run: the history keeps it, or the handler agrees to lose
    // the history. Every command that can make a large step asks here before it runs.
    [[nodiscard]] bool AllowStep(const grid::TStepSize& size) const;

    void FocusGrid() { setFocus(); }
    void Redraw() { viewport()->update(); }

    // Stores what is typed in an open cell editor, as Enter would, and closes the editor.
    // Fails (and leaves the editor open) when the text cannot be stored.
    void CommitEdit();
    [[nodiscard]] bool IsEditing() const;
    // Empties the selected cells, as one step.
    void ClearSelectedCells();

    [[nodiscard]] TViewState CaptureViewState() const override;
    void RestoreViewState(const TViewState& state) override;

signals:
    // A change asked for from the keyboard or the mouse failed; the text says why.
    void ErrorOccurred(const QString& message);
    // A mouse button went down on the cells, before the current cell follows it.
    void Clicked();
    // The selection or the current cell changed, wherever among the shown rows (Qt's own
    // selection model hears only of the rows in sight).
    void SelectionChanged();
    void CurrentCellChanged();

public slots:
    void selectAll() override;

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void doItemsLayout() override;
    void scrollContentsBy(int dx, int dy) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    // Scrolling by rows (StringGridScroll.cpp).
    [[nodiscard]] int RowsInSight() const;
    [[nodiscard]] int LastTopRow() const;
    // Makes the window hold the rows in sight from `top` on (taken back to the last top that
    // ends with the last row) and the scroll bar count rows.
    void FitWindow(int top);
    // Scrolls shown row `row` (none: only the column) and column `col` into view.
    void ScrollToShown(int col, std::optional<int> row, ScrollHint hint = EnsureVisible);
    // Shows the current cell and the selection in the rows in sight.
    void MirrorCells();
    // Selecting with the keyboard and the mouse (StringGridSelect.cpp).
    [[nodiscard]] bool MoveKeyPressed(QKeyEvent& event);
    // Makes shown cell `to` current; `extend` keeps the anchor and selects from it to `to`.
    void MoveCurrentAmongShown(TGridCell to, bool extend, bool scroll);
    [[nodiscard]] TGridExtent Extent() const;
    [[nodiscard]] std::optional<TGridCell> ShownCellAt(QPoint viewportPos, bool clampInside) const;
    void RowNumberPressed(int section);
    void RowNumberEntered(int section);
    void DragScrollStep();

    void MoveCurrentTo(int col, int row);
    // Makes the header row's cell in `col` the current cell and the whole selection.
    void MoveCurrentIntoHeader(int col);
    void LeaveHeader();
    // Where the current cell went when rows moved into or out of the header row.
    void FollowRowsMovedAtHeader(int first, int count, int to);
    // Keys for a current cell in the header row; false for those it does not take.
    bool HeaderKeyPressed(int key);
    void MoveCurrentDown(int rowStep);
    // Makes the current cell the first (or last) cell and extends the selection to it.
    void ExtendSelectionToCorner(bool last);
    void ShowFixedRows();
    // Scrolls the current cell whole into view once sizes changed (font, header row).
    void KeepCurrentInView();
    void SetLookColor(grid::TColor& slot, grid::TColor color);
    void ApplyColors();
    void FitRowHeight();
    void FillColumns();
    [[nodiscard]] std::optional<QColor> CellBackground(const QModelIndex& index, const QRect& rect);
    void WatchTable();
    [[nodiscard]] int ColumnBorderAt(int x) const;
    // The column width that shows `text` whole: the text in the grid's font, the margins the
    // cell keeps either side of it and the grid line.
    [[nodiscard]] int WidthShowingWhole(const QString& text, int atMost) const;
    void ShowCellTip(QHelpEvent& event);
    // Runs a change asked for by a key or the mouse; an error becomes ErrorOccurred.
    template <typename Change>
    void Guard(Change change);
    // False when the cell is large and the large-edit handler says no.
    [[nodiscard]] bool LargeEditAllowed(const QModelIndex& index);

    grid::TGridTable m_table;
    // Made before the grid watches it, so that it hears of each change of the table first.
    TRowFilterModel m_filter{m_table};
    // Made before the grid watches the filter, so that each change of the rows reaches the
    // window and the cells before the grid's own handling.
    TRowWindowModel m_window{m_filter};
    // The current cell and the selection among all shown rows; Qt's selection model over the
    // window only shows the part in sight.
    QItemSelectionModel m_cells{&m_filter};
    QPersistentModelIndex m_anchor; // the corner a Shift+move or Shift+click selects from
    int m_mirroring = 0;
    bool m_settingScrollBar = false;
    bool m_dragSelecting = false;
    QPoint m_dragPos;
    QTimer m_dragScroll;
    TUndoHistory m_history{m_table, this};
    TCellDelegate* m_delegate;
    TFixedRowHeader* m_header;
    std::optional<int> m_headerCurrentCol; // the current cell lies in the header row, here
    // The current cell as a change of shape began.
    int m_colBeforeShape = 0;
    int m_rowBeforeShape = 0;
    int m_defaultColWidth = 100;
    int m_designedRowHeight = 18;
    grid::TColor m_color = grid::clWhite;
    grid::TColor m_alternateColor = grid::clWhite;
    grid::TColor m_fixedColor = grid::clBtnFace;
    grid::TColor m_fontColor = grid::clBlack;
    bool m_autoFillColumns = false;
    TDrawCellHandler m_onDrawCell;
    TLargeEditHandler m_onLargeEdit;
    TLargeStepHandler m_onLargeStep;
    int m_resizingColumn = -1; // column whose right border the mouse drags
    int m_resizeOrigin = 0;    // where the border would be with the column 0 pixels wide
};

template <typename Change>
void TStringGrid::Guard(Change change)
{
    try {
        change();
    } catch (const std::exception& error) {
        emit ErrorOccurred(QString::fromUtf8(error.what()));
    }
}

} // namespace quillon::view
