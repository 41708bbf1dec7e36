#pragma once

#include <string>

#include "io/Progress.h"
#include "grid/model/ReadOnlyTable.h"

namespace quillon::exports {

// Writes every cell of `table` (all rows, the header row included) into the only worksheet,
// named "Worksheet", of a new Excel 2007-365 workbook (.xlsx) at `fileName`, replacing an
// existing file only once the new one is complete. A cell holding text is a text cell,
// numbers, leading zeros, formulas and dates included; an empty cell is a blank one in its
// place, so that the sheet spans the whole table. Texts are UTF-8 bytes; bytes that are not
// UTF-8 become U+FFFD, and so do U+FFFE, U+FFFF and NUL, which no cell carries.
// libxlsxwriter makes the workbook around the sheet's rows, which are written here as they
// are deflated, a few at a time, so that memory stays the same for any number of rows.
// Refuses with ETableTooLarge, writing nothing, a table of more than 1,048,576 rows or 16,384
// columns, or a cell of more than 32,767 characters (UTF-16 code units; a "_xHHHH_" in the
// text counts 7 more, for the escape that keeps it as it is). Fails with "Unable to create
// file "name"" when the file cannot be made, "Stream write error" when it cannot be written,
// and "Unable to write the workbook's temporary files in "folder"" when the temporary folder
// ($TMPDIR, else /tmp), where libxlsxwriter makes its package, cannot take it.
// The rows are reported to `progress` twice, as they are measured and as they are written;
// a cancel leaves the old file as it was.
void ExportXlsx(const grid::IReadOnlyTable& table, const std::string& fileName,
                io::IProgress& progress = io::NoProgress());

} // namespace quillon::exports
