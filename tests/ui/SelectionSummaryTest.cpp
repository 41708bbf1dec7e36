// The selection's summary in the status bar: the count of the selected cells and their
// numbers' sum, average, least and greatest, for the shown rows only; counted at once or
// between the window's events, saying "Counting..." meanwhile, and started again when the
// selection or the table changes. Also the figures' texts.

#include <limits>

#include "CellPassTestSupport.h"
#include "UiTestSupport.h"
#include "grid/files/TableOnDisk.h"
#include "grid/search/RowFilter.h"
#include "ui/FigureText.h"
#include "ui/SummaryLabel.h"

namespace quillon::ui {
namespace {

using namespace testing_support;

const std::string Prices = "item,price,note\r\npear,3,x\r\nfig,1.2,\r\nplum,2,x\r\nkiwi,,y\r\nlime,9,x\r\n";

class SelectionSummary : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Load(MakeFile("prices.csv", Prices));
        Trigger("MenuItemToggleLabel");
        ASSERT_EQ(Table().FixedRows(), 1);
    }
    QString Summary()
    {
        Settle(m_form.SelectionSummary());
        return Panel(TStatusPanels::SelectionPanel);
    }
    void Select(int left, int top, int right, int bottom) { m_form.StringGrid1().SetSelection({left, top, right, bottom}); }
};

struct TSummaryCase {
    const char* Name;
    grid::TCellRange Range;
    const char* Text;
};

class SelectionSummaryOf : public SelectionSummary, public ::testing::WithParamInterface<TSummaryCase> {};

