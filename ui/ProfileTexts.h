#pragma once

#include <utility>
#include <vector>

#include <QString>

#include "grid/profile/ColumnProfile.h"

namespace quillon::ui {

// A caption and its figure, as the column profile lists them.
using TFigureRow = std::pair<QString, QString>;

// The profile's figures: cells, empty cells, distinct values, the kind and, when there are
// numbers, their count, least, greatest, mean and median. An estimate says "about".
[[nodiscard]] std::vector<TFigureRow> FigureRows(const grid::TColumnProfileFigures& figures);
// The most frequent texts and their counts, shortened to one line of at most MaxValueChars.
[[nodiscard]] std::vector<TFigureRow> TopRows(const grid::TColumnProfileFigures& figures);
// A text as one short line.
[[nodiscard]] QString ShortValue(const std::string& value);
inline constexpr qsizetype MaxValueChars = 40;

} // namespace quillon::ui
