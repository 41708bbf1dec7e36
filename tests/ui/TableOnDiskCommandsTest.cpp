// A file left on disk in the window: nothing tells it from a loaded one but the status bar,
// and the commands a user reaches for on a big file (edit, sort, find, save, undo) work on it.

#include <cstdio>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "UiTestSupport.h"
#include "io/FileFaults.h"
#include "grid/files/MemoryEstimate.h"
#include "grid/files/TableOnDisk.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;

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

// Delete over a column of a table on disk copies no row into memory; where the memory left
// cannot hold the change, Delete says so with both figures and changes nothing.
TEST_F(TableOnDiskCommands, DeleteOverAColumnHoldsNoRowAndIsRefusedWhenMemoryIsShort)
{
    const QString path = MakeFile("big.csv", "name,size\r\npear,3\r\napple,10\r\nfig,2\r\n");
    Load(path);
    Trigger("MenuItemToggleLabel");
    m_form.show();
    view::TStringGrid& grid = m_form.StringGrid1();
    grid.SetCurrentRow(1);
    grid.SetCurrentCol(1);
    grid.SelectCurrentColumn();
    m_dialogs.ClearRecords();
    {
        const grid::TAssumedMemory none(0);
        QTest::keyClick(&grid, Qt::Key_Delete);
    }
    EXPECT_EQ(Log(m_dialogs),
              std::vector<std::string>{Error("This change needs about 1 MB of memory, but only 0 MB is left.")});
    EXPECT_EQ(Cells(), (TCells{{"name", "size"}, {"pear", "3"}, {"apple", "10"}, {"fig", "2"}}));
    EXPECT_EQ(History().Count(), 0);

    m_dialogs.ClearRecords();
    QTest::keyClick(&grid, Qt::Key_Delete);
    EXPECT_TRUE(m_dialogs.Records().empty());
    EXPECT_EQ(Cells(), (TCells{{"name", "size"}, {"pear", ""}, {"apple", ""}, {"fig", ""}}));
    EXPECT_EQ(Table().Rows().Held().size(), 0U);
    m_form.MenuItemSaveClick();
    EXPECT_EQ(ReadBytes(path), "name,size\r\npear,\r\napple,\r\nfig,\r\n");
    m_form.MenuItemUndoClick();
    EXPECT_EQ(Cells(), (TCells{{"name", "size"}, {"pear", "3"}, {"apple", "10"}, {"fig", "2"}}));
}

// --- a file another program changed while it was open on disk --------------------------------

// Rows r0 .. r19 ("r0,x\r\n" is 6 bytes, "r10,x\r\n" 7): cut after 60 bytes, the file keeps
// rows 1 to 10 as the row numbers count them.
std::string TwentyRows()
{
    std::string bytes;
    for (int row = 0; row < 20; ++row)
        bytes += "r" + std::to_string(row) + ",x\r\n";
    return bytes;
}

class ChangedFileOnDisk : public TableOnDiskCommands {
protected:
    void SetUp() override
    {
        TableOnDiskCommands::SetUp();
        Load(m_path);
        ASSERT_TRUE(Table().Rows().OnFile());
        Table().SetCells(1, 2, "two");
        Table().SetCells(1, 15, "edited"); // a row the cut takes from the file, held in memory
    }

    const QString m_path = MakeFile("big.csv", TwentyRows());
    const QString m_out = PathOf("kept.csv");
    // Eleven rows go on: rows 1 to 10 of the file and the changed row 16; nine are lost.
    const std::string m_kept = "r0,x\r\nr1,x\r\nr2,two\r\nr3,x\r\nr4,x\r\nr5,x\r\nr6,x\r\nr7,x\r\nr8,x\r\nr9,x\r\n"
                               "r15,edited\r\n";
    [[nodiscard]] std::string Question(const char* caption) const
    {
        return testing_support::Question(
            "The file \"" + m_path + "\" was cut short by another program: rows from 11 on can no longer be read. "
                "Save the 11 rows that can still be read and your changes, leaving out 9 rows?",
            caption, false, TAnswer::No);
    }
    [[nodiscard]] std::string OverwriteQuestion() const
    {
        return testing_support::Question(
            "The file \"" + m_path + "\" was changed by another program since it was opened. Overwrite it?", "Save", false,
            TAnswer::No);
    }
    [[nodiscard]] std::string Saved() const
    {
        return Message("File \"" + m_out + "\" saved. 9 rows that could no longer be read were left out.",
                       "Save as...");
    }
};

