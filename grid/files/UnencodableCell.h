#pragma once

#include <optional>
#include <string>

#include "csv/CSVRow.h"
#include "io/Progress.h"
#include "grid/search/CellFinder.h"
#include "grid/model/GridTable.h"
#include "text/Iconv.h"
#include "text/TextEncoding.h"

namespace quillon::grid {

// Which cells an encoding cannot carry, row by row; UTF-8 carries every cell's bytes as they
// are.
class TEncodabilityCheck {
public:
    explicit TEncodabilityCheck(const text::TTextEncoding& encoding);
    // The first of the row's cells 0 .. colCount - 1 the encoding cannot carry, or -1.
    [[nodiscard]] int FirstUnencodableIn(const csv::TCSVRow& row, int colCount);

private:
    std::optional<text::TIconv> m_encoder;
    std::string m_scratch;
};

// The first cell, row by row, whose text `encoding` cannot carry; none for UTF-8, which
// writes every cell's bytes as they are. The rows looked at are reported to `progress`, which
// may stop the search with csv::ECancelled.
[[nodiscard]] std::optional<TCellPosition> FindUnencodableCell(const TGridTable& table, const text::TTextEncoding& encoding,
                                                               io::IProgress& progress = io::NoProgress());

} // namespace quillon::grid
