/*
 * Gathers bursts of system notices into single checks. Each notice restarts one timer, and when it
 * runs out CheckNow compares the file under the name with the version given to Follow. m_reported
 * holds the change already told, so further checks stay silent about it.
 */
#include "ui/FileWatch.h"

#include <QFileInfo>

namespace quillon::ui {

TFileWatch::TFileWatch(QObject* parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &TFileWatch::CheckNow);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &TFileWatch::Noticed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &TFileWatch::Noticed);
}

void TFileWatch::Follow(const grid::TFileVersion& version)
{
    const QString path = QString::fromStdString(version.FileName());
    m_version = version;
    m_reported.reset();
    // A save to the same path changes only the version; the watches stay.
    if (path != m_path) {
        if (!m_watcher.files().isEmpty())
            m_watcher.removePaths(m_watcher.files());
        if (!m_watcher.directories().isEmpty())
            m_watcher.removePaths(m_watcher.directories());
        m_watched.reset();
        m_path = path;
        if (!m_path.isEmpty())
            m_watcher.addPath(QFileInfo(m_path).absolutePath());
    }
    if (m_path.isEmpty()) {
        m_quiet.stop();
        return;
    }
    Rearm();
    m_quiet.start(QuietMs);
}

void TFileWatch::Noticed()
{
    m_quiet.start(QuietMs);
}

void TFileWatch::Rearm()
{
    const auto now = grid::TFileIdentity::OfFileAt(m_path.toStdString());
    // After a rename over the path, device or inode differ, and the watch moves to the new file.
    const bool sameFile = now && m_watched && now->Device == m_watched->Device && now->Inode == m_watched->Inode;
    if (sameFile && m_watcher.files().contains(m_path))
        return;
    m_watcher.removePath(m_path);
    m_watched.reset();
    if (now && m_watcher.addPath(m_path))
        m_watched = now;
}

void TFileWatch::CheckNow()
{
    if (m_path.isEmpty())
        return;
    Rearm();
    const auto now = m_version.AtNameNow();
    if (!m_version.ChangedTo(now)) {
        // Back at the known version, the memory is cleared, so the same change coming again is
        // reported again.
        m_reported.reset();
    } else if (!(now == m_reported)) {
        if (m_busy && m_busy()) {
            // m_reported is not set yet, so the retry still finds the change new.
            m_quiet.start(RetryMs);
            return;
        }
        m_reported = now;
        if (m_onChange)
            m_onChange();
    }
    emit Checked();
}

} // namespace quillon::ui
