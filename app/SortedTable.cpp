/*
 * Fills the caller's table from the file, resolves the sort keys against the loaded table, then
 * reorders its rows in place.
 */
#include "app/SortedTable.h"

#include "app/SortKeyText.h"
#include "grid/files/GridFile.h"
#include "grid/sort/RowSort.h"

namespace quillon::app {

char LoadSortedTable(grid::TGridTable& table, const TCommandLine& command, const std::string& fileName,
                     const std::string& shownName, std::uint64_t runRows)
{
    const grid::TOpenedFile opened = grid::OpenGridFile(table, fileName, command.InDelimiter, command.InEncoding,
                                                        io::NoProgress(), command.KeepLineEndings);
    // Runs after loading because it takes the table, and even when too few rows follow to sort.
    const grid::TSortKeys keys = ResolveSortKeys(command.SortKeys, table, shownName);
    const int first = command.Header ? 1 : 0;
    // Fewer than two rows have only one order: with a header, 2 rows give 2 - 1 = 1 and stay as
    // loaded.
    if (table.RowCount() - first >= 2)
        table.PermuteRows(first, grid::SortedRowOrder(table.Rows(), first, keys, io::NoProgress(), runRows));
    return opened.Delimiter;
}

} // namespace quillon::app
