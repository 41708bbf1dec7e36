#pragma once

#include <functional>

#include <QString>

namespace quillon::settings {

// The application's name, which also names the user's configuration folder.
inline const QString ProgramName = QStringLiteral("Quillon");

// Whether the program can keep settings.ini in `folder`: the file system's answer for the
// program itself, the test's own answer in a test (root may write everywhere).
using TFolderWritable = std::function<bool(const QString& folder)>;

// settings.ini in the folder `folder`.
[[nodiscard]] QString SettingsPathIn(const QString& folder);
// True when `folder` is a folder the program may write in and a settings.ini and recent files'
// file already there may be replaced.
[[nodiscard]] bool SettingsFolderWritable(const QString& folder);

// settings.ini beside the program when `programFolder` is writable, so that a copy carried
// with the program keeps its settings; otherwise (installed in /usr/bin and the like) in
// `userFolder`, which is made when missing so that the exit can write there.
[[nodiscard]] QString ChooseSettingsPath(const QString& programFolder, const QString& userFolder,
                                         const TFolderWritable& writable);

// The settings file of the running program, found without a QApplication, so that the window
// and `--convert` read the same one: beside the executable, or in the user's configuration
// folder for Quillon (~/.config/Quillon).
[[nodiscard]] QString ProgramSettingsPath();

} // namespace quillon::settings
