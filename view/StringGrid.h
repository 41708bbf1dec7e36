#pragma once

#include <QTableView>

#include "grid/CellRange.h"
#include "grid/GridTable.h"
#include "view/CellDelegate.h"
#include "view/UndoHistory.h"
#include "view/ViewState.h"

namespace quillon::view {

// The table on screen: a view of a TGridTable with its undo history, a fixed row height,
// in-place editing, rectangular selection and columns resized by dragging their borders and
// moved by dragging their headers. A fixed row 0 is shown as the header, neither selectable
// nor scrolled. Keys as in a spreadsheet: Delete and Backspace clear the selected cells,
// Enter and Shift+Enter move down and up, F2 edits, typing replaces the cell's text,
// Ctrl+Shift+Home and Ctrl+Shift+End extend the selection to the first and the last cell.
class TStringGrid : public QTableView, public IViewStateKeeper {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* parent = nullptr);

    [[nodiscard]] grid::TGridTable& Table() { return m_table; }
    [[nodiscard]] const grid::TGridTable& Table() const { return m_table; }
    [[nodiscard]] TUndoHistory& History() { return m_history; }

    [[nodiscard]] int CurrentCol() const;
    void SetCurrentCol(int col);
    [[nodiscard]] int CurrentRow() const;
    void SetCurrentRow(int row);
    [[nodiscard]] grid::TCellRange Selection() const;
    void SetSelection(grid::TCellRange range);

    [[nodiscard]] int ColWidths(int col) const { return columnWidth(col); }
    void SetColWidths(int col, int width) { setColumnWidth(col, width); }
    [[nodiscard]] int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int width);
    [[nodiscard]] int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    [[nodiscard]] QColor Color() const;
    void SetColor(const QColor& color);
    [[nodiscard]] QColor AlternateColor() const;
    void SetAlternateColor(const QColor& color);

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

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void MoveCurrentTo(int col, int row);
    void MoveCurrentDown(int rowStep);
    // Makes the current cell the first (or last) cell and extends the selection to it.
    void ExtendSelectionToCorner(bool last);
    void ShowFixedRows();
    void WatchTable();
    [[nodiscard]] int ColumnBorderAt(int x) const;
    // Runs a change asked for by a key or the mouse; an error becomes ErrorOccurred.
    template <typename Change>
    void Guard(Change change);

    grid::TGridTable m_table;
    TUndoHistory m_history{m_table, this};
    TCellDelegate* m_delegate;
    int m_defaultColWidth = 100;
    int m_resizingColumn = -1; // column whose right border the mouse drags
    int m_resizeOrigin = 0;    // where the border would be with the column 0 pixels wide
};

} // namespace quillon::view
