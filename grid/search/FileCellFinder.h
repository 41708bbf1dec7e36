#pragma once

#include <optional>

#include "csv/Progress.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/model/CellRange.h"
#include "grid/search/CellMatcher.h"

namespace quillon::grid {

// FindNextCell over the rows of a file left on disk: the cell FindNextCell finds in the loaded
// rows, from (startCol, startRow) on, the rows read and split 65,536 at a time.
[[nodiscard]] std::optional<TCellPosition> FindNextFileCell(const TFileRowIndex& index, int colCount,
                                                            const TCellMatcher& matcher, int startCol, int startRow,
                                                            csv::IProgress& progress = csv::NoProgress());

} // namespace quillon::grid
