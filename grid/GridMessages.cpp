/*
 * Builds message texts from fixed wording and the caller's values; the encoding messages count
 * positions from one, the cell index message shows its numbers unchanged.
 */
#include "grid/GridMessages.h"

namespace quillon::grid::GridMessages {

std::string CellIndexOutOfRange(int col, int row)
{
    return "Index Out of range Cell[Col=" + std::to_string(col) + " Row=" + std::to_string(row) + "]";
}

std::string HistoryCleared(const std::string& reason)
{
    return reason + "\nThe table was left partly changed, so the undo history was cleared.";
}

std::string NotEnoughMemory(const std::string& fileName, const std::string& needed, const std::string& available)
{
    // Both amounts arrive as finished text, so the caller must include the unit.
    return "The file \"" + fileName + "\" needs about " + needed + " of memory to open, but only " + available
           + " are available.";
}

std::string FileNotInEncoding(const std::string& fileName, const std::string& encoding, std::uint64_t offset)
{
    // The offset counts from 0: offset 0 is shown as position 1.
    return "The file \"" + fileName + "\" cannot be read as " + encoding + ": the bytes from position "
           + std::to_string(offset + 1) + " on are not text in that encoding.";
}

std::string CellNotInEncoding(int row, int col, const std::string& encoding)
{
    // Row 0, column 2 is shown as row 1, column 3.
    return "The cell in row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1)
           + " holds characters that cannot be written in " + encoding + ".";
}

} // namespace quillon::grid::GridMessages
