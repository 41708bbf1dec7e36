#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/Progress.h"
#include "grid/Color.h"
#include "grid/model/ReadOnlyTable.h"

namespace quillon::exports {

// The look a page takes from the window at the time of the export.
struct THtmlLook {
    int FontSize = 10;                              // points
    grid::TColor FontColor = grid::clBlack;
    grid::TColor LinkColor = grid::clBlack;
    grid::TColor WindowColor = grid::clDefault;     // the main window's, never set
    grid::TColor Line1 = grid::PaleRowColor;
    grid::TColor Line2 = grid::clWhite;
    grid::TColor Label = grid::clBtnFace;
    std::vector<int> ColWidths;                     // pixels; a column without one is 100
};

// A colour for the style sheet: a named colour's name without "cl" in small letters
// ("white", "btnface"), any other "#" and its red, green and blue in small hex digits.
[[nodiscard]] std::string ColorToHtml(grid::TColor color);

// The name part of a file's full name: what follows the last "\", "/" or ":".
[[nodiscard]] std::string_view NamePart(std::string_view fileName);

// Writes the whole table as one HTML 4.01 page headed by `title`, in the look given,
// replacing `fileName` once the page is complete. The rows written are reported to `progress`;
// a cancel there leaves the old file as it was.
void ExportHtml(const grid::IReadOnlyTable& table, const THtmlLook& look, std::string_view title,
                const std::string& fileName, io::IProgress& progress = io::NoProgress());

} // namespace quillon::exports
