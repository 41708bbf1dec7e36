#pragma once

#include <string>

#include "io/Progress.h"
#include "grid/changes/StepSize.h"
#include "grid/model/GridTable.h"
#include "grid/search/CellReplacer.h"
#include "grid/search/ShownRows.h"

namespace quillon::grid {

// How "Split column..." cuts a cell: at each occurrence of Delimiter, or with Regex at each
// match of it as a regular expression. A plain delimiter cuts the bytes as they are; a
// regular expression leaves a cell that is not valid UTF-8 whole.
struct TSplitRule {
    std::string Delimiter;
    bool Regex = false;
};

// A split worked out and not yet made: NewColumns empty columns go in right of Col, and
// Writes (positions counted with them in) take the pieces. NewColumns 0: nothing to split.
struct TColumnSplit {
    int Col = 0;
    int NewColumns = 0;
    TReplacements Writes;
};

// The split of column `col`'s cells below the header in the rows shown: the first piece stays
// in the column, the others go into new columns to its right, as many as the most pieces
// less one. Fails with EGridError for an empty delimiter or a regular expression that is not
// valid. The rows looked at are reported to `progress`; a cancel leaves nothing changed.
[[nodiscard]] TColumnSplit PlanSplit(const TGridTable& table, int col, const TSplitRule& rule,
                                     io::IProgress& progress = io::NoProgress(),
                                     const IShownRows& shown = AllRowsShown());
// What the step of `split` holds: the old texts of the column's cells it rewrites, and the list.
[[nodiscard]] TStepSize SplitSize(const TGridTable& table, const TColumnSplit& split);
// Makes the split as two changes of the caller's step: the columns, then the texts.
void MakeSplit(TGridTable& table, TColumnSplit&& split);

} // namespace quillon::grid
