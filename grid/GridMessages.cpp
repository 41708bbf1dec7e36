#include "grid/GridMessages.h"

namespace quillon::grid::GridMessages {

std::string CellIndexOutOfRange(int col, int row)
{
    return "Index Out of range Cell[Col=" + std::to_string(col) + " Row=" + std::to_string(row) + "]";
}

std::string NotEnoughMemory(const std::string& fileName, const std::string& needed, const std::string& available)
{
    return "The file \"" + fileName + "\" needs about " + needed + " of memory to open, but only " + available
           + " are available.";
}

} // namespace quillon::grid::GridMessages
