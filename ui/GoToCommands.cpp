/*
 * Asks for a target, lets ReadGoTo turn the text and the headers from row 0 into a cell or a
 * message, and moves the grid only after the row filter has been consulted.
 */
#include "ui/GoToCommands.h"

#include <QLocale>

#include "ui/GoToTarget.h"
#include "ui/Messages.h"

namespace quillon::ui {

void TGoToCommands::GoTo()
{
    grid::TGridTable& table = m_grid.Table();
    if (table.RowCount() == 0 || table.ColCount() == 0)
        return;
    const QString current = QString::number(static_cast<qlonglong>(m_grid.CurrentRow()) + 1);
    const std::optional<QString> typed = m_dialogs.AskText(Messages::GoToCaption, Messages::GoToLabel, current);
    // Cancelling and a blank entry both end quietly; other text goes on to ReadGoTo, which may
    // answer with a message.
    if (!typed || typed->trimmed().isEmpty())
        return;
    QStringList headers;
    for (int col = 0; col < table.ColCount(); ++col)
        headers.push_back(QString::fromUtf8(table.Cells(col, 0)));
    const auto read = ReadGoTo(*typed, table.RowCount(), headers);
    if (const auto* message = std::get_if<QString>(&read)) {
        m_dialogs.ShowMessage(*message, Messages::GoToCaption);
        return;
    }
    const TGoToTarget target = std::get<TGoToTarget>(read);
    if (!m_grid.Filter().IsRowShown(target.Row)) {
        m_dialogs.ShowMessage(Messages::RowHiddenByFilter(QLocale(QLocale::English).toString(target.Row + 1)),
                              Messages::GoToCaption);
        return;
    }
    // Without a column in the entry the current one is kept.
    m_grid.GoTo(target.Col.value_or(m_grid.CurrentCol()), target.Row);
    m_grid.FocusGrid();
}

} // namespace quillon::ui
