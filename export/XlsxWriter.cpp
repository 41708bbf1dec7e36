#include "export/XlsxWriter.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <zip.h>

#include "export/ExportErrors.h"
#include "export/StreamedXml.h"
#include "export/TemporaryFile.h"
#include "export/XlsxCellText.h"
#include "export/XlsxPackage.h"
#include "export/XlsxRows.h"
#include "export/XlsxWorkbook.h"
#include "export/ZipArchiveWriter.h"
#include "export/ZipStreamSource.h"

namespace quillon::exports {

namespace {

constexpr const char* FormatName = "Excel 2007-365 workbook";
constexpr const char* SheetName = "Worksheet";
constexpr std::string_view SheetPart = "xl/worksheets/sheet1.xml";
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
constexpr std::size_t MaxCellUnits = 32767;

// The sheet's XML is deflated as the ODS export's table is, at the level that costs no more
// time than level 1 and makes a smaller file; libxlsxwriter's own level 6 takes twice as long.
constexpr zip_uint32_t SheetCompression = 3;
// The other parts are a few kilobytes.
constexpr zip_uint32_t PartCompression = 6;

// A text of at most this many bytes is within Excel's limit however it is measured: a byte
// becomes at most two UTF-16 units ("_x0041_", 7 bytes, is written as 13 characters).
constexpr std::size_t SurelyShortBytes = MaxCellUnits / 2;

void CheckSize(const grid::IReadOnlyTable& table)
{
    if (table.RowCount() > MaxRows)
        throw ETableTooLarge(TooManyLines(FormatName, "rows", MaxRows, table.RowCount()));
    if (table.ColCount() > MaxColumns)
        throw ETableTooLarge(TooManyLines(FormatName, "columns", MaxColumns, table.ColCount()));
}

// The sheet libxlsxwriter makes around the rows: its used area the table's, with an empty
// cell at each end, and the one format those carry among the workbook's styles.
void MakePackage(const grid::IReadOnlyTable& table, const std::string& path)
{
    TXlsxWorkbook workbook(path, SheetName);
    const int rows = table.RowCount();
    const int cols = table.ColCount();
    if (rows > 0 && cols > 0) {
        workbook.WriteBlank(0, 0);
        if (rows > 1 || cols > 1)
            workbook.WriteBlank(rows - 1, cols - 1);
    }
    workbook.Close();
}

// The bytes of every row's XML, which libzip is told up front so that the sheet is a plain
// zip entry where its size allows. Refuses a cell longer than Excel holds before anything is
// written. The rows are reported as the first `rows` units of `total`.
std::uint64_t MeasureRows(const grid::IReadOnlyTable& table, const TXlsxRows& rowXml, io::IProgress& progress,
                          std::uint64_t total)
{
    std::uint64_t bytes = 0;
    std::string xml;
    for (int row = 0; row < table.RowCount(); ++row) {
        progress.AdvanceAtRow(static_cast<std::uint64_t>(row), total);
        for (int col = 0; col < table.ColCount(); ++col) {
            const std::string_view cell = table.Cells(col, row);
            if (cell.size() <= SurelyShortBytes)
                continue;
            const std::size_t units = TXlsxCellText::Units(cell);
            if (units > MaxCellUnits)
                throw ETableTooLarge(CellTooLong(FormatName, MaxCellUnits, col, row, static_cast<long long>(units)));
        }
        xml.clear();
        rowXml.Append(xml, row);
        bytes += xml.size();
    }
    return bytes;
}

// The sheet's XML as libxlsxwriter made it, split where the rows go.
struct TSheetFrame {
    std::string Start; // up to and with <sheetData>
    std::string End;   // from </sheetData>
};

TSheetFrame SplitSheet(const std::string& xml)
{
    constexpr std::string_view DataStart = "<sheetData>";
    constexpr std::string_view DataEnd = "</sheetData>";
    const std::size_t start = xml.find(DataStart);
    const std::size_t end = xml.find(DataEnd);
    if (start == std::string::npos || end == std::string::npos || end < start)
        throw std::runtime_error(WorkbookFailed("the worksheet has no place for the rows"));
    return {xml.substr(0, start + DataStart.size()), xml.substr(end)};
}

} // namespace

void ExportXlsx(const grid::IReadOnlyTable& table, const std::string& fileName, io::IProgress& progress)
{
    CheckSize(table);
    const int rows = table.RowCount();
    const int cols = table.ColCount();
    // libxlsxwriter writes the package to a file it opens by name: one of its own in the
    // temporary folder.
    const TTemporaryFile packageFile("quillon-xlsx-");
    MakePackage(table, packageFile.Path());
    const TXlsxPackage package(packageFile.Path(), TTemporaryFile::Folder());

    // The sheet's source outlives the archive, which reads it until it is closed or discarded.
    std::optional<TStreamedXml> sheet;
    std::optional<TZipStreamSource> sheetSource;
    // Made before the long work, so that a target that cannot be written fails first.
    TZipArchiveWriter archive(fileName);
    const TXlsxRows rowXml(table);
    const auto total = 2 * static_cast<std::uint64_t>(rows);
    const std::uint64_t rowBytes = cols == 0 ? 0 : MeasureRows(table, rowXml, progress, total);

    const bool rowsToWrite = rows > 0 && cols > 0;
    bool sheetFound = false;
    for (zip_uint64_t part = 0; part < package.Parts(); ++part) {
        const char* name = package.Name(part);
        if (name != SheetPart || !rowsToWrite) {
            archive.AddCopy(name, package.Archive(), part, PartCompression);
            continue;
        }
        TSheetFrame frame = SplitSheet(package.Read(part));
        const std::uint64_t size = frame.Start.size() + rowBytes + frame.End.size();
        sheet.emplace(std::move(frame.Start), rows, [&rowXml](std::string& xml, int row) { rowXml.Append(xml, row); },
                      std::move(frame.End), progress, static_cast<std::uint64_t>(rows), total);
        sheetSource.emplace([&sheet](char* out, std::size_t length) { return sheet->Read(out, length); }, size);
        archive.AddStream(name, *sheetSource, SheetCompression);
        sheetFound = true;
    }
    if (rowsToWrite && !sheetFound)
        throw std::runtime_error(WorkbookFailed("the workbook has no worksheet"));
    archive.Close();
}

} // namespace quillon::exports
