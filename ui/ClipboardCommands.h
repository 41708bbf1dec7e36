#pragma once

#include "view/StringGrid.h"

namespace quillon::ui {

// Copy and Paste of the current cell's whole text as plain text, whatever else is selected.
class TClipboardCommands {
public:
    explicit TClipboardCommands(view::TStringGrid& grid) : m_grid(grid) {}

    void CopyCell();
    // Puts the clipboard's text, line breaks and tabs included, into the current cell as one
    // step; without text on the clipboard nothing happens.
    void PasteCell();

private:
    view::TStringGrid& m_grid;
};

} // namespace quillon::ui