TEST_P(SelectionSummaryOf, ShowsTheCountAndTheNumbersFigures)
{
    const grid::TCellRange range = GetParam().Range;
    Select(range.Left, range.Top, range.Right, range.Bottom);
    EXPECT_EQ(Summary(), QString::fromUtf8(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(
    Summary, SelectionSummaryOf,
    ::testing::Values(TSummaryCase{"NumbersAndAnEmptyCell", {1, 1, 1, 5}, "Count: 5  Sum: 15.2  Average: 3.8  Min: 1.2  Max: 9"},
                      TSummaryCase{"TextOnly", {2, 1, 2, 5}, "Count: 5"},
                      TSummaryCase{"ARectangle", {0, 1, 2, 2}, "Count: 6  Sum: 4.2  Average: 2.1  Min: 1.2  Max: 3"},
                      TSummaryCase{"OneCellSaysNothing", {1, 1, 1, 1}, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SelectionSummary, PanelIsHiddenWhileItSaysNothing)
{
    m_form.show();
    Select(1, 1, 1, 1);
    EXPECT_EQ(Summary(), "");
    Select(1, 1, 1, 2);
    const QString summary = Summary();
    EXPECT_EQ(summary, "Count: 2  Sum: 4.2  Average: 2.1  Min: 1.2  Max: 3");
    int shown = 0;
    for (const QLabel* label : m_form.StatusBar1().findChildren<QLabel*>())
        shown += label->isVisible() && label->text() == summary ? 1 : 0;
    EXPECT_EQ(shown, 1);
    Select(1, 1, 1, 1);
    EXPECT_EQ(Summary(), "");
    for (const QLabel* label : m_form.StatusBar1().findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text().startsWith(QStringLiteral("Count"))) << label->text().toStdString();
}

TEST_F(SelectionSummary, CountsOnlyTheShownRowsUnderAFilter)
{
    m_form.StringGrid1().Filter().SetRowFilter(grid::TRowFilter{"x", 2});
    ASSERT_EQ(m_form.StringGrid1().Filter().ShownRowCount(), 3);
    Select(1, 1, 1, 5); // spans the hidden rows 2 and 4
    EXPECT_EQ(Summary(), "Count: 3  Sum: 14  Average: 4.67  Min: 2  Max: 9");
}

TEST_F(SelectionSummary, LargeSelectionSaysCountingUntilItIsCounted)
{
    const TSlicedFrom sliced(2);
    Select(1, 1, 1, 5);
    m_form.SelectionSummary().Refresh();
    EXPECT_TRUE(m_form.SelectionSummary().Counting());
    EXPECT_EQ(Panel(TStatusPanels::SelectionPanel), "Counting...");
    EXPECT_EQ(Summary(), "Count: 5  Sum: 15.2  Average: 3.8  Min: 1.2  Max: 9");
}

TEST_F(SelectionSummary, ChangesDuringTheCountStartItAgain)
{
    const TSlicedFrom sliced(2);
    Select(1, 1, 1, 5);
    m_form.SelectionSummary().Refresh();
    ASSERT_TRUE(m_form.SelectionSummary().Counting());
    Select(1, 1, 1, 3); // another selection: the count under way is dropped at once
    EXPECT_FALSE(m_form.SelectionSummary().Counting());
    EXPECT_EQ(Summary(), "Count: 3  Sum: 6.2  Average: 2.07  Min: 1.2  Max: 3");

    Select(1, 1, 1, 5);
    m_form.SelectionSummary().Refresh();
    ASSERT_TRUE(m_form.SelectionSummary().Counting());
    Table().DeleteLines(grid::TAxis::Rows, 1, 2); // the rows under the count go
    EXPECT_FALSE(m_form.SelectionSummary().Counting());
    Table().SetCells(1, 1, "10");
    m_form.StringGrid1().SetSelection({1, 1, 1, 3});
    EXPECT_EQ(Summary(), "Count: 3  Sum: 19  Average: 9.5  Min: 9  Max: 10");
}

TEST_F(SelectionSummary, CountsATableOnDisk)
{
    std::string text = "n,word\r\n";
    for (int row = 1; row <= 3000; ++row)
        text += std::to_string(row) + ",w\r\n";
    {
        const grid::TLeaveOnDisk always(0);
        Load(MakeFile("big.csv", text));
    }
    ASSERT_TRUE(Table().Rows().OnFile());
    ASSERT_EQ(Table().FixedRows(), 1);
    const TSlicedFrom sliced(100);
    m_form.StringGrid1().SetCurrentCol(0);
    m_form.StringGrid1().SetCurrentRow(1);
    m_form.StringGrid1().SelectCurrentColumn();
    EXPECT_EQ(Summary(), "Count: 3,000  Sum: 4,501,500  Average: 1,500.5  Min: 1  Max: 3,000");
}

struct TFigureCase {
    const char* Name;
    double Value;
    const char* Text;
};

class FigureTexts : public ::testing::TestWithParam<TFigureCase> {};

TEST_P(FigureTexts, ReadAsASpreadsheetShowsThem)
{
    EXPECT_EQ(FigureText(GetParam().Value), QString::fromUtf8(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(
    Summary, FigureTexts,
    ::testing::Values(TFigureCase{"Whole", 9, "9"}, TFigureCase{"OneDecimal", 45.5, "45.5"},
                      TFigureCase{"RoundedToTwo", 3.7916, "3.79"}, TFigureCase{"Negative", -1234.567, "-1,234.57"},
                      TFigureCase{"Zero", 0, "0"}, TFigureCase{"Small", 0.00123456, "0.00123"},
                      TFigureCase{"Tiny", 1.5e-9, "1.50e-09"}, TFigureCase{"Huge", 2.5e20, "2.5e+20"},
                      TFigureCase{"Infinite", std::numeric_limits<double>::infinity(), "infinity"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CountTexts, HaveThousandsMarks)
{
    EXPECT_EQ(CountText(12345678), "12,345,678");
    EXPECT_EQ(CountText(0), "0");
}

} // namespace
} // namespace quillon::ui

namespace quillon::ui {
namespace {

struct TFitCase {
    const char* Name;
    const char* Room; // the text whose width the panel has
    const char* Shown;
};

class SummaryFitting : public ::testing::TestWithParam<TFitCase> {};

TEST_P(SummaryFitting, LeavesOutTheLastItemsWhole)
{
    const QString text = QStringLiteral("Count: 12  Sum: 45.5  Average: 3.79  Min: 1  Max: 9");
    const QFontMetrics metrics(QApplication::font());
    const int width = metrics.horizontalAdvance(QString::fromUtf8(GetParam().Room));
    EXPECT_EQ(TSummaryLabel::FittingText(text, metrics, width), QString::fromUtf8(GetParam().Shown));
}

INSTANTIATE_TEST_SUITE_P(
    Summary, SummaryFitting,
    ::testing::Values(TFitCase{"RoomForAll", "Count: 12  Sum: 45.5  Average: 3.79  Min: 1  Max: 9",
                               "Count: 12  Sum: 45.5  Average: 3.79  Min: 1  Max: 9"},
                      TFitCase{"AllButTheLast", "Count: 12  Sum: 45.5  Average: 3.79  Min: 1  Max:",
                               "Count: 12  Sum: 45.5  Average: 3.79  Min: 1"},
                      TFitCase{"TwoItems", "Count: 12  Sum: 45.5  Avera", "Count: 12  Sum: 45.5"},
                      TFitCase{"TheFirstOnly", "Count: 12  S", "Count: 12"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SelectionSummary, NarrowWindowShowsTheFirstFiguresAndTheTipAll)
{
    m_form.show();
    Table().SetCells(1, 1, "123456789012.25");
    Table().SetCells(1, 3, "-98765.43");
    Select(1, 1, 1, 5);
    const QString summary = Summary();
    ASSERT_EQ(summary, "Count: 5  Sum: 123,456,690,257.02  Average: 30,864,172,564.26  Min: -98,765.43  "
                       "Max: 123,456,789,012.25");
    TSummaryLabel* panel = nullptr;
    for (TSummaryLabel* label : m_form.StatusBar1().findChildren<TSummaryLabel*>())
        panel = label;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->toolTip(), summary);
    m_form.resize(m_form.minimumWidth(), m_form.height());
    QApplication::processEvents();
    ASSERT_GT(panel->fontMetrics().horizontalAdvance(summary), panel->contentsRect().width());
    EXPECT_TRUE(summary.startsWith(panel->ShownText() + QStringLiteral("  "))) << panel->ShownText().toStdString();
    m_form.resize(m_form.minimumWidth() + 900, m_form.height());
    QApplication::processEvents();
    EXPECT_EQ(panel->ShownText(), summary);
}

} // namespace
} // namespace quillon::ui
