/*
 * Builds the texts that the grid's errors carry, joining the caller's names and numbers into fixed
 * sentences. The functions share no state and only return strings; throwing is left to callers
 * such as TStreamedTable, which wraps the result in EGridError. Table limits and row totals pass
 * through Grouped for their thousands separators, while positions are printed plain. Positions are
 * raised by one for the reader, except in CellIndexOutOfRange.
 */
#include "grid/base/GridMessages.h"

namespace quillon::grid::GridMessages {

// The indexes appear just as the caller passed them, counted from 0 and possibly negative: column
// -1 in row 0 gives "Cell[Col=-1 Row=0]".
std::string CellIndexOutOfRange(int col, int row)
{
    return "Index Out of range Cell[Col=" + std::to_string(col) + " Row=" + std::to_string(row) + "]";
}

std::string HistoryCleared(const std::string& reason)
{
    return reason + "\nThe table was left partly changed, so the undo history was cleared.";
}

std::string FileChangedWhileRead(const std::string& fileName)
{
    return "The file \"" + fileName + "\" changed while it was being read.";
}

// `row` is the first row lost: 9 gives "rows from 10 on", as the reader numbers them.
std::string FileCutShort(const std::string& fileName, std::uint64_t row)
{
    return "The file \"" + fileName + "\" was cut short by another program: rows from " + std::to_string(row + 1)
           + " on can no longer be read.";
}

std::string FileReplaced(const std::string& fileName)
{
    return "The file \"" + fileName + "\" was replaced by another program.";
}

std::string NotWrittenInPlace(const std::string& fileName)
{
    return "The folder of \"" + fileName
           + "\" takes no new file, and the table's rows are read from this file: it cannot be written in place. "
             "Save it under another name with Save as.";
}

std::string SortTemporaryFilesFailed(const std::string& folder)
{
    return "Unable to write the sort's temporary files in \"" + folder + "\"";
}

std::string RegexNotValid(const std::string& problem, int offset)
{
    return "The regular expression is not valid: " + problem + " at character " + std::to_string(offset + 1) + ".";
}

std::string NotEnoughMemory(const std::string& fileName, const std::string& needed, const std::string& available)
{
    return "The file \"" + fileName + "\" needs about " + needed + " of memory to open, but only " + available
           + " are available.";
}

std::string ChangeNeedsMemory(const std::string& needed, const std::string& available)
{
    return "This change needs about " + needed + " of memory, but only " + available + " is left.";
}

std::string TooManyRows(const std::string& fileName, std::uint64_t about, std::uint64_t limit)
{
    // A count of 0 drops the whole clause, leaving just the limit in the brackets.
    const std::string counted = about > 0 ? "about " + Grouped(static_cast<long long>(about)) + "; " : "";
    return "The file \"" + fileName + "\" has more rows than Quillon can hold (" + counted + "at most "
           + Grouped(static_cast<long long>(limit)) + ").";
}

std::string TooManyColumns(const std::string& fileName, std::uint64_t limit)
{
    return "The file \"" + fileName + "\" has a row of more cells than Quillon can hold (at most "
           + Grouped(static_cast<long long>(limit)) + " in a row).";
}

std::string PastedCellsDoNotFit(std::uint64_t rowLimit, std::uint64_t columnLimit)
{
    return "The pasted cells do not fit: a table holds at most " + Grouped(static_cast<long long>(rowLimit))
           + " rows and " + Grouped(static_cast<long long>(columnLimit)) + " columns.";
}

std::string Grouped(long long number)
{
    std::string digits = std::to_string(number);
    // Commas go in from the right, so the positions still to come do not shift: 1234567 gets one
    // at 4, then one at 1. For -123456 the loop stops at 1, which keeps a comma from following the
    // sign. `at` is signed because it can fall below zero: for 65536 it goes from 2 to -1.
    for (int at = static_cast<int>(digits.size()) - 3; at > (digits[0] == '-' ? 1 : 0); at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

std::string FileNotInEncoding(const std::string& fileName, const std::string& encoding, std::uint64_t offset)
{
    return "The file \"" + fileName + "\" cannot be read as " + encoding + ": the bytes from position "
           + std::to_string(offset + 1) + " on are not text in that encoding.";
}

std::string CellNotInEncoding(int row, int col, const std::string& encoding)
{
    return "The cell in row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1)
           + " holds characters that cannot be written in " + encoding + ".";
}

} // namespace quillon::grid::GridMessages
