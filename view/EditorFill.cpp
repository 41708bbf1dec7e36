/*
 * Turns the editor's text into cell bytes once and writes those same bytes to the selected cells
 * that the filter shows, as one change step.
 */
#include "view/EditorFill.h"

#include <string>
#include <vector>

#include "grid/base/GridMessages.h"
#include "grid/transform/SelectionFill.h"
#include "grid/changes/StepSize.h"
#include "grid/changes/ChangeStepScope.h"
#include "grid/model/CellText.h"
#include "view/StringGrid.h"

namespace quillon::view {

bool FillSelectionFromEditor(TStringGrid& grid, grid::TCellPosition edited, const QString& text)
{
    const grid::TCellRange selection = grid.Selection();
    if (selection.Left == selection.Right && selection.Top == selection.Bottom)
        return false;
    grid::TGridTable& table = grid.Table();
    const std::string bytes = grid::EditToCell(text, table.Cells(edited.Col, edited.Row));
    const std::vector<grid::TCellRange> parts = grid::ShownParts(selection, grid.Filter());
    // A refused step still returns true: false would make the caller commit the text to the edited
    // cell alone.
    if (!grid.AllowStep(grid::CellsWriteSize(table, parts, table.RowCount())))
        return true;
    // Has to outlive the fill below, so that its writes belong to this step.
    const grid::TChangeStepScope step(table, QString::fromLatin1(grid::StepNames::FillCells));
    grid::FillParts(table, parts, bytes);
    return true;
}

} // namespace quillon::view
