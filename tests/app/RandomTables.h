#pragma once

// Seeded random tables for the command line's tests, and their CSV text: cells drawn from
// small pools so that ties and near-ties are many, quoted where they hold the delimiter, a
// quote or a line break.

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::app::testing {

using TCells = std::vector<std::vector<std::string>>;

// One row, cells joined by `delimiter`, quoted where needed; the row ends in `rowEnd`.
inline std::string CsvRow(const std::vector<std::string>& cells, char delimiter, std::string_view rowEnd = "\r\n")
{
    std::string line;
    for (std::size_t col = 0; col < cells.size(); ++col) {
        if (col > 0)
            line.push_back(delimiter);
        const std::string& cell = cells[col];
        if (cell.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string::npos) {
            line += cell;
            continue;
        }
        line.push_back('"');
        for (const char c : cell) {
            if (c == '"')
                line.push_back('"');
            line.push_back(c);
        }
        line.push_back('"');
    }
    line += rowEnd;
    return line;
}

inline std::string CsvText(const TCells& rows, char delimiter)
{
    std::string text;
    for (const auto& row : rows)
        text += CsvRow(row, delimiter);
    return text;
}

// `count` rows of cells drawn from `pools`, one pool a column.
inline TCells RandomRows(std::mt19937& engine, const std::vector<std::vector<std::string>>& pools, int count)
{
    TCells rows;
    for (int row = 0; row < count; ++row) {
        auto& cells = rows.emplace_back();
        for (const auto& pool : pools)
            cells.push_back(pool[engine() % pool.size()]);
    }
    return rows;
}

} // namespace quillon::app::testing
