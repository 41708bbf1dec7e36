#include "ui/LookCommands.h"

#include <QAction>
#include <QWidget>

#include "ui/Messages.h"
#include "view/ScreenColor.h"

namespace quillon::ui {

namespace {
constexpr grid::TColor FindHitColor = grid::clYellow;
} // namespace

TLookCommands::TLookCommands(view::TStringGrid& grid, QWidget& toolBar, TStatusPanels& statusBar, TMainState& state,
                             IDialogs& dialogs, TCheckMarks marks)
    : m_grid(grid), m_toolBar(toolBar), m_statusBar(statusBar), m_state(state), m_dialogs(dialogs), m_marks(marks)
{
}

template <typename Apply>
void TLookCommands::ChooseColor(Apply apply)
{
    if (const std::optional<QColor> chosen = m_dialogs.ChooseColor())
        apply(view::ColorValue(*chosen));
}

void TLookCommands::ChooseLine1Color()
{
    ChooseColor([this](grid::TColor color) { m_grid.SetColor(color); });
}

void TLookCommands::ChooseLine2Color()
{
    ChooseColor([this](grid::TColor color) { m_grid.SetAlternateColor(color); });
}

void TLookCommands::ChooseLabelColor()
{
    ChooseColor([this](grid::TColor color) { m_grid.SetFixedColor(color); });
}

void TLookCommands::ChooseFont()
{
    if (const std::optional<QFont> chosen = m_dialogs.ChooseFont(m_grid.CellFont()))
        m_grid.SetCellFont(*chosen);
}

void TLookCommands::ToggleToolBar()
{
    m_toolBar.setHidden(!m_toolBar.isHidden());
}

void TLookCommands::ToggleStatusBar()
{
    m_statusBar.setHidden(!m_statusBar.isHidden());
}

void TLookCommands::ToggleAutoresize()
{
    m_grid.SetAutoFillColumns(!m_grid.AutoFillColumns());
}

void TLookCommands::ToggleLabel()
{
    grid::TGridTable& table = m_grid.Table();
    table.SetFixedRows(table.HeaderRowOn() ? 0 : 1);
}

void TLookCommands::ToggleSaveOnExit()
{
    m_marks.SaveOnExit->setChecked(!m_marks.SaveOnExit->isChecked());
}

void TLookCommands::RestoreDefaults()
{
    m_marks.Autoresize->setChecked(false);
    m_grid.SetAutoFillColumns(false);
    m_marks.ToggleLabel->setChecked(true);
    m_grid.Table().SetFixedRows(1);
    QFont font = m_grid.CellFont();
    font.setFamily(LookDefaults::FontName);
    font.setPointSize(LookDefaults::FontSize);
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setUnderline(false);
    m_grid.SetCellFont(font);
    m_grid.SetFontColor(LookDefaults::FontColor);
    // The reverse of a first start's row colours.
    m_grid.SetAlternateColor(LookDefaults::PaleLine);
    m_grid.SetColor(LookDefaults::WhiteLine);
    m_grid.SetFixedColor(LookDefaults::LabelColor);
    m_marks.SaveOnExit->setChecked(true);
}

void TLookCommands::DrawCell(view::TCellDrawing& cell)
{
    const int row = m_grid.CurrentRow();
    const int col = m_grid.CurrentCol();
    m_statusBar.SetPanelText(TStatusPanels::CellPanel, Messages::CellPosition(row, col));
    // The hit's colour goes under its text, so that what was found can still be read.
    if (m_state.FoundCellHighlight && cell.Col == col && cell.Row == row)
        cell.Background = view::ScreenColor(FindHitColor, m_grid.palette());
}

void TLookCommands::Click()
{
    m_state.FoundCellHighlight = false;
}

} // namespace quillon::ui
