#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "csv/CSVRow.h"
#include "io/Progress.h"
#include "grid/model/GridTable.h"
#include "grid/search/ShownRows.h"

namespace quillon::grid {

// The (hash, row) pairs sorted in memory at a time: 64 MiB of them.
inline constexpr std::uint64_t DuplicateRunPairs = 4'000'000;

// A row's cells 0 .. colCount - 1 (cells it lacks as empty) to 64 bits.
using TRowHasher = std::function<std::uint64_t(const csv::TCSVRow& row, int colCount)>;
[[nodiscard]] std::uint64_t RowHash64(const csv::TCSVRow& row, int colCount);

// What DuplicateRows finds, in memory that stays bounded however many rows there are: each
// shown row from `first` on is hashed in one walk in the file's order (with its read-ahead),
// the (hash, row) pairs are sorted in runs of `runPairs` in the temporary folder and merged,
// and the rows of each hash met more than once are read and compared cell by cell, so that
// rows that only share a hash both stay. The work is reported to `progress` in rows, once for
// the walk and once for the merge.
[[nodiscard]] std::vector<int> DuplicateRowsOnDisk(const TGridTable& table, int first, const IShownRows& shown,
                                                   io::IProgress& progress, std::uint64_t runPairs = DuplicateRunPairs,
                                                   const TRowHasher& hash = RowHash64);

} // namespace quillon::grid
