#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "app/Commands.h"
#include "app/SortedTable.h"
#include "io/FileStream.h"
#include "io/StreamErrors.h"
#include "export/OdsWriter.h"
#include "export/TemporaryFile.h"
#include "export/XlsWriter.h"
#include "export/XlsxWriter.h"
#include "export/XmlExport.h"
#include "grid/files/FileRows.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/files/UnencodableCell.h"
#include "grid/files/RowsConversion.h"
#include "grid/files/StreamedTable.h"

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

// A pipe is read once, and a conversion reads its input in passes: the pipe's bytes go to a
// file of the run's own in the temporary folder first, so that memory stays the same for any
// size. A folder that cannot take them fails with a message that names it.
std::unique_ptr<exports::TTemporaryFile> CopiedToTemporaryFile(const std::string& in)
{
    const std::string folder = exports::TTemporaryFile::Folder();
    const std::string failed = "Unable to write the conversion's temporary file in \"" + folder + "\"";
    const auto source = io::TFileStream::OpenForReading(in);
    std::unique_ptr<exports::TTemporaryFile> copy;
    try {
        copy = std::make_unique<exports::TTemporaryFile>("quillon-convert-");
        const auto target = io::TFileStream::Create(copy->Path(), 0600);
        while (source->FillBuffer()) {
            const std::string_view bytes = source->Buffered();
            target->WriteBuffer(bytes);
            source->Skip(bytes.size());
        }
        target->Close();
    } catch (const io::EReadError&) {
        throw;
    } catch (const io::EStreamError&) {
        throw io::EStreamError(failed);
    }
    return copy;
}

// A sorted table is loaded as the window loads it, and saved or exported as the window does.
void ConvertSorted(const TCommandLine& command, const exports::THtmlLook& htmlLook, const std::string& read,
                   std::uint64_t sortRunRows)
{
    const std::string& in = command.Files[0];
    const std::string& out = command.Files[1];
    grid::TGridTable table;
    const char delimiter = LoadSortedTable(table, command, read, in, sortRunRows);
    if (*command.Format != TCommandLine::TFormat::Csv) {
        Export(*command.Format, table, htmlLook, in, out);
        return;
    }
    text::TTextFormat format = table.Format();
    format.Encoding = command.Encoding.value_or(format.Encoding);
    if (!command.KeepLineEndings)
        format.LineEnding = command.LineEnding;
    if (const auto cell = grid::FindUnencodableCell(table, format.Encoding))
        throw grid::EGridError(grid::GridMessages::CellNotInEncoding(cell->Row, cell->Col, format.Encoding.Name));
    grid::SaveGridToFile(table, command.Delimiter.value_or(delimiter), out, format);
}

} // namespace

void RunConvert(const TCommandLine& command, const exports::THtmlLook& htmlLook, std::uint64_t sortRunRows)
{
    const std::string& in = command.Files[0];
    const std::string& out = command.Files[1];
    const std::unique_ptr<exports::TTemporaryFile> copy = ReadableTwice(in) ? nullptr : CopiedToTemporaryFile(in);
    if (!command.SortKeys.empty()) {
        ConvertSorted(command, htmlLook, copy ? copy->Path() : in, sortRunRows);
        return;
    }
    // Read as it is written, a few rows at a time, in passes over the file: the memory it
    // takes does not grow with the file.
    grid::TFileRows rows(copy ? copy->Path() : in, command.InDelimiter, command.InEncoding, in, command.KeepLineEndings);
    if (*command.Format == TCommandLine::TFormat::Csv) {
        grid::SaveFileRowsToFile(rows, command.Delimiter.value_or(rows.Delimiter()), out, command.Encoding,
                                 command.KeepLineEndings ? rows.Format().LineEnding : command.LineEnding);
        return;
    }
    const grid::TStreamedTable table(rows);
    Export(*command.Format, table, htmlLook, in, out);
}

} // namespace quillon::app
