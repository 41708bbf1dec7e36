#include "export/GridPrinter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QPrinter>

#include <stdexcept>
#include <string_view>

#include "export/ColumnWidths.h"

namespace quillon::exports {

namespace {

// Printer dots.
constexpr int LeftMargin = 20;
constexpr int TopMargin = 10;
constexpr int LineStep = 80;
constexpr int DotsPerPixel = 5;
// Room a row needs below its top before the page's end; with less a new page starts.
constexpr int PageReserve = 250;


std::runtime_error UnableToPrint(const QPrinter& printer)
{
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    return std::runtime_error(std::string("Unable to print to \"").append(target.toStdString()).append("\""));
}

int ColStep(const TPrintJob& job, int col)
{
    const auto at = static_cast<std::size_t>(col);
    return ColumnWidth(job.ColWidths, at) * DotsPerPixel;
}

// Row 0 of a table with a header is bold; any other row is plain whatever the grid's font
// is, and row 0 of a table without a header keeps the style the painter started with.
void SetRowStyle(QPainter& painter, const grid::IReadOnlyTable& table, int row)
{
    QFont font = painter.font();
    if (row == 0) {
        if (table.FixedRows() == 0)
            return;
        font.setBold(true);
    } else {
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
    }
    painter.setFont(font);
}

} // namespace

void PreparePrinter(QPrinter& printer)
{
    printer.setResolution(PrintResolution);
}

void PrintGrid(QPrinter& printer, const TPrintJob& job)
{
    const grid::IReadOnlyTable& table = *job.Table;
    printer.setDocName(job.Title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw UnableToPrint(printer);

    QFont font = painter.font();
    font.setFamily(job.Font.family());
    // A font sized in pixels has no point size; the printer's default size stands then.
    if (job.Font.pointSizeF() > 0)
        font.setPointSizeF(job.Font.pointSizeF());
    painter.setFont(font);

    const int pageHeight = printer.height();
    int y = TopMargin;
    for (int row = 0; row < table.RowCount(); ++row) {
        if (pageHeight <= y + PageReserve) {
            if (!printer.newPage())
                throw UnableToPrint(printer);
            y = TopMargin;
        }
        SetRowStyle(painter, table, row);
        // drawText takes the baseline; the ascent must be the printer's, the screen's is a
        // fraction of it at printer resolution.
        const int baseline = y + QFontMetrics(painter.font(), &printer).ascent();
        int x = LeftMargin;
        for (int col = 0; col < table.ColCount(); ++col) {
            const std::string_view text = table.Cells(col, row);
            painter.drawText(QPoint(x, baseline), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            x += ColStep(job, col);
        }
        y += LineStep;
    }
    if (!painter.end())
        throw UnableToPrint(printer);
}

} // namespace quillon::exports
