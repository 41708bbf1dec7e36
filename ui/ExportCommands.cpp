/*
 * Asks for a target file and type, then passes the table to the writer for that type. The type's
 * index links the dialog's list, the enum and the switch, so the three must keep the same order.
 * The table itself is only read; what changes is the remembered type.
 */
#include "ui/ExportCommands.h"

#include <QFileInfo>

#include "export/OdsWriter.h"
#include "export/XlsWriter.h"
#include "export/XlsxWriter.h"
#include "export/XmlExport.h"
#include "ui/FileFilters.h"
#include "ui/LookCommands.h"
#include "ui/Messages.h"

namespace quillon::ui {

namespace {

// The dialog's file types, by their 1-based index.
enum TExportType { Html = 1, Ods = 2, Xls = 3, Xml = 4, Xlsx = 5 };

} // namespace

exports::THtmlLook TExportCommands::HtmlLook() const
{
    exports::THtmlLook look;
    look.FontSize = m_grid.CellFont().pointSize();
    look.FontColor = m_grid.FontColor();
    // Links take the default font colour, not the one chosen for the cells.
    look.LinkColor = LookDefaults::FontColor;
    look.WindowColor = grid::clDefault; // the window's own colour is never set
    look.Line1 = m_grid.Color();
    look.Line2 = m_grid.AlternateColor();
    look.Label = m_grid.FixedColor();
    look.ColWidths = m_grid.AllColWidths();
    return look;
}

void TExportCommands::Export()
{
    const std::optional<TFileChoice> choice =
        m_dialogs.SaveFile(Messages::ExportFilter, m_state.ExportFilterIndex, Messages::ExportDefaultExt,
                           Messages::ExportDialogTitle,
                           SaveDialogStart(m_state.CurrentFileName, Messages::ExportFilter, m_state.ExportFilterIndex));
    if (!choice)
        return;
    const int type = choice->FilterIndex;
    // An index outside the enum writes nothing, and neither does a refused overwrite. The question
    // comes before the progress and the writer, so the existing file is still whole when the user
    // says No.
    if (type >= Html && type <= Xlsx
        && (!QFileInfo::exists(choice->FileName)
            || m_dialogs.Ask(Messages::OverwriteQuestion(choice->FileName), Messages::SaveAsCaption, false)
                   == TAnswer::Yes)) {
        const std::string fileName = choice->FileName.toStdString();
        const grid::TGridTable& table = m_grid.Table();
        const auto progress = m_dialogs.StartProgress(Messages::ExportingProgress(QFileInfo(choice->FileName).fileName()));
        switch (type) {
        case Html:
            // The name passed along is that of the table's own file, not of the page being
            // written.
            exports::ExportHtml(table, HtmlLook(), exports::NamePart(m_state.CurrentFileName.toStdString()), fileName,
                                *progress);
            break;
        case Ods:
            exports::ExportOds(table, fileName, *progress);
            break;
        case Xls:
            exports::ExportXls(table, fileName, *progress);
            break;
        case Xml:
            exports::ExportXml(table, exports::ShortDateToday(), fileName, *progress);
            break;
        case Xlsx:
            exports::ExportXlsx(table, fileName, *progress);
            break;
        }
    }
    // Reached after a refused overwrite too, so the type is remembered even then; an error or a
    // cancel in a writer leaves by exception and keeps the former one.
    m_state.ExportFilterIndex = type;
}

} // namespace quillon::ui
