#include <filesystem>
#include <system_error>

#include "app/Commands.h"
#include "export/OdsWriter.h"
#include "export/XlsWriter.h"
#include "export/XlsxWriter.h"
#include "export/XmlExport.h"
#include "grid/FileRows.h"
#include "grid/GridFile.h"
#include "grid/GridMessages.h"
#include "grid/model/GridTable.h"
#include "grid/RowsConversion.h"
#include "grid/StreamedTable.h"
#include "grid/UnencodableCell.h"

namespace quillon::app {

namespace {

void Export(TCommandLine::TFormat format, const grid::IReadOnlyTable& table, const exports::THtmlLook& htmlLook,
            const std::string& in, const std::string& out)
{
    switch (format) {
    case TCommandLine::TFormat::Csv:
        break; // not an export
    case TCommandLine::TFormat::Html:
        exports::ExportHtml(table, htmlLook, exports::NamePart(in), out);
        break;
    case TCommandLine::TFormat::Xml:
        exports::ExportXml(table, exports::ShortDateToday(), out);
        break;
    case TCommandLine::TFormat::Ods:
        exports::ExportOds(table, out);
        break;
    case TCommandLine::TFormat::Xls:
        exports::ExportXls(table, out);
        break;
    case TCommandLine::TFormat::Xlsx:
        exports::ExportXlsx(table, out);
        break;
    }
}

// A file can be read again from its start; a pipe cannot.
bool ReadableTwice(const std::string& fileName)
{
    std::error_code error;
    return std::filesystem::is_regular_file(fileName, error);
}

// The whole table loaded first, as the editor holds it: for input that is read only once.
void ConvertLoaded(const TCommandLine& command, const exports::THtmlLook& htmlLook)
{
    const std::string& in = command.Files[0];
    const std::string& out = command.Files[1];
    grid::TGridTable table;
    const char loadedWith = grid::OpenGridFile(table, in, command.InDelimiter, command.InEncoding).Delimiter;
    if (*command.Format != TCommandLine::TFormat::Csv) {
        Export(*command.Format, table, htmlLook, in, out);
        return;
    }
    const text::TTextFormat format{command.Encoding.value_or(table.Format().Encoding), command.LineEnding};
    if (const auto cell = grid::FindUnencodableCell(table, format.Encoding))
        throw grid::EGridError(grid::GridMessages::CellNotInEncoding(cell->Row, cell->Col, format.Encoding.Name));
    grid::SaveGridToFile(table, command.Delimiter.value_or(loadedWith), out, format);
}

} // namespace

void RunConvert(const TCommandLine& command, const exports::THtmlLook& htmlLook)
{
    const std::string& in = command.Files[0];
    const std::string& out = command.Files[1];
    if (!ReadableTwice(in)) {
        ConvertLoaded(command, htmlLook);
        return;
    }
    // Read as it is written, a few rows at a time, in passes over the file: the memory it
    // takes does not grow with the file.
    grid::TFileRows rows(in, command.InDelimiter, command.InEncoding);
    if (*command.Format == TCommandLine::TFormat::Csv) {
        grid::SaveFileRowsToFile(rows, command.Delimiter.value_or(rows.Delimiter()), out, command.Encoding,
                                 command.LineEnding);
        return;
    }
    const grid::TStreamedTable table(rows);
    Export(*command.Format, table, htmlLook, in, out);
}

} // namespace quillon::app
