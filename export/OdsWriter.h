#pragma once

#include <string>

#include "io/Progress.h"
#include "grid/model/ReadOnlyTable.h"

namespace quillon::exports {

// Writes every cell of `table` (rows 0..RowCount-1, cols 0..ColCount-1, header row included,
// empty cells too) as a text cell (office:value-type="string") into the only sheet, named
// "Worksheet", of a new OpenDocument spreadsheet at `fileName`, replacing an existing file
// only once the new one is complete. A file that cannot be created fails with
// "Unable to create file "<fileName>"", one that cannot be written with "Stream write error";
// either way the old file stays as it was and no temporary file is left. The rows written are
// reported to `progress`; a cancel there leaves the old file and no temporary file either.
void ExportOds(const grid::IReadOnlyTable& table, const std::string& fileName,
               io::IProgress& progress = io::NoProgress());

} // namespace quillon::exports
