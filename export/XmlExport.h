#pragma once

#include <string>
#include <string_view>

#include "grid/ReadOnlyTable.h"

namespace quillon::exports {

// Today's date in the user's short date format.
[[nodiscard]] std::string ShortDateToday();

// Writes the whole table as a "grid" element of "cell" elements, column by column, with a
// comment dated `date`, replacing `fileName` once the document is complete. The document is
// well-formed whatever bytes the cells and the date hold.
void ExportXml(const grid::IReadOnlyTable& table, std::string_view date, const std::string& fileName);

} // namespace quillon::exports
