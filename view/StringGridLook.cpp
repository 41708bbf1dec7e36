// The grid's look: row and header colours, the cell font and the row height it needs,
// columns that fill the width, and the hook that lets the window mark a cell.
#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>

#include "view/ScreenColor.h"
#include "view/StringGrid.h"

namespace quillon::view {

namespace {
constexpr int RowTextMargin = 3; // pixels a row needs beyond its font's height
} // namespace

void TStringGrid::SetDefaultRowHeight(int height)
{
    m_designedRowHeight = height;
    FitRowHeight();
}

void TStringGrid::FitRowHeight()
{
    const int needed = QFontMetrics(font()).height() + RowTextMargin;
    verticalHeader()->setDefaultSectionSize(std::max(m_designedRowHeight, needed));
}

void TStringGrid::SetColor(grid::TColor color)
{
    SetLookColor(m_color, color);
}

void TStringGrid::SetAlternateColor(grid::TColor color)
{
    SetLookColor(m_alternateColor, color);
}

void TStringGrid::SetFixedColor(grid::TColor color)
{
    SetLookColor(m_fixedColor, color);
}

void TStringGrid::SetFontColor(grid::TColor color)
{
    SetLookColor(m_fontColor, color);
}

void TStringGrid::SetLookColor(grid::TColor& slot, grid::TColor color)
{
    slot = color;
    ApplyColors();
}

void TStringGrid::ApplyColors()
{
    // System colours are looked up in the desktop's palette, not in the one set here.
    const QPalette desktop = QGuiApplication::palette();
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ScreenColor(m_color, desktop, QPalette::Base));
    colors.setColor(QPalette::AlternateBase, ScreenColor(m_alternateColor, desktop, QPalette::AlternateBase));
    colors.setColor(QPalette::Text, ScreenColor(m_fontColor, desktop, QPalette::Text));
    setPalette(colors);

    QPalette header = horizontalHeader()->palette();
    const QColor fixed = ScreenColor(m_fixedColor, desktop, QPalette::Button);
    header.setColor(QPalette::Button, fixed);
    header.setColor(QPalette::Window, fixed);
    header.setColor(QPalette::ButtonText, ScreenColor(m_fontColor, desktop, QPalette::ButtonText));
    horizontalHeader()->setPalette(header);
    viewport()->update();
}

void TStringGrid::SetCellFont(const QFont& font)
{
    setFont(font);
    FitRowHeight();
    KeepCurrentInView();
}

void TStringGrid::SetAutoFillColumns(bool on)
{
    m_autoFillColumns = on;
    if (!on)
        return; // the columns keep the widths they have
    horizontalScrollBar()->setValue(0);
    FillColumns();
}

void TStringGrid::FillColumns()
{
    const int count = horizontalHeader()->count();
    if (!m_autoFillColumns || count == 0)
        return;
    const int inner = viewport()->width();
    const int each = inner / count;
    for (int col = 0; col + 1 < count; ++col)
        setColumnWidth(col, each);
    setColumnWidth(count - 1, inner - each * (count - 1));
}

std::optional<QColor> TStringGrid::CellBackground(const QModelIndex& index, const QRect& rect)
{
    if (!m_onDrawCell)
        return std::nullopt;
    TCellDrawing cell{index.column(), m_filter.TableRowOf(m_window.ShownRowOf(index.row())), rect, std::nullopt};
    m_onDrawCell(cell);
    return cell.Background;
}

} // namespace quillon::view
