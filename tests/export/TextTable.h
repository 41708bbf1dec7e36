#pragma once

// The tables the export tests hand to the writers, read through the same interface the
// writers read the grid with: rows of texts, and a table of one text in every cell that holds
// no rows, as large as a format's limits at no cost.

#include <string>
#include <string_view>
#include <utility>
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

class TUniformTable : public grid::IReadOnlyTable {
public:
    TUniformTable(int rowCount, int colCount, std::string text)
        : m_rowCount(rowCount), m_colCount(colCount), m_text(std::move(text))
    {
    }

    [[nodiscard]] int ColCount() const override { return m_colCount; }
    [[nodiscard]] int RowCount() const override { return m_rowCount; }
    [[nodiscard]] int FixedRows() const override { return 0; }
    [[nodiscard]] std::string_view Cells(int /*col*/, int /*row*/) const override { return m_text; }

private:
    int m_rowCount;
    int m_colCount;
    std::string m_text;
};

} // namespace quillon::exports::testing_support
