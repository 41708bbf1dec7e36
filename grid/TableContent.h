#pragma once

#include <vector>

#include "csv/CSVRow.h"

namespace quillon::grid {

// Everything a table is, as one value that can be swapped whole: rows of at most ColCount
// cells (the ones a row lacks read as empty), how many of them are the header, and whether the file began with a UTF-8
// byte-order mark.
struct TTableContent {
    std::vector<csv::TCSVRow> Rows;
    int ColCount = 0;
    int FixedRows = 0;
    bool ByteOrderMark = false;
};

} // namespace quillon::grid
