#pragma once

#include "grid/Color.h"
#include "settings/FontStyleText.h"

#include <optional>
#include <string>

namespace quillon::settings {

class TIniFile;

// The values settings.ini holds, each one that is there.
struct TSettingsValues {
    std::optional<bool> SaveOnExit;
    std::optional<int> OpenFilterIndex;
    std::optional<int> SaveFilterIndex;
    std::optional<int> ExportFilterIndex;
    std::optional<bool> Autoresize;
    std::optional<bool> KeepLineEndings;
    // Files from this many megabytes on open left on disk; none: a quarter of the memory.
    std::optional<int> OnDiskFromMegabytes;
    std::optional<bool> Label;
    std::optional<bool> ToolBar;
    std::optional<bool> StatusBar;
    std::optional<grid::TColor> Line1;
    std::optional<grid::TColor> Line2;
    std::optional<grid::TColor> FontColor;
    std::optional<int> FontSize; // as written, a size no font can take (0 or less) included
    std::optional<std::string> FontName;
    std::optional<TFontStyles> FontStyle;
    std::optional<grid::TColor> LabelColor;
    // Why the reading stopped at a value that could not be read.
    std::optional<std::string> Unreadable;
};

// The values of `file` in the window's order of reading. A missing key of the look reads as
// its first start's text; a switch or number that is missing or empty, or a file type that is
// no number, has no value. A colour or font size that cannot be read stops the reading: it
// and every value after it have none, and Unreadable holds the message.
[[nodiscard]] TSettingsValues ReadSettingsValues(const TIniFile& file);

// Stores every value that `values` holds, in the order of writing.
void WriteSettingsValues(TIniFile& file, const TSettingsValues& values);

} // namespace quillon::settings
