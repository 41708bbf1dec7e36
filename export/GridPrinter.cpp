#include "export/GridPrinter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "csv/ReplacingFile.h"
#include "csv/StreamErrors.h"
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
// The finished document goes from its temporary file to the target in blocks of this size.
constexpr std::size_t CopyBlock = 256 * 1024;


// `target`: the file or the printer, as the user chose it.
std::runtime_error UnableToPrint(const QString& target)
{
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

// The file that takes the document once it is complete; one that cannot be made is a print
// that cannot start.
std::unique_ptr<csv::TReplacingFile> ReplacingTarget(const QString& target)
{
    try {
        return std::make_unique<csv::TReplacingFile>(target.toStdString());
    } catch (const csv::EStreamError&) {
        throw UnableToPrint(target);
    }
}

// Draws the job and ends the printer's document; a cancel comes out of it through `progress`
// with the document ended as far as it got.
void PaintJob(QPrinter& printer, const TPrintJob& job, csv::IProgress& progress, const QString& target)
{
    const grid::IReadOnlyTable& table = *job.Table;
    printer.setDocName(job.Title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw UnableToPrint(target);

    QFont font = painter.font();
    font.setFamily(job.Font.family());
    // A font sized in pixels has no point size; the printer's default size stands then.
    if (job.Font.pointSizeF() > 0)
        font.setPointSizeF(job.Font.pointSizeF());
    painter.setFont(font);

    const int pageHeight = printer.height();
    const auto rowCount = static_cast<std::uint64_t>(table.RowCount());
    int y = TopMargin;
    for (int row = 0; row < table.RowCount(); ++row) {
        progress.AdvanceAtRow(static_cast<std::uint64_t>(row), rowCount);
        if (pageHeight <= y + PageReserve) {
            if (!printer.newPage())
                throw UnableToPrint(target);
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
    progress.Advance(rowCount, rowCount);
    if (!painter.end())
        throw UnableToPrint(target);
}

} // namespace

void PreparePrinter(QPrinter& printer)
{
    printer.setResolution(PrintResolution);
}

void PrintGrid(QPrinter& printer, const TPrintJob& job, csv::IProgress& progress)
{
    const QString target = printer.outputFileName();
    if (target.isEmpty()) {
        PaintJob(printer, job, progress, printer.printerName());
        return;
    }
    // Qt's PDF engine truncates its file as it starts: it writes a temporary file instead,
    // whose bytes replace the target once the document is complete.
    const std::unique_ptr<csv::TReplacingFile> file = ReplacingTarget(target);
    QTemporaryFile pages;
    if (!pages.open())
        throw UnableToPrint(target);
    printer.setOutputFileName(pages.fileName());
    const auto restore = qScopeGuard([&printer, &target] { printer.setOutputFileName(target); });
    PaintJob(printer, job, progress, target);
    std::vector<char> block(CopyBlock);
    for (qint64 got; (got = pages.read(block.data(), static_cast<qint64>(block.size()))) > 0;)
        file->Stream().WriteBuffer(block.data(), static_cast<std::size_t>(got));
    if (!pages.atEnd())
        throw UnableToPrint(target);
    file->Commit();
}

} // namespace quillon::exports
