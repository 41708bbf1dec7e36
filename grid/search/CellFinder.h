#pragma once

#include <optional>
#include <vector>

#include "csv/CSVRow.h"
#include "io/Progress.h"
#include "grid/search/CellMatcher.h"
#include "grid/model/CellRange.h"
#include "grid/model/GridTable.h"
#include "grid/search/ShownRows.h"

namespace quillon::grid {

// The first cell, row by row from (startCol, startRow), that the matcher matches: in the start
// row from startCol, in every later row from column 0, each up to column colCount - 1. The
// start cell itself counts, so Find Next passes the cell after the current one. There is no
// wrapping round: none when the last cell is passed. A startCol >= colCount leaves nothing of
// the start row; a row narrower than colCount reads as empty cells beyond its end. The rows
// searched are reported to `progress`, of the rows from the start row on.
[[nodiscard]] std::optional<TCellPosition> FindNextCell(const TRowStore& rows, int colCount,
                                                        const TCellMatcher& matcher, int startCol, int startRow,
                                                        io::IProgress& progress = io::NoProgress());

// FindNextCell over the rows shown: under a row filter the hidden rows are passed.
[[nodiscard]] std::optional<TCellPosition> FindNextShownCell(const TGridTable& table, const TCellMatcher& matcher,
                                                             int startCol, int startRow,
                                                             io::IProgress& progress = io::NoProgress(),
                                                             const IShownRows& shown = AllRowsShown());

} // namespace quillon::grid
