#pragma once

#include <cstdint>
#include <string>

#include "csv/KeptStartFile.h"

namespace quillon::grid {

// The memory a table loaded from the file will take: its text, four bytes for each cell and
// a row's own share for each row, with a margin. The rows and cells are counted in the
// file's start (its first megabyte) and scaled to its size, so that a file of short rows is
// not underestimated by a ratio taken from long ones.
[[nodiscard]] std::uint64_t EstimatedTableBytes(const csv::TKeptStartFile& file, char delimiter);

// Bytes this process can still take: the least of the system's available memory, what its
// address-space limit leaves, and what its control group's limit leaves.
[[nodiscard]] std::uint64_t MemoryAvailableToProcess();

// Refuses a file whose table would not fit in `available` bytes, with a message that names
// both figures, before more than its start is read.
void CheckMemoryForLoad(const csv::TKeptStartFile& file, char delimiter, std::uint64_t available);

} // namespace quillon::grid
