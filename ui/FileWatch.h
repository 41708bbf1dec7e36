#pragma once

#include <functional>
#include <optional>

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "grid/ondisk/FileIdentity.h"
#include "grid/ondisk/FileVersion.h"

namespace quillon::ui {

// Watches the table's file, and its folder so that a file replaced by a rename (and a save
// under a new name) is followed too, and reports each change another program made to it once:
// a change is the file under the name being another version than the one the table knows, so
// the table's own saves, whose version it is told, are none.
class TFileWatch : public QObject {
    Q_OBJECT

public:
    explicit TFileWatch(QObject* parent = nullptr);

    // From now on watches the file of `version` and compares it with that version; a version
    // without a file watches nothing. The file is looked at soon, in case it changed already.
    void Follow(const grid::TFileVersion& version);
    // Called once for each change found.
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    // While it answers true (a command or a modal dialog is running), a change found waits,
    // and the file is looked at again later.
    void SetBusy(std::function<bool()> busy) { m_busy = std::move(busy); }

    // Looks at the file now, as a notice of the system does once it is quiet: what tests
    // drive the comparison through without waiting for notices.
    void CheckNow();

    // A program writes a file in bursts of notices: the file is looked at once they stop.
    static constexpr int QuietMs = 150;
    // How soon a change found while busy is looked at again.
    static constexpr int RetryMs = 200;

signals:
    // Each time the file was looked at, with or without a change found.
    void Checked();

private:
    void Noticed();
    // Watches the file under the name again when the name leads to another one (replaced by a
    // rename) or came back: the system watches a file, not a name.
    void Rearm();

    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
    grid::TFileVersion m_version;
    QString m_path;
    std::optional<grid::TFileIdentity> m_watched; // the file the watch is on
    std::optional<grid::TFileIdentity> m_reported; // the change last reported
    std::function<void()> m_onChange;
    std::function<bool()> m_busy;
};

} // namespace quillon::ui
