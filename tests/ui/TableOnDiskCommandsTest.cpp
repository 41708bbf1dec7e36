// A file left on disk in the window: nothing tells it from a loaded one but the status bar,
// and the commands a user reaches for on a big file (edit, sort, find, save, undo) work on it.

#include "UiTestSupport.h"
#include "grid/TableOnDisk.h"

namespace quillon::ui {
namespace {

using namespace testing_support;

class TableOnDiskCommands : public FormTest {
protected:
    QString EncodingPanel() { return Panel(TStatusPanels::EncodingPanel); }
    const grid::TLeaveOnDisk m_always{0};
};

TEST_F(TableOnDiskCommands, EditSortFindSaveAndUndoAsOnALoadedTable)
{
    const QString path = MakeFile("big.csv", "name,size\r\npear,3\r\napple,10\r\nfig,2\r\n");
    Load(path);
    EXPECT_EQ(EncodingPanel(), "UTF-8, on disk");
    ASSERT_TRUE(Table().Rows().OnFile());
    Trigger("MenuItemToggleLabel");

    view::TStringGrid& grid = m_form.StringGrid1();
    Table().SetCells(1, 3, "20");
    grid.SetCurrentRow(1);
    grid.SetCurrentCol(0);
    Trigger("MenuItemSortColumn");
    EXPECT_EQ(Cells(), (TCells{{"name", "size"}, {"apple", "10"}, {"fig", "20"}, {"pear", "3"}}));
    m_form.MenuItemSearchClick();
    m_dialogs.PressFind(QStringLiteral("PEAR"), false);
    EXPECT_EQ(grid.CurrentRow(), 3);

    m_form.MenuItemSaveClick();
    EXPECT_EQ(ReadBytes(path), "name,size\r\napple,10\r\nfig,20\r\npear,3\r\n");
    m_form.MenuItemUndoClick();
    m_form.MenuItemUndoClick();
    EXPECT_EQ(Cells(), (TCells{{"name", "size"}, {"pear", "3"}, {"apple", "10"}, {"fig", "2"}}));

    // A file below the size opens whole, and says nothing more.
    const grid::TLeaveOnDisk never(1 << 30);
    m_dialogs.PlanAnswer(TAnswer::No); // the undone changes
    Load(MakeFile("small.csv", "a,b\r\n"));
    EXPECT_EQ(EncodingPanel(), "UTF-8");
}

} // namespace
} // namespace quillon::ui
