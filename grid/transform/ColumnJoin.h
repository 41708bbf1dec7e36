#pragma once

#include <string>

#include "io/Progress.h"
#include "grid/changes/StepSize.h"
#include "grid/model/GridTable.h"
#include "grid/search/CellReplacer.h"
#include "grid/search/ShownRows.h"

namespace quillon::grid {

// A join worked out and not yet made: Writes rewrite the cells, then the columns of
// Removed go (none under a row filter: there the joined columns' shown cells are emptied
// instead, and Writes do that too, so that the hidden rows keep every cell).
struct TColumnJoin {
    TReplacements Writes;
    TLineSpan Removed;
};

// "Join columns...": in each row below the header of those shown, the cells of columns
// first .. last joined with `separator` go into column `first` (a row whose cells are all
// empty stays empty); the other columns are removed. Fails with EGridError for fewer than two
// columns. The rows looked at are reported to `progress`; a cancel leaves nothing changed.
[[nodiscard]] TColumnJoin PlanJoin(const TGridTable& table, int first, int last, const std::string& separator,
                                   io::IProgress& progress = io::NoProgress(),
                                   const IShownRows& shown = AllRowsShown());
// What the step of `join` holds: the old texts it rewrites and the columns it removes.
[[nodiscard]] TStepSize JoinSize(const TGridTable& table, const TColumnJoin& join);
// Makes the join as changes of the caller's step.
void MakeJoin(TGridTable& table, TColumnJoin&& join);

} // namespace quillon::grid
