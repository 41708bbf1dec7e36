#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"
#include "export/HtmlExport.h"
#include "grid/sort/FileRowSort.h"

namespace quillon::app {

// Prints the table read from `fileName` with `delimiter` as JSON Lines on `out`.
void RunDump(const std::string& fileName, char delimiter, std::ostream& out);

// Reads the first file as the editor opens a file (unless the command gives its delimiter or
// encoding) and saves it as the second with the command's delimiter, encoding and line ending,
// by default the ones it was read with (but CR LF); or exports it in the command's format, a
// page in the look `htmlLook`. Text the encoding asked for cannot carry fails with the cell.
// The input is read a few rows at a time as the output is written (see grid::TFileRows),
// whatever its size; a pipe is copied into the temporary folder first, as it is read once.
// With sort keys the table is loaded as the window opens it instead (left on disk when it
// is large; `sortRunRows` rows are then ordered at a time and merged) and sorted by the
// window's Sort before it is written.
void RunConvert(const TCommandLine& command, const exports::THtmlLook& htmlLook,
                std::uint64_t sortRunRows = grid::SortRunRows);

// What --find found: whether any cell matched, and how many cells a regular expression gave
// up on (TRegexMatcher::CellsGivenUp), which the search could not tell.
struct TFindOutcome {
    bool Found = false;
    std::uint64_t CellsGivenUp = 0;
};

// Prints the position of every cell of the command's file that matches its text, as the
// window's Find and Replace match (TCellReplacer), "[row, column]" counted from 1, one a line,
// in the file's order; reads the file once, a row at a time.
[[nodiscard]] TFindOutcome RunFind(const TCommandLine& command, std::ostream& out);

} // namespace quillon::app
