#pragma once

#include <string_view>

namespace quillon::grid {

// The table as writers and exports read it: cell texts as bytes, no way to change them.
class IReadOnlyTable {
public:
    virtual ~IReadOnlyTable() = default;

    [[nodiscard]] virtual int ColCount() const = 0;
    [[nodiscard]] virtual int RowCount() const = 0;
    // Rows shown as the header: 0 or 1.
    [[nodiscard]] virtual int FixedRows() const = 0;
    // Fails with "Index Out of range Cell[Col=%d Row=%d]" outside the table.
    [[nodiscard]] virtual std::string_view Cells(int col, int row) const = 0;
};

} // namespace quillon::grid
