#pragma once

#include <QString>

#include "grid/transform/CellTransform.h"
#include "ui/Dialogs.h"
#include "view/StringGrid.h"

namespace quillon::ui {

// The Transform menu. Each command works on the selected cells of the rows shown (under a
// row filter the hidden rows keep their texts), is one undo step named after its item, asks
// before a step too large to undo, and reads the table under a progress with Cancel: a
// cancel comes before any change.
// Fill down: every column of the selection takes its top (shown) cell's text. The case
// transforms and Trim spaces rewrite only the cells they change, and leave cells that are
// not valid UTF-8 as they are. Split column... cuts the current column's cells at a
// delimiter or a regular expression into new columns to its right. Join columns... joins the
// selected columns' cells with a separator into the first of them and removes the others;
// under a row filter it empties their shown cells instead, since removing a column would
// take the hidden rows' cells with it.
class TTransformCommands {
public:
    TTransformCommands(view::TStringGrid& grid, IDialogs& dialogs) : m_grid(grid), m_dialogs(dialogs) {}

    void FillDown();
    void UpperCase() { Transform(grid::TTextTransform::Upper); }
    void LowerCase() { Transform(grid::TTextTransform::Lower); }
    void TitleCase() { Transform(grid::TTextTransform::Title); }
    void TrimSpaces() { Transform(grid::TTextTransform::Trim); }
    void SplitColumn();
    void JoinColumns();

private:
    void Transform(grid::TTextTransform transform);
    // Whether there is a cell to work on.
    [[nodiscard]] bool HasCells() const;

    view::TStringGrid& m_grid;
    IDialogs& m_dialogs;
    // What the dialogs start at: what was given last.
    TSplitRequest m_split{QStringLiteral(","), false};
    QString m_separator = QStringLiteral(" ");
};

} // namespace quillon::ui
