#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/Progress.h"
#include "grid/model/CellRange.h"
#include "grid/model/GridTable.h"
#include "grid/search/CellReplacer.h"
#include "grid/search/ShownRows.h"

namespace quillon::grid {

// What the Transform menu does to each selected cell's text. Case follows Unicode's own
// mappings, whatever the system's language (so "i" becomes "I" also for a Turkish user, and
// "ß" becomes "SS"); a word is a run of letters, digits, marks and apostrophes.
enum class TTextTransform { Upper, Lower, Title, Trim };

// The cell's text transformed; nothing when it stays the same or is not valid UTF-8 (its
// bytes are left exactly as they are).
[[nodiscard]] std::optional<std::string> Transformed(std::string_view cell, TTextTransform transform);

// Every cell of `range` (in the rows shown, under a row filter) that the transform changes,
// with its new text, not yet written; Count is the number of cells. The rows looked at are
// reported to `progress`, so a cancel stops the pass before anything was changed.
[[nodiscard]] TReplacements TransformedCells(const TGridTable& table, const TCellRange& range,
                                             TTextTransform transform, io::IProgress& progress = io::NoProgress(),
                                             const IShownRows& shown = AllRowsShown());

} // namespace quillon::grid
