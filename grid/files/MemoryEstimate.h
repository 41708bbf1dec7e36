#pragma once

#include <cstdint>
#include <string>

#include "io/KeptStartFile.h"
#include "csv/TableLimits.h"

namespace quillon::grid {

// The rows and cells of the table of the file, counted in its start (its first megabyte) and
// scaled to its size: line breaks and delimiters in quoted cells count too.
struct TTableCounts {
    std::uint64_t Rows = 0;
    std::uint64_t Cells = 0;
};
[[nodiscard]] TTableCounts EstimatedCounts(const io::TKeptStartFile& file, char delimiter);

// The memory a table loaded from the file will take: its text, four bytes for each of the
// `counts` cells and a row's own share for each row, with a margin. Counting the whole file
// by its start keeps a file of short rows from being underestimated by a ratio taken from
// long ones.
[[nodiscard]] std::uint64_t EstimatedTableBytes(const io::TKeptStartFile& file, const TTableCounts& counts);

// Bytes this process can still take: the least of the system's available memory, what its
// address-space limit leaves, and what its control group's limit leaves.
[[nodiscard]] std::uint64_t MemoryAvailableToProcess();

// While it lives, MemoryAvailableToProcess gives `bytes`: what a short memory refuses, shown
// on any machine.
class TAssumedMemory {
public:
    explicit TAssumedMemory(std::uint64_t bytes);
    ~TAssumedMemory();
    TAssumedMemory(const TAssumedMemory&) = delete;
    TAssumedMemory& operator=(const TAssumedMemory&) = delete;

private:
    std::uint64_t m_previous;
};

// Refuses a change that takes `needed` bytes while it is made when less is left, with a
// message that names both figures, before anything changes.
void CheckMemoryForChange(std::uint64_t needed);

// Refuses a file whose estimated rows (`counts`) pass `limits`, with a message that names both, before
// more than its start is read. A row of more cells than the limits allow is gigabytes long,
// so its end is never in the start: the load itself stops at it, as at a row past the limit
// that the start did not foresee.
void CheckTableLimits(const io::TKeptStartFile& file, const TTableCounts& counts,
                      const csv::TTableLimits::TLimits& limits);

// Refuses a file whose table would not fit in `available` bytes, with a message that names
// both figures, before more than its start is read.
void CheckMemoryForLoad(const io::TKeptStartFile& file, const TTableCounts& counts, std::uint64_t available);

} // namespace quillon::grid
