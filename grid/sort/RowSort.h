#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "csv/CSVRow.h"
#include "io/Progress.h"
#include "grid/sort/FileRowSort.h"
#include "grid/sort/SortKey.h"
#include "grid/ondisk/RowStore.h"

namespace quillon::grid {

// The order of the Sort command: cell texts as bytes, with only a-z folded onto A-Z, so that
// the order is the same whatever the locale and whether or not the text is UTF-8.

// Compares two texts byte by byte, a-z compared as A-Z and every other byte by its unsigned
// value; when one text is a prefix of the other the shorter comes first. Negative, zero or
// positive as `a` sorts before, with or after `b`.
[[nodiscard]] int CompareTextAscii(std::string_view a, std::string_view b);

// The stable order that sorts rows first .. rows.size() - 1 by `keys` (at least one), each
// ascending or descending by its kind; rows equal in every key keep their order in both
// directions, and a row narrower than a key's column + 1 sorts as an empty text there.
// Element i is the offset from `first` of the row that goes to place first + i, as
// TGridTable::PermuteRows takes it. The work is reported to `progress` in units of rows:
// once for reading the keys' texts, once for ordering them, and once more for each key
// that is read ahead (a number's decimal mark, a natural order's key).
[[nodiscard]] std::vector<int> SortedRowOrder(const csv::TRowList& rows, int first, const TSortKeys& keys,
                                              io::IProgress& progress = io::NoProgress());

// The same over a table's rows. Rows left in their file are sorted in bounded memory, in
// runs of `runRows` merged from temporary files (SortedRowOrderOnDisk).
[[nodiscard]] std::vector<int> SortedRowOrder(const TRowStore& rows, int first, const TSortKeys& keys,
                                              io::IProgress& progress = io::NoProgress(),
                                              std::uint64_t runRows = SortRunRows);

// The order of one column's texts, as the tool bar's sort buttons have it.
[[nodiscard]] inline std::vector<int> SortedRowOrder(const csv::TRowList& rows, int first, int col, bool ascending,
                                                     io::IProgress& progress = io::NoProgress())
{
    return SortedRowOrder(rows, first, TSortKeys{{col, ascending, TSortKind::Text}}, progress);
}
[[nodiscard]] inline std::vector<int> SortedRowOrder(const TRowStore& rows, int first, int col, bool ascending,
                                                     io::IProgress& progress = io::NoProgress())
{
    return SortedRowOrder(rows, first, TSortKeys{{col, ascending, TSortKind::Text}}, progress);
}

} // namespace quillon::grid
