/*
 * Finds text an encoding cannot carry by trying to convert it from UTF-8: a conversion that fails
 * marks the cell. FindUnencodableCell runs the row check over a table until the first hit. For
 * UTF-8 no converter exists and neither of them looks at a cell.
 */
#include "grid/files/UnencodableCell.h"

#include "grid/model/RowWalk.h"
#include "text/Utf8Check.h"

namespace quillon::grid {

TEncodabilityCheck::TEncodabilityCheck(const text::TTextEncoding& encoding)
{
    if (!encoding.IsUtf8())
        m_encoder.emplace("UTF-8", encoding.IconvName);
}

int TEncodabilityCheck::FirstUnencodableIn(const csv::TCSVRow& row, int colCount)
{
    if (!m_encoder)
        return -1;
    for (int col = 0; col < colCount; ++col) {
        const std::string_view text = row.TextView(col);
        // Every encoding offered carries ASCII: only other text is tried.
        if (!text::IsAscii(text) && !m_encoder->ConvertAll(text, m_scratch))
            return col;
    }
    return -1;
}

std::optional<TCellPosition> FindUnencodableCell(const TGridTable& table, const text::TTextEncoding& encoding,
                                                 io::IProgress& progress)
{
    if (encoding.IsUtf8())
        return std::nullopt;
    TEncodabilityCheck check(encoding);
    std::optional<TCellPosition> found;
    const int colCount = table.ColCount();
    const std::uint64_t rowCount = table.Rows().size();
    WalkRows(table.Rows(), 0, [&](std::size_t row, const csv::TCSVRow& cells) {
        progress.AdvanceAtRow(row, rowCount);
        // Returning false ends the walk, so `found` keeps the first failing row and the leftmost
        // failing column in it.
        if (const int col = check.FirstUnencodableIn(cells, colCount); col >= 0) {
            found = TCellPosition{col, static_cast<int>(row)};
            return false;
        }
        return true;
    });
    // Full progress is reported only when the walk has passed every row; a hit leaves it at the
    // row found.
    if (!found)
        progress.Advance(rowCount, rowCount);
    return found;
}

} // namespace quillon::grid