TEST_F(ChangedFileOnDisk, SaveAsAfterACutWritesTheReadableAndTheChangedRows)
{
    ASSERT_EQ(::truncate(m_path.toLocal8Bit().constData(), 60), 0);
    m_dialogs.PlanFile(m_out, 0);
    m_dialogs.PlanAnswer(TAnswer::Yes);
    m_form.MenuItemSaveAsClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0), Question("Save as..."), Saved()));
    EXPECT_EQ(ReadBytes(m_out), m_kept);
    EXPECT_EQ(ReadBytes(m_path), TwentyRows().substr(0, 60));
    EXPECT_FALSE(Modified());
    EXPECT_EQ(m_form.State().CurrentFileName, m_out);
}

// Save does not write over the file another program cut, even with the user's word to
// overwrite it: it offers Save as.
TEST_F(ChangedFileOnDisk, SaveAfterACutOffersSaveAs)
{
    ASSERT_EQ(::truncate(m_path.toLocal8Bit().constData(), 60), 0);
    m_dialogs.PlanAnswer(TAnswer::Yes);
    m_dialogs.PlanAnswer(TAnswer::Yes);
    m_dialogs.PlanFile(m_out, 0);
    m_form.MenuItemSaveClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(OverwriteQuestion(), Question("Save"), SaveDialog(0), Saved()));
    EXPECT_EQ(ReadBytes(m_out), m_kept);
    EXPECT_EQ(ReadBytes(m_path), TwentyRows().substr(0, 60));
}

TEST_F(ChangedFileOnDisk, NoToTheQuestionWritesNothing)
{
    ASSERT_EQ(::truncate(m_path.toLocal8Bit().constData(), 60), 0);
    m_dialogs.PlanFile(m_out, 0);
    m_dialogs.PlanAnswer(TAnswer::No);
    m_form.MenuItemSaveAsClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0), Question("Save as...")));
    EXPECT_FALSE(QFileInfo::exists(m_out));
    EXPECT_TRUE(Modified());
    EXPECT_EQ(m_form.State().CurrentFileName, m_path);
}

// --- a file in a folder that takes no new file ------------------------------------------------

// The rows are read from the file, so it is never written in place: Save says so and offers
// Save as, and the edits go under another name. Root may write any folder, so the refusal of
// new files comes from csv::TFileFaults as well as from the folder's permissions.
class FolderTakesNoNewFileOnDisk : public TableOnDiskCommands {
protected:
    void SetUp() override
    {
        TableOnDiskCommands::SetUp();
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("ro")));
        WriteBytes(m_path, TwentyRows());
        Load(m_path);
        ASSERT_TRUE(Table().Rows().OnFile());
        Table().SetCells(1, 2, "two");
        ASSERT_EQ(::chmod(PathOf(QStringLiteral("ro")).toLocal8Bit().constData(), 0555), 0);
        m_noNewFiles.emplace(io::TFileFaults::TLimits{.RefuseTemporaryFiles = true});
    }
    void TearDown() override
    {
        m_noNewFiles.reset();
        ::chmod(PathOf(QStringLiteral("ro")).toLocal8Bit().constData(), 0755);
        TableOnDiskCommands::TearDown();
    }

    const QString m_path = PathOf("ro/big.csv");
    const QString m_out = PathOf("elsewhere.csv");
    std::optional<io::TFileFaults> m_noNewFiles;
    [[nodiscard]] std::string Refused(const char* caption = "Save") const
    {
        return Question("The folder of \"" + m_path + "\" takes no new file, and the table's rows are read from "
                        "this file: it cannot be written in place. Save it under another name with Save as. "
                        "Save as now?",
                        caption, false, TAnswer::Yes);
    }
};

