#pragma once

#include <iosfwd>
#include <string>

#include "app/CommandLine.h"
#include "export/HtmlExport.h"

namespace quillon::app {

// Prints the table read from `fileName` with `delimiter` as JSON Lines on `out`.
void RunDump(const std::string& fileName, char delimiter, std::ostream& out);

// Reads the first file as the editor opens a file (unless the command gives its delimiter or
// encoding) and saves it as the second with the command's delimiter, encoding and line ending,
// by default the ones it was read with (but CR LF); or exports it in the command's format, a
// page in the look `htmlLook`. Text the encoding asked for cannot carry fails with the cell.
// The input is read a few rows at a time as the output is written (see grid::TFileRows),
// whatever its size; a pipe is copied into the temporary folder first, as it is read once.
void RunConvert(const TCommandLine& command, const exports::THtmlLook& htmlLook);

} // namespace quillon::app
