#pragma once

#include <vector>

#include "grid/ondisk/RowStore.h"
#include "text/TextEncoding.h"

namespace quillon::grid {

// Everything a table is, as one value that can be swapped whole: rows of at most ColCount
// cells (the ones a row lacks read as empty), in memory or left in their file, and the encoding (with its byte-order mark)
// and row ends of the file it came from. Whether row 0 is shown as the header is the view's
// setting, not part of the content.
struct TTableContent {
    TRowStore Rows;
    int ColCount = 0;
    text::TTextFormat Format;
};

} // namespace quillon::grid
