#pragma once

#include <QString>

#include "grid/model/CellRange.h"

namespace quillon::view {

class TStringGrid;

// Ctrl+Enter in the cell editor with more than one cell selected: the text typed goes into
// every selected cell of the rows shown, as one step. `edited` is the cell the editor was
// opened on: the part of its text the user left as it was keeps that cell's bytes. False
// (nothing done) when one cell is selected, where Ctrl+Enter commits as Enter does.
bool FillSelectionFromEditor(TStringGrid& grid, grid::TCellPosition edited, const QString& text);

} // namespace quillon::view
