#pragma once

#include <QString>

#include "ui/CheckMarks.h"
#include "ui/LookCommands.h"
#include "ui/MainState.h"
#include "view/StringGrid.h"

class QWidget;

namespace quillon::ui {

// What settings.ini holds, read into the window once when it is made and written from it
// once when it goes.
class TSettingsFile {
public:
    struct TTarget {
        view::TStringGrid& Grid;
        QWidget& ToolBar;
        QWidget& StatusBar;
        TMainState& State;
        TCheckMarks Marks;
        TLookCommands& Look;
    };

    TSettingsFile(QString path, TTarget target);

    // Applies every setting in turn. A value that cannot be read stops it there with
    // grid::EConversionError: what was applied stays, the rest keeps its designed value.
    void Read();
    // Always stores the "Save Settings when Exit" mark; the rest of the look, "Keep line
    // endings" and the file types last chosen only while that mark is on. Fails with the
    // file's error.
    void Write();

    [[nodiscard]] const QString& Path() const { return m_path; }

private:
    QString m_path;
    TTarget m_target;
};


} // namespace quillon::ui
