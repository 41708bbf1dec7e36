/*
 * Picks the ini file the recent list is read from, and writes the list back only to its own file.
 */
#include "settings/RecentFilesFile.h"

#include <QDir>
#include <QFileInfo>

#include "io/StreamErrors.h"
#include "settings/IniFile.h"

namespace quillon::settings {

QString RecentFilesPathBeside(const QString& settingsPath)
{
    return QFileInfo(settingsPath).dir().filePath(QStringLiteral("recent.ini"));
}

TRecentFilesFile::TRecentFilesFile(const QString& settingsPath, TRecentFiles& list)
    : m_settingsPath(settingsPath), m_path(RecentFilesPathBeside(settingsPath)), m_list(list)
{
}

void TRecentFilesFile::Read()
{
    const bool own = QFileInfo::exists(m_path);
    try {
        m_list.Read(TIniFile(own ? m_path : m_settingsPath));
    } catch (const io::EStreamError&) {
        // A list is a convenience: one that cannot be read starts empty.
    }
}

void TRecentFilesFile::Write() const
{
    // An existing file is rewritten even for an empty list; otherwise its old entries would come
    // back at the next Read.
    if (m_list.Files().isEmpty() && !QFileInfo::exists(m_path))
        return;
    TIniFile file(m_path, TIniFile::TStart::Empty);
    m_list.Write(file);
    file.Save();
}

} // namespace quillon::settings
