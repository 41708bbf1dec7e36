#pragma once

#include <QStringList>

#include "grid/model/GridTable.h"

namespace quillon::ui {

// The table's columns as lists offer them: the header row's texts where the header row is
// shown, else (and for an empty header cell) "Column 1", "Column 2" and so on.
[[nodiscard]] QStringList ColumnNames(const grid::TGridTable& table);

} // namespace quillon::ui
