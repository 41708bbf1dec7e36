// The grid scrolls by rows: Qt's view holds only the rows in sight, and every way of moving
// (keys, the scroll bar, the wheel, a click, a row number) lands on the right row of all the
// shown rows, at any row count and any font size.

#include <fstream>
#include <string>

#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>

#include "ViewTestSupport.h"
#include "grid/files/GridFile.h"
#include "grid/files/TableOnDisk.h"

namespace quillon::view {
namespace {

using namespace testing_support;

// A shown grid of `rows` rows and 3 columns, the first column telling its row.
class RowScrolling : public ShownGrid {
protected:
    static constexpr int Rows = 100'000;
    void SetUp() override
    {
        ShownGrid::SetUp();
        grid::TGridTable& table = grid.Table();
        table.SetColCount(3);
        table.SetRowCount(Rows);
        for (const int row : {0, 1, 2, 49'999, 50'000, 50'003, Rows - 1})
            table.SetCells(0, row, "row " + std::to_string(row));
        grid.History().Clear();
        QApplication::processEvents();
    }
    // The table row shown at the top of the cells, as Qt's view paints it.
    [[nodiscard]] int RowPaintedAtTop() const
    {
        return grid.Filter().TableRowOf(grid.Window().ShownRowOf(grid.rowAt(1)));
    }
    void Wheel(int notches)
    {
        const QPoint at = grid.viewport()->rect().center();
        QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), {}, {0, -120 * notches}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &wheel);
    }
    void ExpectCurrentInSight()
    {
        const QRect cell = grid.CellRect(grid.CurrentCol(), grid.CurrentRow());
        EXPECT_FALSE(cell.isEmpty());
        EXPECT_TRUE(grid.viewport()->rect().contains(cell)) << cell.top() << ".." << cell.bottom();
    }
    grid::testing_support::ModelChecker windowChecker{const_cast<TRowWindowModel*>(&grid.Window())};
};

TEST_F(RowScrolling, KeysMoveAmongAllRowsAndTheViewFollows)
{
    const int page = grid.WholeRowsInSight();
    ASSERT_GT(page, 5);
    EXPECT_LE(grid.model()->rowCount(), page + 1); // Qt's view holds the rows in sight only

    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.CurrentRow(), Rows - 1);
    EXPECT_EQ(grid.CurrentCol(), 2);
    EXPECT_EQ(grid.TopRow(), Rows - page);
    EXPECT_EQ(grid.verticalScrollBar()->value(), Rows - page);
    ExpectCurrentInSight();

    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.CurrentRow(), 0);
    EXPECT_EQ(grid.TopRow(), 0);

    // A page key moves the cell and the page alike.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(grid.CurrentRow(), page);
    EXPECT_EQ(grid.TopRow(), page);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(grid.CurrentRow(), 0);

    // Down past the last whole row scrolls by one row.
    GoTo(0, page - 1);
    ASSERT_EQ(grid.TopRow(), 0);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.CurrentRow(), page);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(RowPaintedAtTop(), 1);
    ExpectCurrentInSight();

    // Shift+Down extends from the anchor even once the anchor is out of sight.
    GoTo(1, 10);
    for (int i = 0; i < 3 * page; ++i)
        Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid.Selection(), (grid::TCellRange{1, 10, 1, 10 + 3 * page}));
    EXPECT_GT(grid.TopRow(), 10);
}

