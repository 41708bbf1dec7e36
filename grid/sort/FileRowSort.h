#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "io/Progress.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/sort/SortKey.h"

namespace quillon::grid {

// The rows of a run are sorted in memory at most this many at a time.
inline constexpr std::uint64_t SortRunRows = 2'000'000;

// The order of the Sort command over rows 0 .. end - 1 of any source, which gives its rows
// from `first` on, in order, to `take` (once more for a number key's vote): rows first .. end - 1
// by `keys`, stable, exactly as SortedRowOrder orders loaded rows. Memory stays bounded whatever
// the size: runs of at most `runRows` rows are ordered in memory, their keys (the texts of one
// text key, else the keys' bytes, TSortBytes) written to temporary files in the temporary
// folder ($TMPDIR, else /tmp), and merged; a number key's decimal mark is voted over the rows
// first. Element i is the offset from `first` of the row that goes to place first + i. The work
// is reported to `progress` in rows, once for the vote, once for the runs and once for the
// merge; a temporary folder that cannot take the runs fails with SortTemporaryFilesFailed's
// message.
using TReadRowsFrom = std::function<void(std::uint64_t first, const TFileRowIndex::TTakeRow& take)>;
[[nodiscard]] std::vector<int> SortedRowOrderOnDisk(std::uint64_t end, const TReadRowsFrom& read, std::uint64_t first,
                                                    const TSortKeys& keys, io::IProgress& progress,
                                                    std::uint64_t runRows = SortRunRows);

} // namespace quillon::grid
