#include "grid/DuplicateRows.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "grid/DuplicateRowsOnDisk.h"

namespace quillon::grid {

namespace {

// Rows by their cells up to the table's width, so that a row and the same row with empty
// cells added at its end are alike.
struct TRowCells {
    const TRowStore& Rows;
    int ColCount;

    [[nodiscard]] std::string_view Cell(int row, int col) const
    {
        return Rows[static_cast<std::size_t>(row)].TextView(col);
    }
};

struct TRowHash {
    const TRowCells& Cells;
    std::size_t operator()(int row) const
    {
        std::size_t hash = 0;
        for (int col = 0; col < Cells.ColCount; ++col)
            hash = hash * 1000003U ^ std::hash<std::string_view>{}(Cells.Cell(row, col));
        return hash;
    }
};

// Covers the same columns as TRowHash, so equal rows have equal hashes.
struct TRowsEqual {
    const TRowCells& Cells;
    bool operator()(int a, int b) const
    {
        for (int col = 0; col < Cells.ColCount; ++col)
            if (Cells.Cell(a, col) != Cells.Cell(b, col))
                return false;
        return true;
    }
};

} // namespace

std::vector<int> DuplicateRows(const TGridTable& table, int first, const IShownRows& shown, io::IProgress& progress)
{
    // A table on disk is read in its file's order, in bounded memory: the set below holds
    // about 40 bytes a row and reads the rows at random.
    if (table.Rows().OnFile())
        return DuplicateRowsOnDisk(table, first, shown, progress);
    const TRowCells cells{table.Rows(), table.ColCount()};
    const int rowCount = table.RowCount();
    std::unordered_set<int, TRowHash, TRowsEqual> seen(0, TRowHash{cells}, TRowsEqual{cells});
    std::vector<int> duplicates;
    const std::uint64_t total = rowCount > first ? static_cast<std::uint64_t>(rowCount - first) : 0;
    for (int row = first; row < rowCount; ++row) {
        progress.AdvanceAtRow(static_cast<std::uint64_t>(row - first), total);
        if (shown.IsFiltered() && !shown.IsRowShown(row))
            continue;
        if (!seen.insert(row).second)
            duplicates.push_back(row);
    }
    progress.Advance(total, total);
    return duplicates;
}

void RemoveRows(TGridTable& table, const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    const int first = rows.front();
    const int count = table.RowCount() - first;
    // With 7 rows and `rows` {3, 5}, this becomes {1, 3, 0, 2}, offsets from row 3: the kept rows
    // 4 and 6, then 3 and 5. The last two rows are then deleted.
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    std::size_t next = 0;
    for (int row = first; row < table.RowCount(); ++row) {
        if (next < rows.size() && rows[next] == row)
            ++next;
        else
            order.push_back(row - first);
    }
    for (const int row : rows)
        order.push_back(row - first);
    table.PermuteRows(first, std::move(order));
    table.DeleteLines(TAxis::Rows, table.RowCount() - static_cast<int>(rows.size()), static_cast<int>(rows.size()));
}

} // namespace quillon::grid
