#include "export/GridPrinter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPoint>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "io/ReplacingFile.h"
#include "io/StreamErrors.h"
#include "export/ColumnWidths.h"

namespace quillon::exports {

namespace {

// Printer dots.
constexpr int LeftMargin = 20;
constexpr int TopMargin = 10;
// The least a row steps down; a taller font's rows step by its line height and a little.
constexpr int LineStep = 80;
constexpr int DotsPerPixel = 5;
// Room a row needs below its top before the page's end; with less a new page starts.
constexpr int PageReserve = 250;
// Kept free at a column's right, so that a cut text does not touch the next column's.
constexpr int ColumnGap = 10;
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

// How far each row steps down: 80 dots, or for a font too tall for that (above about 10
// points) its line height and a thirty-second of it, so rows never overlap.
int RowStep(const QFontMetrics& metrics)
{
    const int height = metrics.height();
    return std::max(LineStep, height + height / 32);
}

// The cell's text as far as it fits in `width` dots, cut with an ellipsis where it does not:
// a long text neither runs into the next column nor off the page.
QString FittedText(const QFontMetrics& metrics, std::string_view text, int width)
{
    const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return metrics.elidedText(whole, Qt::ElideRight, width);
}

// The file that takes the document once it is complete; one that cannot be made is a print
// that cannot start.
std::unique_ptr<io::TReplacingFile> ReplacingTarget(const QString& target)
{
    try {
        return std::make_unique<io::TReplacingFile>(target.toStdString());
    } catch (const io::EStreamError&) {
        throw UnableToPrint(target);
    }
}

// Draws the job and ends the printer's document; a cancel comes out of it through `progress`
// with the document ended as far as it got.
void PaintJob(QPrinter& printer, const TPrintJob& job, io::IProgress& progress, const QString& target)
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
    const int pageWidth = printer.width();
    // Measured at the printer's resolution: the screen's metrics are a fraction of these.
    const int step = RowStep(QFontMetrics(painter.font(), &printer));
    // A row as tall as the reserve or more still ends on its page.
    const int reserve = std::max(PageReserve, step);
    const auto rowCount = static_cast<std::uint64_t>(table.RowCount());
    int y = TopMargin;
    for (int row = 0; row < table.RowCount(); ++row) {
        progress.AdvanceAtRow(static_cast<std::uint64_t>(row), rowCount);
        if (pageHeight <= y + reserve) {
            if (!printer.newPage())
                throw UnableToPrint(target);
            y = TopMargin;
        }
        SetRowStyle(painter, table, row);
        const QFontMetrics metrics(painter.font(), &printer);
        // drawText takes the baseline.
        const int baseline = y + metrics.ascent();
        int x = LeftMargin;
        for (int col = 0; col < table.ColCount() && x < pageWidth; ++col) {
            const int colStep = ColStep(job, col);
            const int width = std::min(colStep - ColumnGap, pageWidth - x);
            const std::string_view text = table.Cells(col, row);
            if (width > 0 && !text.empty())
                painter.drawText(QPoint(x, baseline), FittedText(metrics, text, width));
            x += colStep;
        }
        y += step;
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

void PrintGrid(QPrinter& printer, const TPrintJob& job, io::IProgress& progress)
{
    const QString target = printer.outputFileName();
    if (target.isEmpty()) {
        PaintJob(printer, job, progress, printer.printerName());
        return;
    }
    // Qt's PDF engine truncates its file as it starts: it writes a temporary file instead,
    // whose bytes replace the target once the document is complete.
    const std::unique_ptr<io::TReplacingFile> file = ReplacingTarget(target);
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
