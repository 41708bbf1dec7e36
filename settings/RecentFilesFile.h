#pragma once

#include <QString>

#include "settings/RecentFiles.h"

namespace quillon::settings {

// The recent files' own file beside settings.ini, read when the window is made and written
// when it goes, whatever "Save Settings when Exit" says: settings.ini then keeps only what
// that switch allows.
class TRecentFilesFile {
public:
    TRecentFilesFile(const QString& settingsPath, TRecentFiles& list);

    // Takes the list from the file. Without the file, from settings.ini's section "Recent",
    // where the list was kept before it had a file of its own. A file that cannot be read
    // gives an empty list: nothing is reported.
    void Read();
    // Writes the file anew from the list; an empty list without a file makes none. Fails
    // with the file's error.
    void Write() const;

    [[nodiscard]] const QString& Path() const { return m_path; }

private:
    QString m_settingsPath;
    QString m_path;
    TRecentFiles& m_list;
};

// The recent files' file in the folder of `settingsPath`.
[[nodiscard]] QString RecentFilesPathBeside(const QString& settingsPath);

} // namespace quillon::settings
