/*
 * Keeps the recent-file list in order and moves it to and from numbered ini keys. Add and Read let
 * in only absolute paths that pass SurvivesSettingsFile, without repeats and within Capacity, so
 * Write can store each path as it stands. Write changes only the TIniFile it is given; the caller
 * must save that.
 */
#include "settings/RecentFiles.h"

#include <QDir>
#include <QFileInfo>

#include <string>

#include "settings/IniFile.h"

namespace quillon::settings {

namespace {

const char* const Section = "Recent";

std::string KeyOf(int index)
{
    return "File" + std::to_string(index + 1);
}

// The settings file ends a value at a line break and drops white space at its end.
bool SurvivesSettingsFile(const QString& path)
{
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r')) && !path.endsWith(QLatin1Char(' '))
        && !path.endsWith(QLatin1Char('\t'));
}

} // namespace

void TRecentFiles::Add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!SurvivesSettingsFile(absolute))
        return;
    // Taken out first so that a path added again moves to the front: A, B, C with C added becomes
    // C, A, B.
    m_files.removeAll(absolute);
    m_files.prepend(absolute);
    while (m_files.size() > Capacity)
        m_files.removeLast();
    Changed();
}

void TRecentFiles::Remove(const QString& path)
{
    if (m_files.removeAll(path) > 0)
        Changed();
}

void TRecentFiles::Read(const TIniFile& file)
{
    m_files.clear();
    for (int index = 0; index < Capacity; ++index) {
        const std::optional<std::string> value = file.Read(Section, KeyOf(index).c_str());
        // A gap does not end the list: with File2 missing, File3 is still read and moves up one
        // place.
        if (!value)
            continue;
        const QString path = QString::fromStdString(*value);
        if (QDir::isAbsolutePath(path) && SurvivesSettingsFile(path) && !m_files.contains(path))
            m_files.append(path);
    }
    Changed();
}

void TRecentFiles::Write(TIniFile& file) const
{
    for (int index = 0; index < Capacity; ++index) {
        const std::string key = KeyOf(index);
        if (index < m_files.size())
            file.Write(Section, key.c_str(), m_files[index].toStdString());
        else
            file.Delete(Section, key.c_str());
    }
}

void TRecentFiles::Changed()
{
    if (m_changed)
        m_changed();
}

} // namespace quillon::settings
