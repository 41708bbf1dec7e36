#pragma once

#include <optional>

#include "grid/search/CellFinder.h"
#include "grid/model/GridTable.h"
#include "text/TextEncoding.h"

namespace quillon::grid {

// The first cell, row by row, whose text `encoding` cannot carry; none for UTF-8, which
// writes every cell's bytes as they are.
[[nodiscard]] std::optional<TCellPosition> FindUnencodableCell(const TGridTable& table, const text::TTextEncoding& encoding);

} // namespace quillon::grid
