#pragma once

#include <string_view>
#include <vector>

#include "grid/changes/StepSize.h"
#include "grid/model/GridTable.h"
#include "grid/search/ShownRows.h"

namespace quillon::grid {

// The parts of `range` in the rows shown (under a row filter): one rectangle for each run
// of shown rows, top to bottom, so that the hidden rows between them stay as they are.
[[nodiscard]] std::vector<TCellRange> ShownParts(const TCellRange& range, const IShownRows& shown = AllRowsShown());

// Writes `text` into every cell of the parts, as changes of the caller's step.
void FillParts(TGridTable& table, const std::vector<TCellRange>& parts, std::string_view text);

// "Fill down": each column of the parts takes the text its cell has in the parts' top row.
// What the step will hold is FillDownSize's.
[[nodiscard]] TStepSize FillDownSize(const TGridTable& table, const std::vector<TCellRange>& parts);
void FillPartsDown(TGridTable& table, const std::vector<TCellRange>& parts);

} // namespace quillon::grid
