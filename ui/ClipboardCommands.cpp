#include "ui/ClipboardCommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "grid/ChangeStepScope.h"
#include "ui/Messages.h"

namespace quillon::ui {

void TClipboardCommands::CopyCell()
{
    const std::string_view text = m_grid.Table().Cells(m_grid.CurrentCol(), m_grid.CurrentRow());
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TClipboardCommands::PasteCell()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText())
        return;
    const QByteArray text = data->text().toUtf8();
    grid::TGridTable& table = m_grid.Table();
    const grid::TChangeStepScope step(table, Messages::PasteStep);
    table.SetCells(m_grid.CurrentCol(), m_grid.CurrentRow(), std::string_view(text.constData(), text.size()));
}

} // namespace quillon::ui
