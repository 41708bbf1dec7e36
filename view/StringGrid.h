#pragma once

#include <QTableView>

#include "grid/CellRange.h"
#include "grid/GridTable.h"

namespace quillon::grid {

// The table on screen: a view of a TGridTable with a fixed row height, in-place editing,
// Tab to the next cell, rectangular selection and columns resized by dragging their
// borders. A fixed row 0 is shown as the header, neither selectable nor scrolled.
class TStringGrid : public QTableView {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* parent = nullptr);

    [[nodiscard]] TGridTable& Table() { return m_table; }
    [[nodiscard]] const TGridTable& Table() const { return m_table; }

    [[nodiscard]] int CurrentCol() const;
    void SetCurrentCol(int col);
    [[nodiscard]] int CurrentRow() const;
    void SetCurrentRow(int row);
    [[nodiscard]] TCellRange Selection() const;
    void SetSelection(TCellRange range);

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

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void MoveCurrentTo(int col, int row);
    void ShowFixedRows();
    void GiveNewColumnsDefaultWidth(int first, int last);
    [[nodiscard]] int ColumnBorderAt(int x) const;

    TGridTable m_table;
    int m_defaultColWidth = 100;
    int m_resizingColumn = -1; // column whose right border the mouse drags
    int m_resizeOrigin = 0;
};

} // namespace quillon::grid
