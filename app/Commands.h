#pragma once

#include <iosfwd>
#include <string>

namespace quillon::app {

// Prints the table read from `fileName` with `delimiter` as JSON Lines on `out`.
void RunDump(const std::string& fileName, char delimiter, std::ostream& out);

// Loads `in` as the editor opens a file and saves it as `out` with `delimiter`, or with
// the delimiter `in` was read with when none is given.
void RunConvert(const std::string& in, const std::string& out, const char* delimiter);

} // namespace quillon::app
