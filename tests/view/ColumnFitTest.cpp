// Fitting a column to its texts with a double click on its right border, in the header or
// among the cells; and the tip that shows a cell's text when its column cuts it off.

#include <string>

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include "ViewTestSupport.h"

namespace quillon::view {
namespace {

using namespace testing_support;

// A fitted column shows its widest text whole with little room to spare: the text's width in
// the grid's font, and no more than the margins and the grid line beside it.
constexpr int MostSpare = 16;

class ColumnFit : public ShownGrid {
protected:
    [[nodiscard]] int TextWidth(const QString& text) const { return QFontMetrics(grid.font()).horizontalAdvance(text); }

    // The events of a double click as the window system sends them.
    static void DoubleClick(QWidget* widget, QPoint at)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }

    // Double-clicks the right border of the column's header section.
    void DoubleClickHeaderBorder(int col)
    {
        QHeaderView* header = grid.horizontalHeader();
        const QPoint border(header->sectionViewportPosition(col) + header->sectionSize(col) - 1, header->height() / 2);
        DoubleClick(header->viewport(), border);
    }
    // Double-clicks the column's right border among the cells, beside the table's row.
    void DoubleClickCellBorder(int col, int row)
    {
        const QPoint border(grid.columnViewportPosition(col) + grid.columnWidth(col) - 1, grid.CellRect(col, row).center().y());
        DoubleClick(grid.viewport(), border);
    }
};

TEST_F(ColumnFit, ALongTextWidensItsColumnAndShortTextsNarrowTheirs)
{
    const QString text = QStringLiteral("a text far wider than the column it sits in");
    grid.Table().SetCells(1, 3, text.toStdString());
    ASSERT_GT(TextWidth(text), grid.ColWidths(1));
    const int steps = grid.History().Count();

    DoubleClickCellBorder(1, 3);
    EXPECT_GT(grid.ColWidths(1), TextWidth(text));
    EXPECT_LE(grid.ColWidths(1), TextWidth(text) + MostSpare);

    DoubleClickCellBorder(2, 0); // "r0c2" to "r5c2": narrower than 80
    EXPECT_LT(grid.ColWidths(2), 80);
    EXPECT_GT(grid.ColWidths(2), TextWidth(QStringLiteral("r5c2")));
    EXPECT_EQ(grid.ColWidths(0), 60);
    EXPECT_EQ(grid.ColWidths(3), 90);
    // A matter of looks: no step, and the table is as it was.
    EXPECT_EQ(grid.History().Count(), steps);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.Table().Cells(1, 3), text.toStdString());
}

TEST_F(ColumnFit, TheHeaderBorderFitsTheHeaderTextToo)
{
    const QString caption = QStringLiteral("a long caption over short cells");
    grid.Table().SetCells(2, 0, caption.toStdString());
    grid.Table().SetFixedRows(1);

    DoubleClickHeaderBorder(2);

    EXPECT_GT(grid.ColWidths(2), TextWidth(caption));
    EXPECT_LE(grid.ColWidths(2), TextWidth(caption) + 2 * MostSpare);
}

// The width a text takes when the cell paints it: laid out in fractions of a pixel.
qreal PaintedWidth(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.naturalTextWidth();
}

TEST_F(ColumnFit, TheFittedTextIsPaintedWholeInAnyFontSize)
{
    // Sizes whose letters are fractions of a pixel wide: a width rounded down cut the text
    // off by a pixel, with an ellipsis.
    const QStringList texts {QStringLiteral("Raphaël, 2nd floor"), QStringLiteral("iiiiiiilllllll1111"),
                             QStringLiteral("WWWMMM@@@")};
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    for (const qreal points : {8.0, 9.0, 10.0, 10.5, 11.0, 13.0}) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(points);
        grid.SetCellFont(font);
        for (const QString& text : texts) {
            grid.Table().SetCells(1, 2, text.toStdString());
            grid.FitColumn(1);
            const int room = grid.ColWidths(1) - 1 - 2 * margin; // the grid line and the margins
            EXPECT_GE(room, PaintedWidth(text, grid.font())) << points << " pt: " << text.toStdString();
            EXPECT_LE(grid.ColWidths(1), TextWidth(text) + MostSpare);
        }
    }
}

