#pragma once

#include <string>

#include "csv/Progress.h"
#include "grid/GridTable.h"

namespace quillon::grid {

// Replaces the table by the file's content read with `delimiter`. A leading UTF-8
// byte-order mark is skipped and remembered. A file whose table would not fit in the memory
// left to the process is refused before it is read. On failure the table is untouched. A load
// is not an undo step: the table's recorded history ends with the old table. The reading
// reports its bytes to `progress`; a cancel there leaves the table untouched too.
void LoadGridFromFile(TGridTable& table, const std::string& fileName, char delimiter,
                      csv::IProgress& progress = csv::NoProgress());

// Writes every cell of the table to `fileName` with `separator`, reading the rows where
// they are, and replaces the file only once the new one is complete. The rows written are
// reported to `progress`; a cancel there leaves the old file as it was and no other behind.
void SaveGridToFile(const TGridTable& table, char separator, const std::string& fileName,
                    csv::IProgress& progress = csv::NoProgress());

} // namespace quillon::grid
