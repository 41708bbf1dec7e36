#pragma once

#include <string>
#include <string_view>

#include "io/Progress.h"
#include "grid/model/ReadOnlyTable.h"

namespace quillon::exports {

// Today's date in the user's short date format.
[[nodiscard]] std::string ShortDateToday();

// Writes the whole table as a "grid" element of "cell" elements, column by column, with a
// comment dated `date`, replacing `fileName` once the document is complete. The document is
// well-formed whatever bytes the cells and the date hold. The cells written are reported to
// `progress`; a cancel there leaves the old file as it was.
void ExportXml(const grid::IReadOnlyTable& table, std::string_view date, const std::string& fileName,
               io::IProgress& progress = io::NoProgress());

} // namespace quillon::exports
