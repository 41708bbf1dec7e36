/*
 * Puts together the wording of export failures and hands it back as strings; nothing here throws
 * on its own account. Limits and counts go through Grouped, while row and column numbers are
 * written as plain digits.
 */
#include "export/ExportErrors.h"

#include "grid/base/GridMessages.h"

namespace quillon::exports {

using grid::GridMessages::Grouped;

// `lines` is the plural noun of what is counted, "rows" for instance, and lands between the limit
// and the semicolon.
std::string TooManyLines(const char* format, const char* lines, long long limit, long long count)
{
    return std::string(format)
        .append(" holds at most ")
        .append(Grouped(limit))
        .append(" ")
        .append(lines)
        .append("; the table has ")
        .append(Grouped(count))
        .append(".");
}

// `col` and `row` count from 0 but are shown from 1: col 1, row 2 reads "row 3, column 2".
std::string CellTooLong(const char* format, long long limit, int col, int row, long long length)
{
    return std::string(format)
        .append(" holds at most ")
        .append(Grouped(limit))
        .append(" characters in a cell; the cell in row ")
        .append(std::to_string(row + 1))
        .append(", column ")
        .append(std::to_string(col + 1))
        .append(" has ")
        .append(Grouped(length))
        .append(".");
}

std::string TemporaryFilesFailed(const std::string& folder)
{
    return std::string("Unable to write the workbook's temporary files in \"").append(folder).append("\"");
}

std::string WorkbookFailed(const std::string& reason)
{
    return std::string("The workbook could not be written: ").append(reason);
}

} // namespace quillon::exports
