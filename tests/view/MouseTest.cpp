// Columns under the mouse, with real mouse events: dragging a header section moves the column
// as one undo step and its width goes with it; dragging a column border resizes it, which is
// a matter of looks and no step.

#include <QHeaderView>

#include "ViewTestSupport.h"

namespace quillon::view {
namespace {

using namespace testing_support;

class ColumnMouse : public ShownGrid {
protected:
    // Presses at `from`, moves there in steps as a hand does, releases at `to`.
    static void Drag(QWidget* widget, QPoint from, QPoint to)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        constexpr int Steps = 8;
        for (int i = 1; i <= Steps; ++i)
            QTest::mouseMove(widget, from + (to - from) * i / Steps);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }
};

TEST_F(ColumnMouse, HeaderDragMovesTheColumnAsOneStepWithItsWidth)
{
    grid.Table().SetFixedRows(1);
    grid.History().Clear();
    const TViewSnapshot before = Snapshot(grid);
    QHeaderView* header = grid.horizontalHeader();
    const int y = header->height() / 2;
    const QPoint from(header->sectionViewportPosition(0) + 20, y);
    const QPoint to(header->sectionViewportPosition(2) + header->sectionSize(2) - 5, y);

    Drag(header->viewport(), from, to);

    EXPECT_EQ(grid.Table().RowTexts(0), (std::vector<std::string>{"r0c1", "r0c2", "r0c0", "r0c3"}));
    EXPECT_EQ(grid.Table().Cells(2, 5), "r5c0");
    EXPECT_EQ(Snapshot(grid).Widths, (std::vector<int>{70, 80, 60, 90}));
    // The picture and the table agree: no section is left moved on screen only.
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(header->visualIndex(col), col);
    ASSERT_EQ(grid.History().Count(), 1);
    EXPECT_EQ(grid.History().UndoText(), "Move column");

    const TViewSnapshot after = Snapshot(grid);
    grid.History().Undo();
    EXPECT_EQ(Snapshot(grid).Cells, before.Cells);
    EXPECT_EQ(Snapshot(grid).Widths, before.Widths);
    grid.History().Redo();
    EXPECT_EQ(Snapshot(grid), after);
}

TEST_F(ColumnMouse, BorderDragResizesTheColumnAndIsNoStep)
{
    const int y = grid.rowViewportPosition(2) + 5;
    const int border = grid.columnViewportPosition(1) + grid.columnWidth(1) - 1;

    Drag(grid.viewport(), QPoint(border, y), QPoint(border + 40, y));

    EXPECT_EQ(grid.ColWidths(1), 70 + 40);
    EXPECT_EQ(grid.ColWidths(0), 60);
    EXPECT_EQ(grid.ColWidths(2), 80);
    EXPECT_EQ(grid.History().Count(), 0);
    EXPECT_TRUE(grid.History().IsClean());
    EXPECT_EQ(grid.Table().Cells(1, 2), "r2c1");
}

} // namespace
} // namespace quillon::view
