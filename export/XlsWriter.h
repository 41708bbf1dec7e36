#pragma once

#include <string>

#include "io/Progress.h"
#include "grid/model/ReadOnlyTable.h"

namespace quillon::exports {

// Writes every cell of `table` (all rows, the header row included, empty cells too) as a
// text cell into the only worksheet, named "Worksheet", of a new Excel 97-2003 (BIFF8)
// workbook at `fileName`, replacing an existing file only once the new one is complete.
// Texts are UTF-8 bytes; bytes that are not UTF-8 become U+FFFD.
// Refuses with ETableTooLarge, writing nothing, a table of more than 65,536 rows or 256
// columns, or a cell of more than 32,767 characters (UTF-16 code units). Fails with
// "Unable to create file "name"" when the file cannot be made. The work is reported to
// `progress` as twice the rows: collecting the texts, then laying out the cells; a cancel
// there leaves the old file as it was.
void ExportXls(const grid::IReadOnlyTable& table, const std::string& fileName,
               io::IProgress& progress = io::NoProgress());

} // namespace quillon::exports
