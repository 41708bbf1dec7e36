#pragma once

// The table the export tests hand to the writers: rows of texts read through the same
// interface the writers read the grid with.

#include <string>
#include <string_view>
#include <vector>

#include "grid/model/ReadOnlyTable.h"

namespace quillon::exports::testing_support {

using TRows = std::vector<std::vector<std::string>>;

// `colCount` wide (the first row's width when not given); a cell beyond its row's end reads
// as empty, a row beyond the table fails as the grid does.
class TTextTable : public grid::IReadOnlyTable {
public:
    explicit TTextTable(TRows rows, int colCount = -1, int fixedRows = 0)
        : m_rows(std::move(rows)),
          m_colCount(colCount >= 0 ? colCount : m_rows.empty() ? 0 : static_cast<int>(m_rows.front().size())),
          m_fixedRows(fixedRows)
    {
    }

    [[nodiscard]] int ColCount() const override { return m_colCount; }
    [[nodiscard]] int RowCount() const override { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] int FixedRows() const override { return m_fixedRows; }
    [[nodiscard]] std::string_view Cells(int col, int row) const override
    {
        const auto& cells = m_rows.at(static_cast<std::size_t>(row));
        return static_cast<std::size_t>(col) < cells.size() ? std::string_view(cells[static_cast<std::size_t>(col)])
                                                            : std::string_view();
    }

private:
    TRows m_rows;
    int m_colCount;
    int m_fixedRows;
};

} // namespace quillon::exports::testing_support
