#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace quillon::grid {

// A cell's line breaks are shown as this mark, so that the grid keeps one line per row.
inline constexpr char16_t LineBreakMark = u'\u21B5';

// The cell's bytes as the grid shows them: UTF-8 decoded, each line break as the mark.
[[nodiscard]] QString CellToDisplay(std::string_view cell);

// The text typed into the editor back as cell bytes. When the cell held line breaks before,
// each mark becomes a CR LF again; otherwise the text is taken as it is.
[[nodiscard]] std::string DisplayToCell(const QString& shown, std::string_view original);

} // namespace quillon::grid
