#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace quillon::grid {

// Cell texts are bytes, UTF-8 by convention. On the way to the screen a byte that is not
// part of valid UTF-8 shows as U+FFFD; on the way back every byte the user did not change
// is kept exactly, whatever it was.

// A line break in a cell shows as this mark, so that the grid keeps one line per row.
inline constexpr char16_t LineBreakMark = u'\u21B5';
// The grid shows at most this many characters of a cell, then this mark.
inline constexpr qsizetype DisplayedCharacters = 10000;
inline constexpr char16_t CutMark = u'\u2026';

// The cell as the grid shows it: each line break (CR LF, CR or LF) as the mark, long texts cut.
[[nodiscard]] QString CellToDisplay(std::string_view cell);

// The cell as the editor gets it: the whole text, each line break as one "\n".
[[nodiscard]] QString CellToEdit(std::string_view cell);
// Makes each line break in `text` (CR LF, CR or LF) one "\n", as the editor holds them.
void UnifyLineBreaks(QString& text);

// The edited text back as bytes. The part the user left as it was, at the start and at the
// end, keeps the original's bytes (its line breaks and bytes that are not UTF-8); what was
// typed in between is UTF-8 with each line break as CR LF.
[[nodiscard]] std::string EditToCell(const QString& edited, std::string_view original);

} // namespace quillon::grid
