#pragma once

#include <QImage>

#include "ui/Dialogs.h"

class QMainWindow;

namespace quillon::ui {

// Snapshot: a picture of the window below its menu bar, saved as JPEG or as a bitmap by the
// file type chosen (never by the name's extension), after a question before a file is replaced.
class TSnapshotCommands {
public:
    TSnapshotCommands(QMainWindow& window, IDialogs& dialogs) : m_window(window), m_dialogs(dialogs) {}

    void TakeSnapshot();
    // The window's client area below the menu bar as shown, as tall as the window (menu bar
    // counted) less 50 pixels.
    [[nodiscard]] QImage Picture() const;

private:
    QMainWindow& m_window;
    IDialogs& m_dialogs;
};

} // namespace quillon::ui
