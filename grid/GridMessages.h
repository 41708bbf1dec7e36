#pragma once

#include <stdexcept>
#include <string>

namespace quillon::grid {

// A call outside the grid's contract: an index out of range and the like.
class EGridError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace GridMessages {
std::string CellIndexOutOfRange(int col, int row);
inline constexpr const char* GridIndexOutOfRange = "Grid index out of range.";
inline constexpr const char* FixedRowsTooMany = "FixedRows can't be >= RowCount";
} // namespace GridMessages

} // namespace quillon::grid
