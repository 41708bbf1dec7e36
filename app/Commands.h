#pragma once

#include <iosfwd>
#include <string>

#include "app/CommandLine.h"
#include "export/HtmlExport.h"

namespace quillon::app {

// Prints the table read from `fileName` with `delimiter` as JSON Lines on `out`.
void RunDump(const std::string& fileName, char delimiter, std::ostream& out);

// Loads `in` as the editor opens a file and saves it as `out` with `delimiter`, or with
// the delimiter `in` was read with when none is given; or exports it as `format`, a page in
// the look `htmlLook`.
void RunConvert(const std::string& in, const std::string& out, const char* delimiter, TCommandLine::TFormat format,
                const exports::THtmlLook& htmlLook);

} // namespace quillon::app
