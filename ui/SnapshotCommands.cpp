#include "ui/SnapshotCommands.h"

#include <algorithm>
#include <stdexcept>

#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QSaveFile>

#include "ui/Messages.h"

namespace quillon::ui {

namespace {

constexpr int CroppedHeight = 50;
constexpr int JpegType = 1;

// Writes the picture whole or not at all: an old file of that name stays until the new one
// is complete.
void SavePicture(const QImage& picture, const QString& fileName, const char* format)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, format) || !file.commit())
        throw std::runtime_error(std::string("Unable to create file \"").append(fileName.toStdString()).append("\""));
}

} // namespace

QImage TSnapshotCommands::Picture() const
{
    const int menuHeight = m_window.menuBar() != nullptr && m_window.menuBar()->isVisible() ? m_window.menuBar()->height() : 0;
    const int height = std::clamp(m_window.height() - CroppedHeight, 0, m_window.height() - menuHeight);
    return m_window.grab(QRect(0, menuHeight, m_window.width(), height)).toImage();
}

void TSnapshotCommands::TakeSnapshot()
{
    // Taken before the dialog opens, so that it is never in the picture.
    const QImage picture = Picture();
    const std::optional<TFileChoice> choice = m_dialogs.SaveFile(Messages::SnapshotFilter, 0, Messages::SnapshotDefaultExt,
                                                                 Messages::SnapshotDialogTitle, QString());
    if (!choice)
        return;
    if (QFileInfo::exists(choice->FileName)
        && m_dialogs.Ask(Messages::OverwriteQuestion(choice->FileName), Messages::ConfirmationCaption, false)
               != TAnswer::Yes)
        return;
    SavePicture(picture, choice->FileName, choice->FilterIndex == JpegType ? "JPG" : "BMP");
}

} // namespace quillon::ui
