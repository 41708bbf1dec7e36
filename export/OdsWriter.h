#pragma once

#include <string>

#include "grid/ReadOnlyTable.h"

namespace quillon::exports {

// Writes every cell of `table` (rows 0..RowCount-1, cols 0..ColCount-1, header row included,
// empty cells too) as a text cell (office:value-type="string") into the only sheet, named
// "Worksheet", of a new OpenDocument spreadsheet at `fileName`, replacing an existing file
// only once the new one is complete. A file that cannot be created fails with
// "Unable to create file "<fileName>"", one that cannot be written with "Stream write error";
// either way the old file stays as it was and no temporary file is left.
void ExportOds(const grid::IReadOnlyTable& table, const std::string& fileName);

} // namespace quillon::exports
