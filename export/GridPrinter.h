#pragma once

#include <QFont>
#include <QString>

#include <vector>

#include "io/Progress.h"
#include "grid/model/ReadOnlyTable.h"

class QPrinter;

namespace quillon::exports {

// The printer's dots per inch. The layout below is in dots; at 480 dpi a dot is a fifth of a
// 96-dpi screen pixel, so a column takes on paper the width it has on screen, and the 80-dot
// line step (12 pt) holds a 10-point line (78 dots in DejaVu Sans); a taller font steps by its
// own line height.
constexpr int PrintResolution = 480;

// What is printed and how it looks: the table, its columns' widths in screen pixels, and the
// grid's font.
struct TPrintJob {
    const grid::IReadOnlyTable* Table = nullptr;
    std::vector<int> ColWidths; // a column without one is 100
    QFont Font;                 // name and point size are used; the style is set per row
    QString Title;              // the job's title (the name part of the open file)
};

// Sets the resolution the layout is measured in; called before the print dialog so that the
// dialog's choices and PrintGrid work on the same printer settings.
void PreparePrinter(QPrinter& printer);

// Prints the job on `printer` (a printer, or a PDF file): row after row from the page's top,
// the header row bold, each text cut short with an ellipsis where it would pass its column
// or the page's edge, a new page when the next row would come too close to the page's end.
// Throws std::runtime_error naming the file or printer when printing cannot start. The rows
// printed are reported
// to `progress`. A file is replaced only once the whole document is made: a cancel or a
// failure leaves an old file as it was and no partial one. (A printer gets what was drawn
// before a cancel: Qt's print engines cannot take back a job.)
void PrintGrid(QPrinter& printer, const TPrintJob& job, io::IProgress& progress = io::NoProgress());

} // namespace quillon::exports
