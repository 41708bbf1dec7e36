#include "export/ExportErrors.h"

namespace quillon::exports {

namespace {

// 65536 as "65,536".
std::string Grouped(long long number)
{
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > (digits[0] == '-' ? 1 : 0); at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

} // namespace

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

} // namespace quillon::exports
