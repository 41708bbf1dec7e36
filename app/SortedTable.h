#pragma once

#include <cstdint>
#include <string>

#include "app/CommandLine.h"
#include "grid/sort/FileRowSort.h"
#include "grid/model/GridTable.h"

namespace quillon::app {

// Loads `fileName` into `table` as the window opens it (left on disk when it is large, line
// breaks in cells as read with KeepLineEndings) and sorts its rows by the command's keys with
// the window's Sort, below the first row with Header. Rows of a table left on disk are
// ordered in runs of `runRows` merged from temporary files. Messages name the file
// `shownName`. Gives the delimiter the file was read with.
char LoadSortedTable(grid::TGridTable& table, const TCommandLine& command, const std::string& fileName,
                     const std::string& shownName, std::uint64_t runRows = grid::SortRunRows);

} // namespace quillon::app
