/*
 * Searches for repeated rows under a progress dialog, then removes them in one change step and
 * reports the count, even when it is zero.
 */
#include "ui/DuplicateRowsCommands.h"

#include <QLocale>

#include "grid/changes/ChangeStepScope.h"
#include "grid/DuplicateRows.h"
#include "ui/Messages.h"

namespace quillon::ui {

void TDuplicateRowsCommands::RemoveDuplicateRows()
{
    grid::TGridTable& table = m_grid.Table();
    std::vector<int> duplicates;
    {
        // The block ends the progress before the removal starts; a cancel during the search leaves
        // by exception with the table still unchanged.
        const auto progress = m_dialogs.StartProgress(Messages::FindingDuplicatesProgress);
        duplicates = grid::DuplicateRows(table, table.FixedRows(), m_grid.Filter(), *progress);
    }
    if (!duplicates.empty()) {
        const grid::TChangeStepScope step(table, Messages::RemoveDuplicatesStep);
        grid::RemoveRows(table, duplicates);
    }
    m_statusBar.ShowNote(Messages::DuplicateRowsRemoved(QLocale(QLocale::English).toString(static_cast<qulonglong>(duplicates.size())),
                                                        duplicates.size()));
}

} // namespace quillon::ui
