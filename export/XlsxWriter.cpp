#include "export/XlsxWriter.h"

#include <cstdint>
#include <memory>

#include "csv/FileStream.h"
#include "csv/ReplacingFile.h"
#include "export/ExportErrors.h"
#include "export/TemporaryFile.h"
#include "export/XlsxCellText.h"
#include "export/XlsxWorkbook.h"

namespace quillon::exports {

namespace {

constexpr const char* FormatName = "Excel 2007-365 workbook";
constexpr const char* SheetName = "Worksheet";
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
constexpr std::size_t MaxCellUnits = 32767;

// A cell's text takes at most this many bytes of XML per byte ("\x01" becomes "_x0001_"), and
// a cell and a row at most these around it.
constexpr std::uint64_t XmlBytesPerByte = 7;
constexpr std::uint64_t XmlBytesPerCell = 80;
constexpr std::uint64_t XmlBytesPerRow = 64;
constexpr std::uint64_t PlainZipEntryLimit = std::uint64_t{1} << 32;

// libxlsxwriter's packaging, after the last row, takes about twice as long as writing the
// rows (10.9 s against 5.5 s for the 100 MB file): the rows are the first third of the work
// reported.
constexpr std::uint64_t WorkPerRow = 3;

// A text of at most this many bytes is within Excel's limit however it is measured: a byte
// becomes at most two UTF-16 units ("_x0041_", 7 bytes, is written as 13 characters).
constexpr std::size_t SurelyShortBytes = MaxCellUnits / 2;

// Refuses the table before anything is written when Excel could not hold it, and tells
// whether the sheet's XML may outgrow a plain zip entry.
bool CheckLimits(const grid::IReadOnlyTable& table, csv::IProgress& progress, std::uint64_t total)
{
    const int rows = table.RowCount();
    const int cols = table.ColCount();
    if (rows > MaxRows)
        throw ETableTooLarge(TooManyLines(FormatName, "rows", MaxRows, rows));
    if (cols > MaxColumns)
        throw ETableTooLarge(TooManyLines(FormatName, "columns", MaxColumns, cols));
    std::uint64_t textBytes = 0;
    for (int row = 0; row < rows; ++row) {
        // The check is quick against the writing: it moves no progress, but a cancel stops it.
        if (row % csv::IProgress::RowsPerReport == 0)
            progress.Advance(0, total);
        for (int col = 0; col < cols; ++col) {
            const std::string_view cell = table.Cells(col, row);
            textBytes += cell.size();
            if (cell.size() <= SurelyShortBytes)
                continue;
            const std::size_t units = TXlsxCellText::Units(cell);
            if (units > MaxCellUnits)
                throw ETableTooLarge(CellTooLong(FormatName, MaxCellUnits, col, row, static_cast<long long>(units)));
        }
    }
    const auto cells = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
    const std::uint64_t xmlBound = XmlBytesPerByte * textBytes + XmlBytesPerCell * cells
                                 + XmlBytesPerRow * static_cast<std::uint64_t>(rows);
    return xmlBound >= PlainZipEntryLimit;
}

void WriteCells(const grid::IReadOnlyTable& table, TXlsxWorkbook& workbook, csv::IProgress& progress,
                std::uint64_t total)
{
    TXlsxCellText text;
    const int rows = table.RowCount();
    const int cols = table.ColCount();
    for (int row = 0; row < rows; ++row) {
        progress.AdvanceAtRow(static_cast<std::uint64_t>(row), total);
        for (int col = 0; col < cols; ++col) {
            const std::string_view cell = table.Cells(col, row);
            if (cell.empty())
                workbook.WriteBlank(row, col);
            else
                workbook.WriteText(row, col, text.Prepare(cell));
        }
    }
}

// The package libxlsxwriter made, into the file that replaces the target.
void CopyInto(const std::string& package, csv::TReplacingFile& target)
{
    const std::unique_ptr<csv::TFileStream> source = csv::TFileStream::OpenForReading(package);
    csv::TFileStream& out = target.Stream();
    while (source->FillBuffer()) {
        const std::string_view bytes = source->Buffered();
        out.WriteBuffer(bytes);
        source->Skip(bytes.size());
    }
}

} // namespace

void ExportXlsx(const grid::IReadOnlyTable& table, const std::string& fileName, csv::IProgress& progress)
{
    const std::uint64_t total = WorkPerRow * static_cast<std::uint64_t>(table.RowCount());
    const bool largeSheet = CheckLimits(table, progress, total);
    // Made first, so that a target that cannot be written fails before the long work.
    csv::TReplacingFile target(fileName);
    // libxlsxwriter writes the package to a file it opens by name: one of its own in the
    // temporary folder, copied into the target once complete.
    const TTemporaryFile package("quillon-xlsx-");
    {
        TXlsxWorkbook workbook(package.Path(), SheetName, largeSheet);
        WriteCells(table, workbook, progress, total);
        progress.Advance(total / WorkPerRow, total);
        workbook.Close();
    }
    progress.Advance(total, total);
    CopyInto(package.Path(), target);
    target.Commit();
}

} // namespace quillon::exports
