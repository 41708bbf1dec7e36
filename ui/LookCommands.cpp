/*
 * Changes the grid's colours, font and display switches, and answers its draw and click events. A
 * colour choice runs from the stored value through the shown colour to the dialog and back, and
 * reaches the grid's setter only if the user picked something different. Drawing and clicking
 * share FoundCellHighlight: DrawCell marks the current cell while it is set, and Click clears it.
 */
#include "ui/LookCommands.h"

#include <QAction>
#include <QGuiApplication>
#include <QWidget>

#include "ui/Messages.h"
#include "view/ScreenColor.h"

namespace quillon::ui {

namespace {
constexpr grid::TColor FindHitColor = grid::clYellow;

// The colour a dialog starts on: `color` as the grid shows it in `role`.
QColor ShownColor(grid::TColor color, QPalette::ColorRole role)
{
    return view::ScreenColor(color, QGuiApplication::palette(), role);
}

// A colour confirmed as it was shown keeps the value it has (a system colour's name too).
std::optional<grid::TColor> ChangedColor(const QColor& shown, const QColor& chosen)
{
    // rgba() compares eight bits per channel, so a colour that comes back from the dialog in
    // another colour model or finer precision still counts as unchanged.
    if (chosen.rgba() == shown.rgba())
        return std::nullopt;
    return view::ColorValue(chosen);
}
} // namespace

TLookCommands::TLookCommands(view::TStringGrid& grid, QWidget& toolBar, TStatusPanels& statusBar, TMainState& state,
                             IDialogs& dialogs, TCheckMarks marks)
    : m_grid(grid), m_toolBar(toolBar), m_statusBar(statusBar), m_state(state), m_dialogs(dialogs), m_marks(marks)
{
}

// The template can be defined here, outside the header, because it is private and its callers are
// in this file.
template <typename Apply>
void TLookCommands::ChooseColor(grid::TColor current, QPalette::ColorRole role, Apply apply)
{
    // The dialog's start and the later comparison must use this same colour; otherwise confirming
    // a system colour untouched would replace it with a fixed one.
    const QColor shown = ShownColor(current, role);
    if (const std::optional<QColor> chosen = m_dialogs.ChooseColor(shown)) {
        if (const std::optional<grid::TColor> changed = ChangedColor(shown, *chosen))
            apply(*changed);
    }
}

void TLookCommands::ChooseLine1Color()
{
    ChooseColor(m_grid.Color(), QPalette::Base, [this](grid::TColor color) { m_grid.SetColor(color); });
}

void TLookCommands::ChooseLine2Color()
{
    ChooseColor(m_grid.AlternateColor(), QPalette::AlternateBase,
                [this](grid::TColor color) { m_grid.SetAlternateColor(color); });
}

void TLookCommands::ChooseLabelColor()
{
    ChooseColor(m_grid.FixedColor(), QPalette::Button, [this](grid::TColor color) { m_grid.SetFixedColor(color); });
}

void TLookCommands::ChooseFont()
{
    const QColor shown = ShownColor(m_grid.FontColor(), QPalette::Text);
    const std::optional<TFontChoice> chosen = m_dialogs.ChooseFont({m_grid.CellFont(), shown});
    if (!chosen)
        return;
    // The font is set on each confirmed dialog, the colour only when it differs from the one
    // shown.
    m_grid.SetCellFont(chosen->Font);
    if (const std::optional<grid::TColor> changed = ChangedColor(shown, chosen->Color))
        m_grid.SetFontColor(*changed);
}

void TLookCommands::ToggleToolBar()
{
    // isHidden() reads the bar's own state, whereas isVisible() would also be false while the
    // parent window is not shown.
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
    // Check marks and grid settings are set in pairs to fixed values, not through the toggles, so
    // the outcome does not depend on the state before. setChecked() does not emit triggered(), so
    // the mark alone cannot be relied on to change the grid.
    m_marks.Autoresize->setChecked(false);
    m_grid.SetAutoFillColumns(false);
    m_marks.ToggleLabel->setChecked(true);
    m_grid.Table().SetFixedRows(1);
    // Starting from the font in use keeps the attributes not set below, such as letter spacing.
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
    // The panel is written on each call, whichever cell is being drawn, so a repaint also
    // refreshes the position.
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
