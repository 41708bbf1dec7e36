#pragma once

class QAction;

namespace quillon::ui {

// The menu items whose check marks stand for a part of the look; the settings file stores
// the marks, not the state they switch.
struct TCheckMarks {
    QAction* ToolBar = nullptr;
    QAction* StatusBar = nullptr;
    QAction* Autoresize = nullptr;
    QAction* ToggleLabel = nullptr;
    QAction* SaveOnExit = nullptr;
    QAction* KeepLineEndings = nullptr;
};

} // namespace quillon::ui