TEST_F(ColumnFit, NoWiderThanTheCellsArea)
{
    grid.Table().SetCells(0, 2, std::string(5000, 'w'));
    DoubleClickCellBorder(0, 2);
    EXPECT_EQ(grid.ColWidths(0), grid.viewport()->width());
}

TEST_F(ColumnFit, ADoubleClickInsideACellStillEditsIt)
{
    const QPoint inside(grid.columnViewportPosition(1) + 20, grid.rowViewportPosition(2) + 5);
    DoubleClick(grid.viewport(), inside);
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.ColWidths(1), 70);
}

// A million rows: the rows on screen and the first FitMeasuredRows are measured, the rest not.
TEST_F(ColumnFit, AMillionRowsAreMeasuredOnScreenAndAtTheStartOnly)
{
    grid::TGridTable& table = grid.Table();
    table.SetColCount(2);
    table.SetRowCount(1'000'000);
    const QString farDown = QStringLiteral("a text far down that is far wider than the column");
    const QString atStart = QStringLiteral("near the start");
    table.SetCells(0, TStringGrid::FitMeasuredRows - 1, atStart.toStdString());
    table.SetCells(0, TStringGrid::FitMeasuredRows, farDown.toStdString());
    table.SetCells(0, 600'000, farDown.toStdString());
    grid.scrollToTop();

    DoubleClickCellBorder(0, 0);
    EXPECT_GT(grid.ColWidths(0), TextWidth(atStart));
    EXPECT_LE(grid.ColWidths(0), TextWidth(atStart) + MostSpare);

    grid.SetCurrentRow(600'000);
    ASSERT_FALSE(grid.CellRect(0, 600'000).isEmpty());
    DoubleClickCellBorder(0, 600'000);
    EXPECT_GT(grid.ColWidths(0), TextWidth(farDown));
    EXPECT_LE(grid.ColWidths(0), TextWidth(farDown) + MostSpare);
}

// The tip over a cell, read back as plain text; empty when none shows.
class CellTip : public ShownGrid {
protected:
    QString TipOver(int col, int row)
    {
        QToolTip::hideText();
        // Qt lets a hidden tip fade out before it is gone.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QRect cell = grid.CellRect(col, row);
        QHelpEvent event(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid.viewport(), &event);
        if (!QToolTip::isVisible())
            return {};
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        return shown.toPlainText();
    }
};

struct TTipCase {
    const char* Name;
    std::string Text;
    int Width;
    std::string Tip; // empty: no tip
};

class CellTipCase : public CellTip, public ::testing::WithParamInterface<TTipCase> {};

TEST_P(CellTipCase, ShowsOnlyATextTheColumnCutsOff)
{
    grid.Table().SetCells(1, 2, GetParam().Text);
    grid.SetColWidths(1, GetParam().Width);
    EXPECT_EQ(TipOver(1, 2).toStdString(), GetParam().Tip);
}

const std::string LongText = [] {
    std::string text;
    for (int i = 0; text.size() < 3000; ++i)
        text.append("word").append(std::to_string(i)).append(" ");
    return text;
}();

const TTipCase TipCases[] = {
    {"fits", "short", 200, ""},
    {"empty_cell", "", 10, ""},
    {"cut_off", "a text that a narrow column cuts off", 40, "a text that a narrow column cuts off"},
    {"markup_stays_text", "<b>not bold</b> & <i>not italic</i>", 30, "<b>not bold</b> & <i>not italic</i>"},
    {"first_thousand_characters", LongText, 300, LongText.substr(0, 1000) + "\xE2\x80\xA6"},
};

INSTANTIATE_TEST_SUITE_P(Cells, CellTipCase, ::testing::ValuesIn(TipCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CellTip, FittingTheColumnTakesTheTipAway)
{
    const std::string text = "a text that a narrow column cuts off";
    grid.Table().SetCells(3, 1, text);
    ASSERT_EQ(TipOver(3, 1).toStdString(), text);
    grid.FitColumn(3);
    EXPECT_EQ(TipOver(3, 1), QString());
}

} // namespace
} // namespace quillon::view
