// Go to (Ctrl+G): what may be typed, and the cell it makes current, in the middle of the view
// at any row count, under a filter and with a header row.

#include <string>
#include <variant>

#include <QScrollBar>

#include "UiTestSupport.h"
#include "ui/GoToTarget.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// Checks the go-to command at two levels. A table of typed texts goes straight through ReadGoTo,
// which returns either a target cell or the message to show. The window tests then load a
// generated file of a million rows, plan the typed text, trigger the menu action, and look at the
// grid's current cell and the log of dialogs. Typed rows and columns count from one while targets
// and grid cells count from zero, so most expected numbers are one less than what was typed.
struct TReadCase {
    const char* Name;
    const char* Typed;
    std::variant<TGoToTarget, QString> Read;
};

class GoToReading : public ::testing::TestWithParam<TReadCase> {};

TEST_P(GoToReading, TakesARowAndAColumnByNumberOrHeader)
{
    // The third header holds a comma itself, so "12, price, net" must be split after the row
    // number and nowhere else: row 11, column 2.
    const QStringList headers{QStringLiteral("id"), QStringLiteral("City"), QStringLiteral("price, net")};
    // Variants are equal when they hold the same alternative with equal values, so a message where
    // a target is expected fails, and the other way round.
    EXPECT_EQ(ReadGoTo(QString::fromUtf8(GetParam().Typed), 1'500'000, headers), GetParam().Read);
}

const TReadCase ReadCases[] = {
    {"row_alone", "1500", TGoToTarget{1499, std::nullopt}},
    {"spaces_around", "  7  ", TGoToTarget{6, std::nullopt}},
    {"column_by_number", "12, 3", TGoToTarget{11, 2}},
    {"column_after_a_space", "12 2", TGoToTarget{11, 1}},
    {"column_by_header_any_case", "12;city", TGoToTarget{11, 1}},
    {"header_with_a_comma", "12, price, net", TGoToTarget{11, 2}},
    {"last_row", "1500000", TGoToTarget{1'499'999, std::nullopt}},
    {"past_the_last_row", "1500001", QStringLiteral("There is no row 1500001: the rows go from 1 to 1,500,000.")},
    {"row_zero", "0", QStringLiteral("There is no row 0: the rows go from 1 to 1,500,000.")},
    {"beyond_any_int", "99999999999999999999", QStringLiteral("There is no row 99999999999999999999: the rows go from 1 to 1,500,000.")},
    {"no_such_column", "5, town", QStringLiteral("There is no column \"town\".")},
    {"column_number_past_the_last", "5, 4", QStringLiteral("There is no column \"4\".")},
    {"no_row_number", "city", QStringLiteral("Please give a row number, such as 1500 or 1500, city.")},
};

INSTANTIATE_TEST_SUITE_P(Typed, GoToReading, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A loaded table of a million rows: the first column tells the row's number.
class GoToInTheWindow : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        std::string bytes = "n,city,note\r\n";
        // The header line is row 0 and the loop starts at 2, so row index r holds the text r + 1:
        // index 749,999 reads "750000". Even numbers get Bonn and odd ones Koeln, which the filter
        // test relies on.
        for (int row = 2; row <= 1'000'000; ++row)
            bytes += std::to_string(row) + (row % 2 == 0 ? ",Bonn," : ",Koeln,") + "\r\n";
        Load(MakeFile(QStringLiteral("rows.csv"), bytes));
        m_form.resize(800, 600);
        m_form.show();
        // Pending show and resize events are handled here, before a test measures cell rectangles
        // against the viewport.
        QApplication::processEvents();
    }
    void GoTo(const char* typed)
    {
        // The answer is planned before the trigger, since the dialog takes it while the action
        // runs.
        m_dialogs.PlanText(QString::fromLatin1(typed));
        Trigger("MenuItemGoTo");
    }
    view::TStringGrid& Grid() { return m_form.StringGrid1(); }
};

TEST_F(GoToInTheWindow, MakesTheCellCurrentInTheMiddleOfTheView)
{
    GoTo("750000, city");
    EXPECT_EQ(Grid().CurrentRow(), 749'999);
    EXPECT_EQ(Grid().CurrentCol(), 1);
    EXPECT_EQ(Table().Cells(0, Grid().CurrentRow()), "750000");
    const QRect cell = Grid().CellRect(1, 749'999);
    ASSERT_FALSE(cell.isEmpty());
    // Centring may be off by up to one cell height, as rows need not line up with the exact middle
    // of the viewport.
    EXPECT_NEAR(cell.center().y(), Grid().viewport()->height() / 2, cell.height());
    EXPECT_THAT(Log(m_dialogs), ElementsAre(R"(text "Row, and a column (its number or header text) if you like:" caption "Go to" at "1")"));

    // The last row, and the column it was in.
    GoTo("1000000");
    EXPECT_EQ(Grid().CurrentRow(), 999'999);
    EXPECT_EQ(Grid().CurrentCol(), 1);
    EXPECT_TRUE(Grid().viewport()->rect().contains(Grid().CellRect(1, 999'999)));
}

TEST_F(GoToInTheWindow, TellsWhatItCannotReachAndMovesNothing)
{
    // Column 0, row index 10: the next dialog therefore offers "11" as its starting text.
    Grid().GoTo(0, 10);
    m_dialogs.ClearRecords();
    GoTo("2000000");
    Trigger("MenuItemFilter");
    m_form.FilterBar1().SetColumn(1);
    // Koeln leaves the odd numbers in view, so 10 is hidden and 11 is shown. Typed numbers still
    // mean rows of the table, not positions among the filtered ones.
    m_form.FilterBar1().SetText(QStringLiteral("Koeln"));
    emit m_form.FilterBar1().Changed();
    GoTo("10");
    EXPECT_THAT(Log(m_dialogs),
                ElementsAre(R"(text "Row, and a column (its number or header text) if you like:" caption "Go to" at "11")",
                            R"(message "There is no row 2000000: the rows go from 1 to 1,000,000." caption "Go to")",
                            ::testing::StartsWith("text "),
                            R"(message "Row 10 is hidden by the filter." caption "Go to")"));
    GoTo("11");
    EXPECT_EQ(Grid().CurrentRow(), 10);
}

TEST_F(GoToInTheWindow, TheHeaderRowIsRowOne)
{
    Trigger("MenuItemToggleLabel");
    ASSERT_EQ(Table().FixedRows(), 1);
    // With one fixed row the numbering does not shift: 1 is still index 0, the header itself, and
    // 2 is the first row below it.
    GoTo("1, note");
    EXPECT_EQ(Grid().CurrentRow(), 0);
    EXPECT_EQ(Grid().CurrentCol(), 2);
    GoTo("2");
    EXPECT_EQ(Grid().CurrentRow(), 1);
    EXPECT_EQ(Grid().CurrentCol(), 2);
}

} // namespace
} // namespace quillon::ui
