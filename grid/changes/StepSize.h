#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "grid/model/Axis.h"
#include "grid/model/CellRange.h"
#include "grid/model/GridTable.h"

namespace quillon::grid {

// What a step will hold for the undo history once it is made, counted before it runs from
// the sizes of what it takes out of the table (the change objects' own few hundred bytes
// aside), and how many rows the table has after it: the history's limit depends on both.
struct TStepSize {
    std::size_t HeldBytes = 0;
    int RowCountAfter = 0;
};

// Removing the spans of lines (inside the table, not overlapping): the rows themselves, or
// for a table left in its file their places (4 bytes a row); the columns' cells of every row
// held in memory.
[[nodiscard]] TStepSize LinesRemovalSize(const TGridTable& table, TAxis axis, const std::vector<TLineSpan>& spans);
// Writing the rectangles, rows past the table's end included (they come empty): their old
// texts. The table has `rowCountAfter` rows then. For a table left in its file, the texts of
// the rows of the file stay there and the step keeps how to make it again: `pastedBytes` are
// the bytes of the texts written, one for each cell; none: the cells are cleared.
[[nodiscard]] TStepSize CellsWriteSize(const TGridTable& table, const std::vector<TCellRange>& ranges,
                                       int rowCountAfter, std::optional<std::size_t> pastedBytes = std::nullopt);
// Writing scattered cells (Replace all): their old texts, and the list of places that the
// change takes over.
// For a table left in its file, as for rectangles, with the `newTextBytes` of the texts
// written.
[[nodiscard]] TStepSize CellListWriteSize(const TGridTable& table, const std::vector<TCellPosition>& cells,
                                          std::size_t newTextBytes = 0);
// Refuses clearing the rectangles (the shown runs of a selection under a filter, each a change
// of its own) when the memory left cannot hold them all, before any is cleared: each
// refusing alone would leave the others made. Only a table left in its file takes memory
// beyond its step for that.
void CheckMemoryForClears(const TGridTable& table, const std::vector<TCellRange>& ranges);
// Replacing the whole table by one of `rowCountAfter` rows: the table as it is.
[[nodiscard]] TStepSize TableReplacementSize(const TGridTable& table, int rowCountAfter);

} // namespace quillon::grid
