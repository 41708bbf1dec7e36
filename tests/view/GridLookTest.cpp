// The grid's look on screen: row colours counted from the first row below the header, the
// header's colour, columns that share the width, rows that grow with the font, and a cell
// background a draw handler gives, painted under the cell's text.

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>

#include "ViewTestSupport.h"

namespace quillon::view {
namespace {

using namespace testing_support;

class GridLook : public ShownGrid {
protected:
    // The colour of the viewport at the right end of a cell, away from its text.
    QColor ColourOfCell(int col, int modelRow)
    {
        const QImage image = grid.viewport()->grab().toImage();
        const int x = grid.columnViewportPosition(col) + grid.columnWidth(col) - 4;
        const int y = grid.rowViewportPosition(modelRow) + grid.rowHeight(modelRow) / 2;
        return image.pixelColor(x, y);
    }
};

TEST_F(GridLook, RowColoursAlternateFromTheFirstRowBelowTheHeader)
{
    grid.SetColor(grid::clRed);
    grid.SetAlternateColor(grid::RgbColor(0, 0, 255));
    grid.SetFixedColor(grid::RgbColor(0, 255, 0));
    GoTo(3, 5); // the selection's colour away from the cells looked at

    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(ColourOfCell(1, row), row % 2 == 0 ? QColor(Qt::red) : QColor(Qt::blue)) << "row " << row;

    grid.Table().SetFixedRows(1);
    GoTo(3, 5);
    // Row 0 is now the header; row 1, the first below it, takes the first colour.
    EXPECT_EQ(grid.horizontalHeader()->palette().color(QPalette::Button), QColor(Qt::green));
    EXPECT_TRUE(grid.horizontalHeader()->isVisible());
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(ColourOfCell(1, row), row % 2 == 0 ? QColor(Qt::red) : QColor(Qt::blue)) << "table row " << row + 1;
}

// A row moved into the header takes the current cell along: its header cell is marked.
TEST_F(GridLook, ACurrentCellInTheHeaderRowIsMarkedThere)
{
    grid.Table().SetFixedRows(1);
    GoTo(1, 1);
    const auto headerColour = [&](int col) {
        const QImage image = grid.horizontalHeader()->viewport()->grab().toImage();
        return image.pixelColor(grid.columnViewportPosition(col) + grid.columnWidth(col) - 6, image.height() / 2);
    };
    const QColor plain = headerColour(1);
    grid.Table().MoveRow(1, 0);
    EXPECT_EQ(grid.CurrentRow(), 0);
    EXPECT_NE(headerColour(1), plain);
    EXPECT_EQ(headerColour(2), plain);

    GoTo(1, 2); // a cell below: the mark goes
    EXPECT_EQ(headerColour(1), plain);
}

TEST_F(GridLook, SystemColoursShowTheDesktopsColours)
{
    grid.SetColor(grid::SystemColorBase + 5); // the window background
    GoTo(3, 5);
    EXPECT_EQ(ColourOfCell(0, 0), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(grid.Color(), grid::SystemColorBase + 5); // kept as given, for the settings file
}

TEST_F(GridLook, FilledColumnsShareTheInnerWidthTheLastTakingTheRest)
{
    grid::testing_support::Fill(grid.Table(), NamedCells(7, 3));
    grid.resize(600 + 2 * grid.frameWidth(), 300);
    ASSERT_EQ(grid.viewport()->width(), 600);

    grid.SetAutoFillColumns(true);
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(grid.ColWidths(col), 85) << "column " << col;
    EXPECT_EQ(grid.ColWidths(6), 90);

    // Followed on a change of width or of the number of columns.
    grid.resize(700 + 2 * grid.frameWidth(), 300);
    EXPECT_EQ(grid.ColWidths(0), 100);
    grid.Table().DeleteColumn(0);
    EXPECT_EQ(grid.ColWidths(0), 116);
    EXPECT_EQ(grid.ColWidths(5), 120);

    // Switched off, the columns keep their widths.
    grid.SetAutoFillColumns(false);
    grid.resize(600 + 2 * grid.frameWidth(), 300);
    EXPECT_EQ(grid.ColWidths(0), 116);
}

TEST_F(GridLook, SwitchingFillingOnScrollsBackToTheFirstColumn)
{
    grid::testing_support::Fill(grid.Table(), NamedCells(40, 3));
    GoTo(39, 0);
    ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
    grid.SetAutoFillColumns(true);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
}

TEST_F(GridLook, RowsGrowWithTheFontAndNotBelowTheDesignedHeight)
{
    EXPECT_EQ(grid.DefaultRowHeight(), 18);
    QFont large = grid.CellFont();
    large.setPointSize(28);
    grid.SetCellFont(large);
    EXPECT_GE(grid.rowHeight(0), QFontMetrics(large).height());
    QFont small = grid.CellFont();
    small.setPointSize(6);
    grid.SetCellFont(small);
    EXPECT_EQ(grid.rowHeight(0), 18);
}

TEST_F(GridLook, ABackgroundFromTheDrawHandlerLiesUnderTheText)
{
    std::vector<std::pair<int, int>> drawn;
    grid.SetOnDrawCell([&](TCellDrawing& cell) {
        drawn.emplace_back(cell.Col, cell.Row);
        if (cell.Col == 1 && cell.Row == 2)
            cell.Background = QColor(Qt::yellow);
    });
    grid.SetFontColor(grid::clBlack);
    GoTo(1, 2); // the current cell, selected: the background still wins
    grid.viewport()->repaint();
    ASSERT_FALSE(drawn.empty());

    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell(grid.columnViewportPosition(1), grid.rowViewportPosition(2), grid.columnWidth(1),
                     grid.rowHeight(2));
    int yellow = 0;
    int dark = 0;
    for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        for (int x = cell.left() + 1; x < cell.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            yellow += pixel == QColor(Qt::yellow);
            dark += pixel.lightness() < 100;
        }
    EXPECT_GT(yellow, cell.width() * cell.height() / 2); // mostly yellow...
    EXPECT_GT(dark, 10);                                  // ...with the text "r2c1" on it
}

} // namespace
} // namespace quillon::view
