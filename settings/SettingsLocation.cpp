#include "settings/SettingsLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <string>
#include <system_error>

#include "settings/RecentFilesFile.h"

namespace quillon::settings {

namespace {

QString ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return QString::fromStdString(error ? std::string(".") : program.parent_path().string());
}

} // namespace

QString SettingsPathIn(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("settings.ini"));
}

bool SettingsFolderWritable(const QString& folder)
{
    const QFileInfo place(folder);
    if (!place.isDir() || !place.isWritable())
        return false;
    // The recent files' file lies beside settings.ini and follows it.
    const QString settings = SettingsPathIn(folder);
    for (const QFileInfo& file : {QFileInfo(settings), QFileInfo(RecentFilesPathBeside(settings))}) {
        if (file.exists() && !(file.isFile() && file.isWritable()))
            return false;
    }
    return true;
}

QString ChooseSettingsPath(const QString& programFolder, const QString& userFolder, const TFolderWritable& writable)
{
    if (writable(programFolder))
        return SettingsPathIn(programFolder);
    // A folder that cannot be made shows as the error of the exit's write.
    QDir().mkpath(userFolder);
    return SettingsPathIn(userFolder);
}

QString ProgramSettingsPath()
{
    // The user's folder is named after the application, also in a run that makes no QApplication.
    QCoreApplication::setApplicationName(ProgramName);
    return ChooseSettingsPath(ProgramFolder(), QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                              SettingsFolderWritable);
}

} // namespace quillon::settings
