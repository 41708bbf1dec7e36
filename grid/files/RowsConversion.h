#pragma once

#include <optional>
#include <string>

#include "grid/files/FileRows.h"
#include "text/TextEncoding.h"

namespace quillon::grid {

// Writes the rows of `rows` to `fileName` as SaveGridToFile writes a table loaded from them:
// with `separator` in `encoding` (by default the one the rows are read in) with rows ending in
// `lineEnding` (the line breaks in cells too, unless the rows keep them as read), every row padded with empty cells to the widest, and the file replaced only
// once the new one is complete. Text decoded from another encoding is measured first (a
// pass), so that the encoding it turns out to be in is known before anything is written. The
// rows are written as they are read, holding one or two at a time; when a row wider than the
// first comes later, the file is written once more at that width. A cell the encoding cannot carry fails with its row and column named,
// and the old file stays.
void SaveFileRowsToFile(TFileRows& rows, char separator, const std::string& fileName,
                        const std::optional<text::TTextEncoding>& encoding, text::TLineEnding lineEnding);

} // namespace quillon::grid
