#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "grid/model/CellRange.h"
#include "grid/model/ReadOnlyTable.h"

namespace quillon::grid {

// A range of cells as spreadsheet programs exchange it on the clipboard, and back.

// The rows of `rows` (table rows, in order) within the range's columns as tab-separated text:
// cells joined by tabs, each row ending in LF. A cell holding a tab, a quote or a line break
// is quoted, its quotes doubled and its line breaks written as LF.
[[nodiscard]] std::string CellsToTabText(const IReadOnlyTable& table, const std::vector<int>& rows, int left, int right);

// The same cells as an HTML table, for programs that prefer it.
[[nodiscard]] std::string CellsToHtml(const IReadOnlyTable& table, const std::vector<int>& rows, int left, int right);

// Text pasted from elsewhere split into rows of cells: tab-separated when it holds a tab,
// else comma-separated, quotes as those formats use them; line breaks in cells become CR LF,
// as in every table. The line break ending the last row adds no row.
// More rows or cells in a row than a table holds are refused (EGridError).
[[nodiscard]] std::vector<std::vector<std::string>> CellsOfText(std::string_view text);

// Refuses `height` rows of `width` cells pasted from column `left` and row `top` when they
// would reach past the most rows or columns a table holds (EGridError).
void CheckCellsFit(int left, int top, std::size_t width, std::size_t height);

} // namespace quillon::grid
