#include "app/Commands.h"
#include "export/OdsWriter.h"
#include "export/XlsWriter.h"
#include "export/XlsxWriter.h"
#include "export/XmlExport.h"
#include "grid/GridFile.h"
#include "grid/GridMessages.h"
#include "grid/model/GridTable.h"
#include "grid/UnencodableCell.h"

namespace quillon::app {

void RunConvert(const TCommandLine& command, const exports::THtmlLook& htmlLook)
{
    const std::string& in = command.Files[0];
    const std::string& out = command.Files[1];
    grid::TGridTable table;
    const char loadedWith = grid::OpenGridFile(table, in, command.InDelimiter, command.InEncoding).Delimiter;
    switch (*command.Format) {
    case TCommandLine::TFormat::Csv: {
        const text::TTextFormat format{command.Encoding.value_or(table.Format().Encoding), command.LineEnding};
        if (const auto cell = grid::FindUnencodableCell(table, format.Encoding))
            throw grid::EGridError(grid::GridMessages::CellNotInEncoding(cell->Row, cell->Col, format.Encoding.Name));
        grid::SaveGridToFile(table, command.Delimiter.value_or(loadedWith), out, format);
        break;
    }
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

} // namespace quillon::app