TEST_F(RowScrolling, ScrollBarWheelAndClicksLandOnTheirRows)
{
    QScrollBar* bar = grid.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), Rows - grid.WholeRowsInSight());
    // A drag of the slider.
    bar->setSliderDown(true);
    bar->setSliderPosition(50'000);
    bar->setSliderDown(false);
    EXPECT_EQ(grid.TopRow(), 50'000);
    EXPECT_EQ(RowPaintedAtTop(), 50'000);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toInt(), 50'001);
    EXPECT_EQ(grid.model()->index(0, 0).data().toString(), QStringLiteral("row 50000"));

    Wheel(1);
    EXPECT_EQ(grid.TopRow(), 50'000 + QApplication::wheelScrollLines());

    const QRect cell = grid.CellRect(1, 50'005);
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.CurrentRow(), 50'005);
    EXPECT_EQ(grid.CurrentCol(), 1);

    // Shift+click far away selects from the clicked cell, over rows no longer in sight.
    grid.scrollToTop();
    EXPECT_EQ(grid.TopRow(), 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, grid.CellRect(2, 2).center());
    EXPECT_EQ(grid.Selection(), (grid::TCellRange{1, 2, 2, 50'005}));

    // A row number selects its row.
    grid.SetRowNumbers(true);
    bar->setValue(49'999);
    QApplication::processEvents();
    QHeaderView* numbers = grid.verticalHeader();
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {}, QPoint(5, numbers->sectionViewportPosition(1) + 5));
    EXPECT_EQ(grid.Selection(), (grid::TCellRange{0, 50'000, 2, 50'000}));
}

// A selection far larger than the rows in sight stays whole while the view scrolls over it,
// and the part in sight is painted as selected.
TEST_F(RowScrolling, AColumnSelectionStaysWholeWhileScrolling)
{
    GoTo(1, 5);
    Key(Qt::Key_Space, Qt::ControlModifier);
    grid.SetTopRow(70'000);
    EXPECT_EQ(grid.Selection(), (grid::TCellRange{1, 0, 1, Rows - 1}));
    EXPECT_TRUE(grid.selectionModel()->isSelected(grid.model()->index(3, 1)));
    EXPECT_FALSE(grid.selectionModel()->isSelected(grid.model()->index(3, 0)));
    EXPECT_FALSE(grid.currentIndex().isValid()); // row 5 is out of sight
    EXPECT_EQ(grid.CurrentRow(), 5);
}

// A drag below the cells scrolls on and selects from where it began.
TEST_F(RowScrolling, ADragPastTheBottomScrollsAndSelects)
{
    QWidget* cells = grid.viewport();
    QTest::mousePress(cells, Qt::LeftButton, {}, grid.CellRect(1, 2).center());
    QTest::mouseMove(cells, QPoint(grid.CellRect(1, 2).center().x(), cells->height() + 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.TopRow() >= 5; }));
    QTest::mouseRelease(cells, Qt::LeftButton, {}, QPoint(grid.CellRect(1, 2).center().x(), cells->height() + 10));
    const int top = grid.TopRow();
    QApplication::processEvents();
    EXPECT_EQ(grid.TopRow(), top); // the scrolling ends with the drag
    const grid::TCellRange selection = grid.Selection();
    EXPECT_EQ(selection.Top, 2);
    EXPECT_EQ(selection.Bottom, grid.CurrentRow());
    EXPECT_GE(selection.Bottom, grid.WholeRowsInSight() + 4);
    EXPECT_EQ(selection.Left, 1);
    EXPECT_EQ(selection.Right, 1);
}

// Typing edits the current cell where it is, also when it was scrolled out of sight.
TEST_F(RowScrolling, TypingBringsTheCurrentCellBack)
{
    GoTo(0, 50'000);
    grid.SetTopRow(10);
    Type("x");
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_FALSE(grid.CellRect(0, 50'000).isEmpty());
    Key(Qt::Key_Return);
    EXPECT_EQ(grid.Table().Cells(0, 50'000), "x");
    EXPECT_EQ(grid.CurrentRow(), 50'001);
}

// An open editor moves with its cell while the cell stays in sight, and its typing is stored
// when the view scrolls the cell away.
TEST_F(RowScrolling, AnEditorScrolledAwayIsStoredFirst)
{
    GoTo(0, 3);
    Key(Qt::Key_F2);
    Type("!");
    grid.SetTopRow(1);
    ASSERT_TRUE(grid.IsEditing());
    QApplication::processEvents();
    EXPECT_TRUE(grid.CellRect(0, 3).contains(QApplication::focusWidget()->geometry().center()));
    grid.SetTopRow(1'000);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.Table().Cells(0, 3), "r3c0!");
    EXPECT_EQ(grid.History().Count(), 1);
}

// Rows alternate their colours by their place in the table, also with an odd row at the top.
TEST_F(RowScrolling, RowColoursAlternateByTheRowNotByItsPlaceOnScreen)
{
    grid.SetAlternateColor(grid::TColor{0x00FF00}); // green in the blue-green-red byte order
    grid.SetColor(grid::clWhite);
    grid.SetTopRow(1);
    QApplication::processEvents();
    const QImage picture = grid.viewport()->grab().toImage();
    const auto colourOf = [&](int row) { return picture.pixelColor(grid.CellRect(2, row).center()); };
    EXPECT_EQ(colourOf(1), QColor(0, 255, 0));
    EXPECT_EQ(colourOf(2), QColor(Qt::white));
    EXPECT_EQ(colourOf(3), QColor(0, 255, 0));
}

// More rows than Qt's header can place in pixels (150,000,000 rows of a 24-point font pass
// 2^31 pixels): a table on disk of one-character rows. No model tester: it would look at
// every row found.
class HugeRowCount : public ::testing::Test {
protected:
    static constexpr int Rows = 150'000'000;
    void SetUp() override
    {
        grid.resize(600, 400);
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        {
            std::ofstream out(m_path, std::ios::binary);
            const std::string block(std::size_t{1} << 20, '\n');
            std::string rows = block;
            for (std::size_t at = 0; at < rows.size(); at += 2)
                rows[at] = 'a';
            for (long long written = 0; written < 2LL * Rows; written += static_cast<long long>(rows.size()))
                out.write(rows.data(), static_cast<std::streamsize>(std::min<long long>(rows.size(), 2LL * Rows - written)));
        }
        const grid::TLeaveOnDisk always(0);
        (void)grid::OpenGridFile(grid.Table(), m_path, ',', std::nullopt);
        ASSERT_TRUE(grid.Table().Rows().OnFile());
        ASSERT_EQ(grid.Table().RowCount(), Rows);
        QFont large = grid.CellFont();
        large.setPointSize(24);
        grid.SetCellFont(large);
        QApplication::processEvents();
        ASSERT_GT(static_cast<long long>(grid.rowHeight(0)) * Rows, 2'147'483'647LL);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&grid, key, modifiers); }
    grid::testing_support::TempFolder m_folder;
    std::string m_path = m_folder.File("rows.csv");
    TStringGrid grid;
};

TEST_F(HugeRowCount, EveryWayOfMovingLandsOnItsRow)
{
    const int page = grid.WholeRowsInSight();
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.CurrentRow(), Rows - 1);
    EXPECT_EQ(grid.TopRow(), Rows - page);
    const QRect last = grid.CellRect(0, Rows - 1);
    EXPECT_TRUE(grid.viewport()->rect().contains(last));
    grid.SetRowNumbers(true);
    EXPECT_EQ(grid.model()->headerData(page - 1, Qt::Vertical).toInt(), Rows);
    EXPECT_EQ(grid.model()->index(page - 1, 0).data().toString(), QStringLiteral("a"));

    Key(Qt::Key_PageUp);
    EXPECT_EQ(grid.CurrentRow(), Rows - 1 - page);
    EXPECT_EQ(grid.TopRow(), Rows - 2 * page);

    QScrollBar* bar = grid.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), Rows - page);
    bar->setSliderDown(true);
    bar->setSliderPosition(120'000'000);
    bar->setSliderDown(false);
    EXPECT_EQ(grid.TopRow(), 120'000'000);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toInt(), 120'000'001);

    const QPoint at = grid.viewport()->rect().center();
    QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_EQ(grid.TopRow(), 120'000'000 + QApplication::wheelScrollLines());

    const int top = grid.TopRow();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(0, top + 2).center());
    EXPECT_EQ(grid.CurrentRow(), top + 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid.CurrentRow(), top + 3);
}

} // namespace
} // namespace quillon::view
