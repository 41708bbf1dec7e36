#pragma once

#include <string>

#include "grid/GridTable.h"

namespace quillon::grid {

// Replaces the table by the file's content read with `delimiter`. A leading UTF-8
// byte-order mark is skipped and remembered. A file whose table would not fit in the memory
// left to the process is refused before it is read. On failure the table is untouched. A load is
// not an undo step: the table's recorded history ends with the old table.
void LoadGridFromFile(TGridTable& table, const std::string& fileName, char delimiter);

// Writes every cell of the table to `fileName` with `separator`, reading the rows where
// they are, and replaces the file only once the new one is complete.
void SaveGridToFile(const TGridTable& table, char separator, const std::string& fileName);

} // namespace quillon::grid
