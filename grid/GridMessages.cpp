#include "grid/GridMessages.h"

namespace quillon::grid::GridMessages {

std::string CellIndexOutOfRange(int col, int row)
{
    return "Index Out of range Cell[Col=" + std::to_string(col) + " Row=" + std::to_string(row) + "]";
}

} // namespace quillon::grid::GridMessages
