#pragma once

#include <vector>

#include "io/Progress.h"
#include "grid/model/GridTable.h"
#include "grid/search/ShownRows.h"

namespace quillon::grid {

// The rows from `first` on, of those shown, whose cells are all equal (byte for byte, cells a
// row lacks as empty) to those of an earlier one of them, ascending: what Remove duplicate
// rows takes out, keeping the first of each kind. The rows looked at are reported to `progress`.
// A table left in its file is read in the file's order in bounded memory (DuplicateRowsOnDisk).
[[nodiscard]] std::vector<int> DuplicateRows(const TGridTable& table, int first,
                                             const IShownRows& shown = AllRowsShown(),
                                             io::IProgress& progress = io::NoProgress());

// Removes `rows` (ascending, below the header) as two changes of the open step: the rows that
// stay close up in their order, with the others after them, which then go. Two changes of the
// whole table rather than one removal a row, which would move the rows below each of them.
void RemoveRows(TGridTable& table, const std::vector<int>& rows);

} // namespace quillon::grid
