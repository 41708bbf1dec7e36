// Search > Filter in the window: the bar and its count, the commands that work on the shown
// rows (editing, Delete, Find, Replace all, Copy selection, Remove), the ones switched off,
// Save writing every row, and Escape or a new file showing all rows again.

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "UiTestSupport.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;

const std::string Orders = "id,city,status\r\n1,Köln,paid\r\n2,Berlin,open\r\n3,KÖLN,open\r\n4,Bonn,paid\r\n5,köln,open\r\n";

class FilterCommands : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        m_path = MakeFile("orders.csv", Orders);
        Load(m_path);
        Trigger("MenuItemToggleLabel");
        ASSERT_EQ(Table().FixedRows(), 1);
        Trigger("MenuItemFilter");
    }
    void Filter(const char* text, int column = -1, bool regularExpression = false)
    {
        m_form.FilterBar1().SetColumn(column);
        m_form.FilterBar1().SetRegularExpression(regularExpression);
        m_form.FilterBar1().SetText(QString::fromUtf8(text));
        emit m_form.FilterBar1().Changed();
    }
    void ShowWindow()
    {
        m_form.show();
        QApplication::setActiveWindow(&m_form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
        m_form.StringGrid1().setFocus();
    }
    [[nodiscard]] std::vector<std::string> ShownIds()
    {
        std::vector<std::string> ids;
        const view::TRowFilterModel& shown = m_form.StringGrid1().Filter();
        for (int row = 0; row < shown.rowCount(); ++row)
            ids.push_back(shown.data(shown.index(row, 0), Qt::DisplayRole).toString().toStdString());
        return ids;
    }

    QString m_path;
};

TEST_F(FilterCommands, ShowsMatchingRowsAndTheirCount)
{
    EXPECT_TRUE(m_form.FilterBar1().isVisibleTo(&m_form));
    Filter("köln", 1);
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"1", "3", "5"}));
    EXPECT_EQ(m_form.FilterBar1().CountText(), "3 of 5 rows");
    for (const char* item : {"MenuItemAddRow", "MenuItemDuplicateRow", "MenuItemMoveUpRow", "MenuItemSwapRows",
                             "MenuItemSortColumn", "MenuItemPasteCells"})
        EXPECT_FALSE(m_form.Action(QString::fromLatin1(item))->isEnabled()) << item;
    for (const char* item : {"MenuItemRemoveRows", "MenuItemAddCol", "MenuItemSearch", "MenuItemCopySelection"})
        EXPECT_TRUE(m_form.Action(QString::fromLatin1(item))->isEnabled()) << item;

    // Clearing the text shows every row and gives the commands back.
    Filter("");
    EXPECT_EQ(ShownIds().size(), 5U);
    EXPECT_TRUE(m_form.Action(QStringLiteral("MenuItemSortColumn"))->isEnabled());
}

// A regular expression, case ignored; one that is none yet (typed half way) is named in the
// bar and the rows shown stay. The rows are filtered under a progress with Cancel.
TEST_F(FilterCommands, FiltersByARegularExpression)
{
    Filter("^k.ln$|^bonn$", 1, true);
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"1", "3", "4", "5"}));
    EXPECT_EQ(m_form.FilterBar1().CountText(), "4 of 5 rows");
    ASSERT_FALSE(m_dialogs.Progresses().empty());
    EXPECT_EQ(m_dialogs.Progresses().back().Label, "Filtering");

    Filter("^(open", 1, true);
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"1", "3", "4", "5"}));
    EXPECT_EQ(m_form.FilterBar1().CountText(),
              "The regular expression is not valid: missing closing parenthesis at character 7.");
    EXPECT_THAT(Log(m_dialogs), ::testing::IsEmpty());

    Filter("^(open)$", 2, true);
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"2", "3", "5"}));
    // The same text as plain text finds nothing.
    Filter("^(open)$", 2, false);
    EXPECT_EQ(ShownIds().size(), 0U);
}

// An expression that backtracks too much gives up on cells; the status bar says how many, and
// the rows that pass by another cell are shown.
TEST_F(FilterCommands, SaysHowManyCellsAnExpressionGaveUpOn)
{
    const std::string backtracking = std::string(40, 'a') + "b";
    Table().SetCells(1, 2, backtracking);
    Table().SetCells(1, 4, backtracking);
    Table().SetCells(2, 4, "aa");
    Filter("(a+)+$", -1, true);
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"4"}));
    EXPECT_EQ(m_form.FilterBar1().CountText(), "1 of 5 rows");
    EXPECT_EQ(m_form.StatusBar1().currentMessage(),
              "2 cells could not be searched to the end (the expression backtracks too much).");
    m_form.StatusBar1().clearMessage();
    Filter("(a+)+$", 2, true);
    EXPECT_EQ(m_form.FilterBar1().CountText(), "1 of 5 rows");
    EXPECT_EQ(m_form.StatusBar1().currentMessage(), "");
}