TEST_F(FolderTakesNoNewFileOnDisk, SaveIsRefusedAndSaveAsWritesTheEdits)
{
    m_dialogs.PlanAnswer(TAnswer::Yes);
    m_dialogs.PlanFileCancel();
    m_form.MenuItemSaveClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Refused(), SaveDialog(0)));
    EXPECT_EQ(ReadBytes(m_path), TwentyRows());
    EXPECT_TRUE(Modified());
    EXPECT_EQ(m_form.State().CurrentFileName, m_path);

    // Another folder that takes the new file: the table as it is, byte for byte.
    m_noNewFiles.reset();
    m_dialogs.PlanFile(m_out, 0);
    m_form.MenuItemSaveAsClick();
    std::string expected = TwentyRows();
    expected.replace(expected.find("r2,x"), 4, "r2,two");
    EXPECT_EQ(ReadBytes(m_out), expected);
    EXPECT_EQ(ReadBytes(m_path), TwentyRows());
    EXPECT_FALSE(Modified());
    EXPECT_EQ(m_form.State().CurrentFileName, m_out);
}

// Save as onto the table's own file, with the word to overwrite it, is the same save.
TEST_F(FolderTakesNoNewFileOnDisk, SaveAsOntoItsOwnFileIsRefusedAndAsksAgain)
{
    m_dialogs.PlanFile(m_path, 0);
    m_dialogs.PlanAnswer(TAnswer::Yes); // overwrite
    m_dialogs.PlanAnswer(TAnswer::Yes); // save as another
    m_dialogs.PlanFileCancel();
    m_form.MenuItemSaveAsClick();

    EXPECT_THAT(Log(m_dialogs),
                ElementsAre(SaveDialog(0),
                            Question(m_path + " exists. Overwrite this file?", "Save as...", false, TAnswer::Yes),
                            Refused("Save as..."), SaveDialog(0)));
    EXPECT_EQ(ReadBytes(m_path), TwentyRows());
    EXPECT_TRUE(Modified());
}

TEST_F(FolderTakesNoNewFileOnDisk, NoToSaveAsWritesNothing)
{
    m_dialogs.PlanAnswer(TAnswer::No);
    m_form.MenuItemSaveClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Refused()));
    EXPECT_EQ(ReadBytes(m_path), TwentyRows());
    EXPECT_TRUE(Modified());
}

struct TOtherChangeCase {
    const char* Name;
    void (*Change)(const QString& path);
};

class OtherChangeOnDisk : public ChangedFileOnDisk, public ::testing::WithParamInterface<TOtherChangeCase> {};

// Neither is a cut: Save asks before writing over the other program's file, and No leaves it.
TEST_P(OtherChangeOnDisk, SaveAsksAndNoLeavesTheOtherProgramsFile)
{
    GetParam().Change(m_path);
    const std::string changed = ReadBytes(m_path);
    m_dialogs.PlanAnswer(TAnswer::No);
    m_form.MenuItemSaveClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(OverwriteQuestion()));
    EXPECT_EQ(ReadBytes(m_path), changed);
    EXPECT_TRUE(Modified());
}

// The rows of a file rewritten in place are not the rows read: Yes cannot save them, and
// the error says what happened.
TEST_F(ChangedFileOnDisk, YesOverAFileRewrittenInPlaceSaysWhatHappened)
{
    WriteBytes(m_path, TwentyRows() + "r20,x\r\n");
    m_dialogs.PlanAnswer(TAnswer::Yes);
    m_form.MenuItemSaveClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(OverwriteQuestion(),
                                            Error("The file \"" + m_path + "\" changed while it was being read.")));
    EXPECT_EQ(ReadBytes(m_path), TwentyRows() + "r20,x\r\n");
    EXPECT_TRUE(Modified());
}

INSTANTIATE_TEST_SUITE_P(
    TableOnDisk, OtherChangeOnDisk,
    ::testing::Values(
        TOtherChangeCase{"ReplacedUnderItsName",
                         [](const QString& path) {
                             WriteBytes(path + ".new", "other,file\r\n");
                             ASSERT_EQ(std::rename((path + ".new").toLocal8Bit().constData(),
                                                   path.toLocal8Bit().constData()),
                                       0);
                         }},
        TOtherChangeCase{"RewrittenInPlace",
                         [](const QString& path) {
                             // As long as before, or longer: no row is lost, but they are not the rows read.
                             WriteBytes(path, TwentyRows() + "r20,x\r\n");
                         }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quillon::ui
