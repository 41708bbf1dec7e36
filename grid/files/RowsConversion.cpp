#include "grid/files/RowsConversion.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "io/ReplacingFile.h"
#include "grid/base/GridMessages.h"
#include "grid/files/RowWriter.h"
#include "grid/files/UnencodableCell.h"

namespace quillon::grid {

namespace {

// One pass over the rows, each written with at least `width` cells and at least as many as
// the widest row before it. Gives the widest row's width, and in `even` whether every row was
// written that wide.
int WriteRows(TFileRows& rows, char separator, const std::string& fileName, const text::TTextFormat& format, int width,
              bool& even)
{
    io::TReplacingFile file(fileName);
    TRowWriter writer(separator, format, file.Stream());
    TEncodabilityCheck check(format.Encoding);
    rows.Restart();
    std::uint64_t index = 0;
    const auto write = [&](const csv::TCSVRow& row, bool onlyRow) {
        width = std::max(width, row.Width());
        // A table without columns has nothing to write, not a line per row.
        if (width == 0)
            return;
        if (const int col = check.FirstUnencodableIn(row, width); col >= 0)
            throw EGridError(GridMessages::CellNotInEncoding(static_cast<int>(std::min<std::uint64_t>(index, INT_MAX)),
                                                             col, format.Encoding.Name));
        writer.Write(row, width - 1, onlyRow);
    };
    // The first row waits for the second: a table of one row of one empty cell is written
    // otherwise than the first of many.
    std::optional<csv::TCSVRow> first;
    if (const csv::TCSVRow* row = rows.Next())
        first = *row;
    int firstWidth = 0;
    if (first) {
        const csv::TCSVRow* second = rows.Next();
        write(*first, second == nullptr);
        firstWidth = width;
        first.reset();
        for (const csv::TCSVRow* row = second; row != nullptr; row = rows.Next()) {
            ++index;
            write(*row, false);
        }
    }
    writer.Finish();
    file.Commit();
    even = width == firstWidth;
    return width;
}

} // namespace

void SaveFileRowsToFile(TFileRows& rows, char separator, const std::string& fileName,
                        const std::optional<text::TTextEncoding>& encoding, text::TLineEnding lineEnding)
{
    // Text decoded from another encoding is known to hold only after a whole pass, which
    // finds the width too; the bytes of a UTF-8 file are taken as they are.
    if (!rows.Format().Encoding.IsUtf8() && !rows.Measured())
        (void)rows.Measure();
    const int width = rows.Measured() ? rows.Measured()->Widest : 0;
    const text::TTextFormat format{encoding.value_or(rows.Format().Encoding), lineEnding,
                                   rows.Format().CellLineBreaksAsRead};
    bool even = true;
    const int widest = WriteRows(rows, separator, fileName, format, width, even);
    // Rows written before a wider one came are short of its width: once more at that width.
    if (!even)
        WriteRows(rows, separator, fileName, format, widest, even);
}

} // namespace quillon::grid