// The column list names the columns by the header row's texts, and follows it while shown.
TEST_F(FilterCommands, TheColumnListFollowsTheHeaderRow)
{
    auto* columns = m_form.FilterBar1().findChild<QComboBox*>(QStringLiteral("FilterColumn"));
    ASSERT_NE(columns, nullptr);
    const auto names = [columns] {
        QStringList list;
        for (int i = 0; i < columns->count(); ++i)
            list << columns->itemText(i);
        return list;
    };
    EXPECT_EQ(names(), (QStringList{"All columns", "id", "city", "status"}));
    Table().SetCells(1, 0, "town");
    EXPECT_EQ(names(), (QStringList{"All columns", "id", "town", "status"}));
    Trigger("MenuItemToggleLabel");
    EXPECT_EQ(names(), (QStringList{"All columns", "Column 1", "Column 2", "Column 3"}));
}

TEST_F(FilterCommands, ACancelledFilterKeepsTheRowsShown)
{
    Filter("paid");
    ASSERT_EQ(ShownIds(), (std::vector<std::string>{"1", "4"}));
    m_dialogs.PlanProgress(1);
    Filter("open");
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(m_form.FilterBar1().CountText(), "2 of 5 rows");
}

// A sort filters the rows again under the same progress; cancelled, the filter goes off, every
// row is shown and the bar says so until the next filter.
TEST_F(FilterCommands, ACancelledRefilterTurnsTheFilterOffAndSaysSo)
{
    Filter("paid");
    ASSERT_EQ(ShownIds(), (std::vector<std::string>{"1", "4"}));
    m_dialogs.ClearProgresses();
    m_dialogs.PlanProgress(1);
    Table().PermuteRows(1, {4, 3, 2, 1, 0});
    ASSERT_EQ(m_dialogs.Progresses().size(), 1U);
    EXPECT_EQ(m_dialogs.Progresses()[0].Label, "Filtering");
    EXPECT_TRUE(m_dialogs.Progresses()[0].Cancelled);
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(m_form.FilterBar1().CountText(), "Filter off: all rows shown");
    Filter("open");
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"5", "3", "2"}));
    EXPECT_EQ(m_form.FilterBar1().CountText(), "3 of 5 rows");
}

// Remove duplicate rows under a filter compares the rows shown only.
TEST_F(FilterCommands, RemoveDuplicateRowsTakesOnlyShownRows)
{
    Table().SetRectTexts({1, 1, 2, 5}, {"X", "p", "X", "p", "X", "p", "Y", "p", "X", "p"});
    Table().SetRectTexts({0, 1, 0, 5}, {"", "", "", "", ""});
    Filter("x", 1);
    ASSERT_EQ(ShownIds(), (std::vector<std::string>{"", "", "", ""}));
    Trigger("MenuItemRemoveDuplicateRows");
    EXPECT_EQ(m_form.StatusBar1().currentMessage(), "3 duplicate rows removed.");
    // Rows 1, 2, 3 and 5 were shown and alike; row 4 (Y) was hidden and stays.
    EXPECT_EQ(Cells(), (TCells{{"id", "city", "status"}, {"", "X", "p"}, {"", "Y", "p"}}));
}

TEST_F(FilterCommands, AHeaderThatIsNoLabelStaysOnShowAboveTheRowsThatPass)
{
    Trigger("MenuItemToggleLabel");
    ASSERT_EQ(Table().FixedRows(), 0);
    Filter("paid");
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"id", "1", "4"}));
    EXPECT_EQ(m_form.FilterBar1().CountText(), "2 of 5 rows");
    EXPECT_EQ(m_form.StringGrid1().CurrentRow(), 1); // the first row that passed
}

TEST_F(FilterCommands, EscapeShowsAllRowsAndANewFileStartsUnfiltered)
{
    Filter("open");
    ASSERT_EQ(ShownIds(), (std::vector<std::string>{"2", "3", "5"}));
    auto* field = m_form.FilterBar1().findChild<QLineEdit*>(QStringLiteral("FilterText"));
    ASSERT_NE(field, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &escape);
    EXPECT_EQ(ShownIds().size(), 5U);
    EXPECT_FALSE(m_form.FilterBar1().isVisibleTo(&m_form));

    Trigger("MenuItemFilter");
    Filter("open");
    Load(m_path);
    EXPECT_FALSE(m_form.StringGrid1().Filter().IsFiltered());
    EXPECT_EQ(m_form.FilterBar1().Text(), "");
}

