#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

namespace quillon::ui {

// What the main window remembers between commands.
struct TMainState {
    QString CurrentFileName;              // empty for a new table
    char CurrentDelimiter = ',';
    std::vector<std::string> FileLines;   // the last opened file's first line, for guessing
    int OpenFilterIndex = 0;
    int SaveFilterIndex = 0;
    int ExportFilterIndex = 0;
    bool FoundCellHighlight = false;
    bool KeepLineEndings = false;         // save a file whose rows end in LF with LF
    std::optional<int> OnDiskFromMegabytes; // as settings.ini has it, kept as it is
};

} // namespace quillon::ui
