#pragma once

#include <stdexcept>
#include <string>

namespace quillon::exports {

// A table the chosen format cannot hold whole; nothing is written. The message names the
// limit and the table's size.
class ETableTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Excel format 8.0 holds at most 65,536 rows; the table has 70,000."
[[nodiscard]] std::string TooManyLines(const char* format, const char* lines, long long limit, long long count);
// "Excel format 8.0 holds at most 32,767 characters in a cell; the cell in row 3, column 2 has 40,000."
[[nodiscard]] std::string CellTooLong(const char* format, long long limit, int col, int row, long long length);

// "Unable to write the workbook's temporary files in "/tmp"": the folder a writer keeps its
// intermediate files in is missing, full or refuses them.
[[nodiscard]] std::string TemporaryFilesFailed(const std::string& folder);
// "The workbook could not be written: <reason>", for a library's failure no other message names.
[[nodiscard]] std::string WorkbookFailed(const std::string& reason);

} // namespace quillon::exports
