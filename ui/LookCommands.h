#pragma once

#include <QPalette>
#include <QString>

#include "grid/Color.h"
#include "ui/CheckMarks.h"
#include "ui/Dialogs.h"
#include "ui/MainState.h"
#include "ui/StatusPanels.h"
#include "view/StringGrid.h"

class QWidget;

namespace quillon::ui {

// The look a first start and "Restore defaults" give the grid.
namespace LookDefaults {
inline constexpr grid::TColor FontColor = grid::clBlack;
inline constexpr int FontSize = 10;
inline const QString FontName = QStringLiteral("Arial");
inline constexpr grid::TColor LabelColor = grid::clBtnFace;
inline constexpr grid::TColor PaleLine = grid::PaleRowColor;
inline constexpr grid::TColor WhiteLine = grid::clWhite;
} // namespace LookDefaults

// The "View" and "Settings" commands: row, header and font colours, the font, the four
// switches and "Restore defaults"; and the grid's draw and click handlers, which show the
// current cell's position and mark a find hit.
class TLookCommands {
public:
    TLookCommands(view::TStringGrid& grid, QWidget& toolBar, TStatusPanels& statusBar, TMainState& state,
                  IDialogs& dialogs, TCheckMarks marks);

    void ChooseLine1Color();
    void ChooseLine2Color();
    void ChooseLabelColor();
    void ChooseFont();

    // The switches leave the check marks to the menu items, which flip their own first.
    void ToggleToolBar();
    void ToggleStatusBar();
    void ToggleAutoresize();
    void ToggleLabel();
    // This one flips its check mark itself; nothing is written until the window closes.
    void ToggleSaveOnExit();
    void RestoreDefaults();

    void DrawCell(view::TCellDrawing& cell);
    void Click();

private:
    // The colour dialog on `current` as the grid shows it in `role`; a colour the user
    // changes goes to `apply`.
    template <typename Apply>
    void ChooseColor(grid::TColor current, QPalette::ColorRole role, Apply apply);

    view::TStringGrid& m_grid;
    QWidget& m_toolBar;
    TStatusPanels& m_statusBar;
    TMainState& m_state;
    IDialogs& m_dialogs;
    TCheckMarks m_marks;
};

} // namespace quillon::ui
