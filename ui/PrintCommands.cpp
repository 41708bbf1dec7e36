/*
 * Prints the table: a printer is prepared, adjusted by the user in the dialog, and passed to
 * PrintGrid with a job describing the content.
 */
#include "ui/PrintCommands.h"

#include <QPrinter>

#include "export/GridPrinter.h"
#include "export/HtmlExport.h"
#include "ui/Messages.h"

namespace quillon::ui {

void TPrintCommands::Print()
{
    QPrinter printer;
    exports::PreparePrinter(printer);
    if (!m_dialogs.ChoosePrinter(printer))
        return;
    exports::TPrintJob job;
    // The job holds a pointer to the grid's own table, not a copy, so the table must stay in place
    // until PrintGrid returns.
    job.Table = &m_grid.Table();
    job.ColWidths = m_grid.AllColWidths();
    job.Font = m_grid.CellFont();
    job.Title = QString::fromStdString(std::string(exports::NamePart(m_state.CurrentFileName.toStdString())));
    const auto progress = m_dialogs.StartProgress(Messages::PrintingProgress);
    exports::PrintGrid(printer, job, *progress);
}

} // namespace quillon::ui
