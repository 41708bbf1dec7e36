// Columns fitted to their texts, and the tip that shows a text its column cuts off.
#include <algorithm>
#include <cmath>
#include <limits>

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include "grid/model/CellText.h"
#include "view/StringGrid.h"

namespace quillon::view {

int TStringGrid::WidthShowingWhole(const QString& text, int atMost) const
{
    // As the style paints an item's text: a margin either side, inside the cell that the grid
    // line leaves.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int line = showGrid() ? 1 : 0;
    // A text longer than `atMost` characters is measured by its start: no wider is asked for.
    const QString measured = text.size() > atMost ? text.left(atMost) : text;
    // Laid out as the cell paints it: font metrics' whole-pixel (or even fractional) advance
    // can fall a fraction short of the painted width, and the text is then cut off with an
    // ellipsis.
    QTextLayout layout(measured, font());
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    textLine.setLineWidth(std::numeric_limits<int>::max() / 2);
    layout.endLayout();
    return static_cast<int>(std::ceil(textLine.naturalTextWidth())) + 2 * margin + line;
}

void TStringGrid::FitColumn(int col)
{
    if (col < 0 || col >= m_table.ColCount())
        return;
    const int widest = viewport()->width();
    int width = m_table.FixedRows() > 0 ? horizontalHeader()->sectionSizeHint(col) : 0;
    const int rows = m_filter.rowCount();
    const int measured = std::min(rows, FitMeasuredRows);
    const int firstShown = std::max(TopRow(), measured);
    const int lastShown = TopRow() + m_window.rowCount() - 1;
    const auto measure = [&](int row) {
        width = std::max(width, WidthShowingWhole(m_filter.index(row, col).data().toString(), widest));
    };
    for (int row = 0; row < measured && width < widest; ++row)
        measure(row);
    for (int row = firstShown; row <= lastShown && width < widest; ++row)
        measure(row);
    setColumnWidth(col, std::max(horizontalHeader()->minimumSectionSize(), std::min(width, widest)));
}

void TStringGrid::ShowCellTip(QHelpEvent& event)
{
    const QModelIndex index = indexAt(event.pos());
    const QString text = index.isValid() ? index.data().toString() : QString();
    const int width = index.isValid() ? columnWidth(index.column()) : 0;
    if (text.isEmpty() || WidthShowingWhole(text, width + 1) <= width) {
        QToolTip::hideText();
        event.ignore();
        return;
    }
    QString tip = text.left(TipCharacters);
    if (tip.size() < text.size()) {
        if (tip.back().isHighSurrogate())
            tip.chop(1);
        tip.append(QChar(grid::CutMark));
    }
    // As plain text, wrapped: a cell's "<b>" is no markup.
    QToolTip::showText(event.globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal), viewport(),
                       visualRect(index));
}

} // namespace quillon::view
