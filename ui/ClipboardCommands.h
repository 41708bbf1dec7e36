#pragma once

#include "view/StringGrid.h"

namespace quillon::ui {

// Copy and Paste of the current cell's whole text as plain text, whatever else is selected;
// and of ranges, as spreadsheet programs exchange them.
class TClipboardCommands {
public:
    explicit TClipboardCommands(view::TStringGrid& grid) : m_grid(grid) {}

    void CopyCell();
    // Puts the clipboard's text, line breaks and tabs included, into the current cell as one
    // step; without text on the clipboard nothing happens.
    void PasteCell();
    // The selection as tab-separated text, and as an HTML table.
    void CopySelection();
    // The clipboard's tab- or comma-separated text (else its HTML table) into the cells from
    // the current one to the right and down, the table growing as needed, as one step.
    void PasteCells();

private:
    view::TStringGrid& m_grid;
};

} // namespace quillon::ui
