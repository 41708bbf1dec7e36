#include "grid/UnencodableCell.h"

#include "grid/Iconv.h"
#include "grid/RowWalk.h"
#include "grid/Utf8Check.h"

namespace quillon::grid {

std::optional<TCellPosition> FindUnencodableCell(const TGridTable& table, const TTextEncoding& encoding)
{
    if (encoding.IsUtf8())
        return std::nullopt;
    TIconv encoder("UTF-8", encoding.IconvName);
    std::string scratch;
    std::optional<TCellPosition> found;
    const int colCount = table.ColCount();
    WalkRows(table.Rows(), 0, [&](std::size_t row, const csv::TCSVRow& cells) {
        for (int col = 0; col < colCount; ++col) {
            const std::string_view text = cells.TextView(col);
            // Every encoding offered carries ASCII: only other text is tried.
            if (!IsAscii(text) && !encoder.ConvertAll(text, scratch)) {
                found = TCellPosition{col, static_cast<int>(row)};
                return false;
            }
        }
        return true;
    });
    return found;
}

} // namespace quillon::grid
