#include "app/Commands.h"
#include "export/OdsWriter.h"
#include "export/XlsWriter.h"
#include "export/XmlExport.h"
#include "grid/GridFile.h"
#include "grid/GridTable.h"
#include "grid/SeparatorGuess.h"

namespace quillon::app {

void RunConvert(const std::string& in, const std::string& out, const char* delimiter, TCommandLine::TFormat format,
                const exports::THtmlLook& htmlLook)
{
    const char loadedWith = grid::GuessSeparator(grid::ReadFirstLine(in));
    grid::TGridTable table;
    grid::LoadGridFromFile(table, in, loadedWith);
    switch (format) {
    case TCommandLine::TFormat::Csv:
        grid::SaveGridToFile(table, delimiter != nullptr ? *delimiter : loadedWith, out);
        break;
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
    }
}

} // namespace quillon::app
