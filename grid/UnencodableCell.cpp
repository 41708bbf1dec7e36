/*
 * Walks the table row by row and tries each cell that is not plain ASCII in the target encoding,
 * stopping at the first that fails.
 */
#include "grid/UnencodableCell.h"

#include "text/Iconv.h"
#include "grid/search/RowWalk.h"
#include "text/Utf8Check.h"

namespace quillon::grid {

std::optional<TCellPosition> FindUnencodableCell(const TGridTable& table, const text::TTextEncoding& encoding)
{
    if (encoding.IsUtf8())
        return std::nullopt;
    text::TIconv encoder("UTF-8", encoding.IconvName);
    // Shared by all the conversions to spare an allocation per cell; its text is never read here.
    std::string scratch;
    std::optional<TCellPosition> found;
    const int colCount = table.ColCount();
    WalkRows(table.Rows(), 0, [&](std::size_t row, const csv::TCSVRow& cells) {
        for (int col = 0; col < colCount; ++col) {
            const std::string_view text = cells.TextView(col);
            // Every encoding offered carries ASCII: only other text is tried.
            if (!text::IsAscii(text) && !encoder.ConvertAll(text, scratch)) {
                found = TCellPosition{col, static_cast<int>(row)};
                // Ends the walk, so a later failing cell cannot overwrite the first one found.
                return false;
            }
        }
        return true;
    });
    return found;
}

} // namespace quillon::grid
