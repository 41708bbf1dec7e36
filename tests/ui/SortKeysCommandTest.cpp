// The Sort dialog's command and Remove duplicate rows in the window: the dialog offers the
// columns by their header texts and starts at the current column or the keys chosen last;
// the keys it gives sort the rows below the header as one undo step. Duplicate rows go as
// one step too, the first of each kind kept, and the status bar tells how many.

#include <QComboBox>

#include "UiTestSupport.h"
#include "ui/SortDialog.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using grid::TSortKind;
using ::testing::ElementsAre;

const std::string Files = "name,size,kind\r\nfile10,1.5,b\r\nfile2,10,a\r\nFile1,-3,b\r\nfile2,2,a\r\nfile10,1.5,b\r\n";

class SortKeysCommand : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Load(MakeFile("files.csv", Files));
        Trigger("MenuItemToggleLabel");
        ASSERT_EQ(Table().FixedRows(), 1);
    }
    [[nodiscard]] std::vector<std::string> Column(int col)
    {
        std::vector<std::string> texts;
        for (int row = 1; row < Table().RowCount(); ++row)
            texts.emplace_back(Table().Cells(col, row));
        return texts;
    }
};

TEST_F(SortKeysCommand, SortsByTheChosenKeysAsOneStep)
{
    m_form.StringGrid1().SetCurrentCol(2);
    m_dialogs.PlanSortKeys(grid::TSortKeys{{2, true, TSortKind::Text}, {1, false, TSortKind::Number}});
    Trigger("MenuItemSortDialog");
    ASSERT_THAT(Log(m_dialogs), ElementsAre("sort dialog"));
    const auto& record = m_dialogs.Records().front();
    EXPECT_EQ(record.Items, (QStringList{"name", "size", "kind"}));
    EXPECT_EQ(record.InitialKeys, (grid::TSortKeys{{2, true, TSortKind::Text}}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"10", "2", "1.5", "1.5", "-3"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"a", "a", "b", "b", "b"}));
    EXPECT_EQ(m_form.Action(QStringLiteral("MenuItemUndo"))->text(), "Undo Sort");

    // The next time the dialog starts at these keys; a natural order of the names.
    m_dialogs.ClearRecords();
    m_dialogs.PlanSortKeys(grid::TSortKeys{{0, true, TSortKind::Natural}});
    Trigger("MenuItemSortDialog");
    EXPECT_EQ(m_dialogs.Records().front().InitialKeys,
              (grid::TSortKeys{{2, true, TSortKind::Text}, {1, false, TSortKind::Number}}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"File1", "file2", "file2", "file10", "file10"}));

    m_form.MenuItemUndoClick();
    m_form.MenuItemUndoClick();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"file10", "file2", "File1", "file2", "file10"}));
}

TEST_F(SortKeysCommand, ACancelledDialogChangesNothing)
{
    const TCells before = Cells();
    m_dialogs.PlanSortKeys(std::nullopt);
    Trigger("MenuItemSortDialog");
    EXPECT_EQ(Cells(), before);
    EXPECT_FALSE(Modified());
    for (const auto& progress : m_dialogs.Progresses())
        EXPECT_NE(progress.Label, "Sorting");
}

TEST_F(SortKeysCommand, WithoutAHeaderRowColumnsAreNumberedAndEveryRowSorts)
{
    Trigger("MenuItemToggleLabel");
    ASSERT_EQ(Table().FixedRows(), 0);
    m_dialogs.PlanSortKeys(grid::TSortKeys{{1, true, TSortKind::Number}});
    Trigger("MenuItemSortDialog");
    EXPECT_EQ(m_dialogs.Records().front().Items, (QStringList{"Column 1", "Column 2", "Column 3"}));
    // "size" holds no number: after the numbers.
    EXPECT_EQ(Table().Cells(1, 0), "-3");
    EXPECT_EQ(Table().Cells(1, 5), "size");
}

TEST_F(SortKeysCommand, RemoveDuplicateRowsKeepsTheFirstOfEachAsOneStep)
{
    Trigger("MenuItemRemoveDuplicateRows");
    EXPECT_EQ(m_form.StatusBar1().currentMessage(), "1 duplicate row removed.");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"file10", "file2", "File1", "file2"}));
    EXPECT_EQ(m_form.Action(QStringLiteral("MenuItemUndo"))->text(), "Undo Remove duplicate rows");

    Trigger("MenuItemRemoveDuplicateRows");
    EXPECT_EQ(m_form.StatusBar1().currentMessage(), "0 duplicate rows removed.");
    m_form.MenuItemUndoClick();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"file10", "file2", "File1", "file2", "file10"}));
    EXPECT_FALSE(Modified());
}

// The dialog itself: the keys its lists show, and a "(none)" that ends them.
TEST(SortDialog, GivesTheKeysItsListsShowUpToTheFirstNone)
{
    TSortDialog dialog({"a", "b", "c"}, {{1, false, TSortKind::Number}, {2, true, TSortKind::Natural}});
    EXPECT_EQ(dialog.Keys(), (grid::TSortKeys{{1, false, TSortKind::Number}, {2, true, TSortKind::Natural}}));
    auto* second = dialog.findChild<QComboBox*>(QStringLiteral("SortColumn2"));
    auto* third = dialog.findChild<QComboBox*>(QStringLiteral("SortColumn3"));
    auto* thirdKind = dialog.findChild<QComboBox*>(QStringLiteral("SortKind3"));
    ASSERT_TRUE(second != nullptr && third != nullptr && thirdKind != nullptr);
    second->setCurrentIndex(0); // "(none)"
    EXPECT_EQ(second->currentText(), "(none)");
    EXPECT_EQ(dialog.Keys(), (grid::TSortKeys{{1, false, TSortKind::Number}}));
    EXPECT_FALSE(third->isEnabled());
    EXPECT_FALSE(thirdKind->isEnabled());
    second->setCurrentIndex(1);
    EXPECT_TRUE(third->isEnabled());
    EXPECT_EQ(dialog.Keys().size(), 2U);
    third->setCurrentIndex(1);
    EXPECT_EQ(dialog.Keys().size(), 3U);
}

} // namespace
} // namespace quillon::ui
