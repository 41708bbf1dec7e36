#pragma once

// Random tables for the profile tests: cells that are numbers in the forms the number rules
// take (point or comma marks, groups, signs, exponents), dates, words, repeats and empty
// cells; and shown rows picked at random, as a row filter would leave them.

#include <random>
#include <string>
#include <vector>

#include "grid/model/ReadOnlyTable.h"
#include "grid/search/ShownRows.h"

namespace quillon::grid::testing_support {

inline std::string RandomCell(std::mt19937& random, bool commaColumn)
{
    const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    switch (pick(10)) {
    case 0:
        return "";
    case 1:
        return std::vector<std::string>{"pear", "fig", "Apple", "apple", "x y", " "}[pick(6)];
    case 2:
        return "2024-0" + std::to_string(1 + pick(9)) + "-1" + std::to_string(pick(10));
    case 3:
        return commaColumn ? "1.234,5" : "1,234.5";
    case 4:
        return std::to_string(pick(2000) - 1000) + (commaColumn ? "," : ".") + std::to_string(pick(100));
    case 5:
        return " -" + std::to_string(pick(50)) + "e" + std::to_string(pick(3)) + " ";
    case 6:
        return "12 kg";
    default:
        return std::to_string(pick(40));
    }
}

// A table of cell texts, a column's mark chosen once.
class TRandomTable final : public IReadOnlyTable {
public:
    TRandomTable(std::mt19937& random, int cols, int rows) : m_cols(cols)
    {
        std::vector<bool> comma;
        for (int col = 0; col < cols; ++col)
            comma.push_back(random() % 3 == 0);
        for (int row = 0; row < rows; ++row) {
            m_cells.emplace_back();
            for (int col = 0; col < cols; ++col)
                m_cells.back().push_back(RandomCell(random, comma[static_cast<std::size_t>(col)]));
        }
    }
    [[nodiscard]] int ColCount() const override { return m_cols; }
    [[nodiscard]] int RowCount() const override { return static_cast<int>(m_cells.size()); }
    [[nodiscard]] int FixedRows() const override { return 0; }
    [[nodiscard]] std::string_view Cells(int col, int row) const override
    {
        return m_cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
    }

private:
    int m_cols;
    std::vector<std::vector<std::string>> m_cells;
};

// Rows shown at random, about `percent` in a hundred.
class TRandomShownRows final : public IShownRows {
public:
    TRandomShownRows(std::mt19937& random, int rows, int percent)
    {
        for (int row = 0; row < rows; ++row)
            m_shown.push_back(static_cast<int>(random() % 100) < percent);
    }
    [[nodiscard]] bool IsFiltered() const override { return true; }
    [[nodiscard]] bool IsRowShown(int row) const override { return m_shown.at(static_cast<std::size_t>(row)); }
    [[nodiscard]] std::vector<int> ShownRowsIn(int first, int last) const override
    {
        std::vector<int> rows;
        for (int row = first; row <= last; ++row)
            if (IsRowShown(row))
                rows.push_back(row);
        return rows;
    }

private:
    std::vector<bool> m_shown;
};

} // namespace quillon::grid::testing_support