TEST_F(FilterCommands, FindReplaceAndCopyWorkOnTheShownRows)
{
    Filter("köln", 1);
    m_form.StringGrid1().SetSelection({0, 1, 0, 1});
    m_form.MenuItemSearchClick();
    m_dialogs.PressFind(QStringLiteral("open"), false);
    EXPECT_EQ(m_form.StringGrid1().CurrentRow(), 3); // not row 2 (Berlin), which is hidden

    m_form.MenuItemReplaceClick();
    m_dialogs.ClearRecords();
    m_dialogs.PressReplace(TReplaceAction::ReplaceAll, {QStringLiteral("open"), QStringLiteral("closed"), false, false});
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("2 replacements made.", "Replace")));
    EXPECT_EQ(Table().Cells(2, 2), "open"); // hidden, untouched

    m_form.StringGrid1().SetSelection({0, 1, 2, 5});
    Trigger("MenuItemCopySelection");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\tKöln\tpaid\n3\tKÖLN\tclosed\n5\tköln\tclosed\n");
}

TEST_F(FilterCommands, RemoveTakesOnlyTheSelectedShownRowsAndSaveWritesTheRest)
{
    Filter("köln", 1);
    m_form.StringGrid1().SetSelection({0, 1, 0, 3}); // shown rows 1 and 3, hidden row 2 between
    m_dialogs.PlanAnswer(TAnswer::Yes);
    Trigger("MenuItemRemoveRows");
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"5"}));
    m_form.MenuItemSaveClick();
    EXPECT_EQ(ReadBytes(m_path), "id,city,status\r\n2,Berlin,open\r\n4,Bonn,paid\r\n5,köln,open\r\n");
    m_form.MenuItemUndoClick();
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"1", "3", "5"}));
}

TEST_F(FilterCommands, TheCountFollowsRowsRemovedAndPutBack)
{
    Filter("köln", 1);
    ASSERT_EQ(m_form.FilterBar1().CountText(), "3 of 5 rows");
    m_form.StringGrid1().SetSelection({0, 1, 0, 2}); // shown row 1, hidden row 2
    m_dialogs.PlanAnswer(TAnswer::Yes);
    Trigger("MenuItemRemoveRows");
    EXPECT_EQ(m_form.FilterBar1().CountText(), "2 of 4 rows");
    m_form.MenuItemUndoClick();
    EXPECT_EQ(m_form.FilterBar1().CountText(), "3 of 5 rows");
}

TEST_F(FilterCommands, DeleteClearsOnlyTheShownRowsOfTheSelection)
{
    Filter("köln", 1);
    ShowWindow();
    m_form.StringGrid1().SetCurrentRow(1);
    m_form.StringGrid1().SetSelection({1, 1, 2, 5}); // shown rows 1, 3 and 5; hidden 2 and 4 between
    QTest::keyClick(&m_form.StringGrid1(), Qt::Key_Delete);
    EXPECT_EQ(Cells(), (TCells{{"id", "city", "status"},
                               {"1", "", ""},
                               {"2", "Berlin", "open"},
                               {"3", "", ""},
                               {"4", "Bonn", "paid"},
                               {"5", "", ""}}));
    EXPECT_EQ(History().Count(), 1);
    EXPECT_EQ(History().UndoText(), "Clear cells");
    m_form.MenuItemUndoClick();
    EXPECT_EQ(ReadBytes(m_path), Orders);
    m_form.MenuItemSaveClick();
    EXPECT_EQ(ReadBytes(m_path), Orders);
}

TEST_F(FilterCommands, AnEditOpenWhenACommandRunsLandsInTheShownRowItWasOpenedOn)
{
    Filter("köln", 1);
    ShowWindow();
    view::TStringGrid& grid = m_form.StringGrid1();
    grid.SetCurrentRow(3); // the second row shown
    grid.SetCurrentCol(2);
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* editor = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("!"));

    // The filter changes under the open editor: the typing is stored first, in row 3.
    Filter("paid", 2);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(Table().Cells(2, 3), "open!");
    EXPECT_EQ(Table().Cells(2, 2), "open");
    EXPECT_EQ(ShownIds(), (std::vector<std::string>{"1", "4"}));
}

} // namespace
} // namespace quillon::ui
