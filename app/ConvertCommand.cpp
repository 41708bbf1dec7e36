#include "app/Commands.h"
#include "grid/GridFile.h"
#include "grid/GridTable.h"
#include "grid/SeparatorGuess.h"

namespace quillon::app {

void RunConvert(const std::string& in, const std::string& out, const char* delimiter)
{
    const char loadedWith = grid::GuessSeparator(grid::ReadFirstLine(in));
    grid::TGridTable table;
    grid::LoadGridFromFile(table, in, loadedWith);
    grid::SaveGridToFile(table, delimiter != nullptr ? *delimiter : loadedWith, out);
}

} // namespace quillon::app
