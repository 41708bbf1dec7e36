// The table's file changed by another program: written in place, appended to, or replaced by
// a rename, after the table was opened and after it was saved under another name, for a table
// loaded whole and one left on disk. An unmodified table offers to read the file again; a
// modified one says so in the status bar, and Save asks before it writes over the other
// program's file. The table's own saves are no change. Most tests look at the file through the
// watch's own check; those at the end wait for the system's notices.

#include <optional>
#include <string>
#include <tuple>

#include <QDialog>
#include <QSignalSpy>

#include "UiTestSupport.h"
#include "grid/files/TableOnDisk.h"
#include "tests/support/OtherProgram.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class TKind { Loaded, OnDisk };
enum class TStart { AfterOpen, AfterSaveAs };
enum class TOther { InPlace, Append, Rename };

const std::string Opened = "a,b\r\nc,d\r\n";
const TCells OpenedCells{{"a", "b"}, {"c", "d"}};

// What the other program does to the file, and the table the file then holds.
TCells ChangeFile(const QString& path, TOther other)
{
    const std::string file = path.toStdString();
    switch (other) {
    case TOther::InPlace:
        quillon::testing::WriteInPlace(file, "x,y\r\nz,w\r\n");
        return {{"x", "y"}, {"z", "w"}};
    case TOther::Append:
        quillon::testing::AppendTo(file, "e,f\r\n");
        return {{"a", "b"}, {"c", "d"}, {"e", "f"}};
    case TOther::Rename:
        quillon::testing::ReplaceByRename(file, "r,s\r\nt,u\r\nv,w\r\n");
        break;
    }
    return {{"r", "s"}, {"t", "u"}, {"v", "w"}};
}

// The texts, spelled out here rather than taken from the program.
std::string ReloadQuestion(const QString& path)
{
    return Question(QStringLiteral("The file \"%1\" was changed by another program. Reload it?").arg(path),
                    QStringLiteral("Confirmation"), false);
}
std::string OverwriteQuestion(const QString& path)
{
    return Question(
        QStringLiteral("The file \"%1\" was changed by another program since it was opened. Overwrite it?").arg(path),
        QStringLiteral("Save"), false, TAnswer::No);
}
QString ChangedNote(const QString& path) { return QStringLiteral("The file \"%1\" was changed by another program.").arg(path); }
QString ChangedPanel(const QString& path) { return path + QStringLiteral(" (changed by another program)"); }

class ExternalChangeTest : public FormTest {
protected:
    // Opens the table's file, and after Save as saves it under another name first: the file the
    // table then belongs to.
    QString Start(TKind kind, TStart start)
    {
        m_onDisk.emplace(kind == TKind::OnDisk ? 0 : 1 << 30);
        const QString opened = MakeFile("ext.csv", Opened);
        Load(opened);
        EXPECT_EQ(Table().Rows().OnFile(), kind == TKind::OnDisk);
        if (start == TStart::AfterOpen)
            return opened;
        const QString savedAs = PathOf("saved as.csv");
        m_dialogs.PlanFile(savedAs, 1);
        m_form.MenuItemSaveAsClick();
        EXPECT_EQ(m_form.State().CurrentFileName, savedAs);
        m_dialogs.ClearRecords();
        return savedAs;
    }
    void Edit() { Table().SetCells(0, 0, "edited"); }
    [[nodiscard]] TFileWatch& Watch() { return m_form.FileWatch(); }
    [[nodiscard]] QString Note() { return m_form.StatusBar1().currentMessage(); }

    std::optional<grid::TLeaveOnDisk> m_onDisk;
};

using TChangeCase = std::tuple<TKind, TStart, TOther>;

std::string ChangeCaseName(const ::testing::TestParamInfo<TChangeCase>& info)
{
    static const char* const Others[] = {"WrittenInPlace", "Appended", "ReplacedByRename"};
    return std::string(std::get<0>(info.param) == TKind::Loaded ? "Loaded" : "OnDisk")
        + (std::get<1>(info.param) == TStart::AfterOpen ? "AfterOpen" : "AfterSaveAs")
        + Others[static_cast<int>(std::get<2>(info.param))];
}

const auto EveryChange = ::testing::Combine(::testing::Values(TKind::Loaded, TKind::OnDisk),
                                            ::testing::Values(TStart::AfterOpen, TStart::AfterSaveAs),
                                            ::testing::Values(TOther::InPlace, TOther::Append, TOther::Rename));

class ExternalChange : public ExternalChangeTest, public ::testing::WithParamInterface<TChangeCase> {};

TEST_P(ExternalChange, AnUnmodifiedTableAsksOnceAndYesReadsTheFileAgain)
{
    const auto [kind, start, other] = GetParam();
    const QString file = Start(kind, start);
    const TCells changed = ChangeFile(file, other);
    m_dialogs.PlanAnswer(TAnswer::Yes);

    Watch().CheckNow();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(ReloadQuestion(file)));
    EXPECT_EQ(Cells(), changed);
    EXPECT_FALSE(Modified());
    EXPECT_EQ(m_form.State().CurrentFileName, file);
    EXPECT_EQ(Table().Rows().OnFile(), kind == TKind::OnDisk);
    // Read again, the file is the version the table knows: nothing more to ask, and Save
    // writes it without a question.
    m_dialogs.ClearRecords();
    Watch().CheckNow();
    m_form.MenuItemSaveClick();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message(Saved(file), QStringLiteral("Save"))));
}

TEST_P(ExternalChange, AModifiedTableSaysSoAndSaveAsksNoLeavesTheOtherProgramsFile)
{
    const auto [kind, start, other] = GetParam();
    const QString file = Start(kind, start);
    Edit();
    ChangeFile(file, other);
    const std::string theirs = ReadBytes(file);

    Watch().CheckNow();

    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_EQ(Note(), ChangedNote(file));
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), ChangedPanel(file));
    m_dialogs.PlanAnswer(TAnswer::No);
    m_form.MenuItemSaveClick();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(OverwriteQuestion(file)));
    EXPECT_EQ(ReadBytes(file), theirs);
    EXPECT_TRUE(Modified());
}

TEST_P(ExternalChange, AModifiedTableSavedWithYesReplacesTheOtherProgramsFile)
{
    const auto [kind, start, other] = GetParam();
    const QString file = Start(kind, start);
    Edit();
    ChangeFile(file, other);
    const std::string theirs = ReadBytes(file);
    m_dialogs.PlanAnswer(TAnswer::Yes);

    m_form.MenuItemSaveClick();

    // Left on disk, the table reads its rows from the file it opened: written in place,
    // that file no longer holds them, and nothing can be saved from it.
    if (kind == TKind::OnDisk && start == TStart::AfterOpen && other != TOther::Rename) {
        EXPECT_THAT(Log(m_dialogs),
                    ElementsAre(OverwriteQuestion(file),
                                Error(QStringLiteral("The file \"%1\" changed while it was being read.").arg(file))));
        EXPECT_EQ(ReadBytes(file), theirs);
        EXPECT_TRUE(Modified());
        return;
    }
    EXPECT_THAT(Log(m_dialogs), ElementsAre(OverwriteQuestion(file), Message(Saved(file), QStringLiteral("Save"))));
    EXPECT_EQ(ReadBytes(file), "edited,b\r\nc,d\r\n");
    EXPECT_FALSE(Modified());
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), file);
    // The file just saved is the version the table knows.
    m_dialogs.ClearRecords();
    Watch().CheckNow();
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(KindsStartsAndChanges, ExternalChange, EveryChange, ChangeCaseName);

using TTableCase = std::tuple<TKind, TStart>;

std::string TableCaseName(const ::testing::TestParamInfo<TTableCase>& info)
{
    return std::string(std::get<0>(info.param) == TKind::Loaded ? "Loaded" : "OnDisk")
        + (std::get<1>(info.param) == TStart::AfterOpen ? "AfterOpen" : "AfterSaveAs");
}

class ExternalChangeOfTable : public ExternalChangeTest, public ::testing::WithParamInterface<TTableCase> {};

TEST_P(ExternalChangeOfTable, NoKeepsTheTableAndOnlyTheNextChangeAsksAgain)
{
    const auto [kind, start] = GetParam();
    const QString file = Start(kind, start);
    ChangeFile(file, TOther::Rename);
    m_dialogs.PlanAnswer(TAnswer::No);
    Watch().CheckNow();
    Watch().CheckNow(); // the same change
    EXPECT_THAT(Log(m_dialogs), ElementsAre(ReloadQuestion(file)));
    EXPECT_EQ(Cells(), OpenedCells);
    EXPECT_FALSE(Modified());

    ChangeFile(file, TOther::Append);
    m_dialogs.PlanAnswer(TAnswer::No);
    Watch().CheckNow();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(ReloadQuestion(file), ReloadQuestion(file)));
    EXPECT_EQ(Cells(), OpenedCells);
    EXPECT_TRUE(m_dialogs.AllAnswersUsed());
}

TEST_P(ExternalChangeOfTable, TheTablesOwnSavesAreNoChange)
{
    const auto [kind, start] = GetParam();
    const QString file = Start(kind, start);
    Edit();
    m_form.MenuItemSaveClick();
    Watch().CheckNow();
    Edit();
    const int saveIndex = m_form.State().SaveFilterIndex;
    m_dialogs.PlanFile(file, 1);
    m_dialogs.PlanAnswer(TAnswer::Yes); // it exists: Save as asks as ever
    m_form.MenuItemSaveAsClick();
    Watch().CheckNow();

    EXPECT_THAT(Log(m_dialogs),
                ElementsAre(Message(Saved(file), QStringLiteral("Save")), SaveDialog(saveIndex),
                            Question(QStringLiteral("%1 exists. Overwrite this file?").arg(file),
                                     QStringLiteral("Save as..."), false)));
    EXPECT_EQ(Note(), QString());
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), file);
}

INSTANTIATE_TEST_SUITE_P(KindsAndStarts, ExternalChangeOfTable,
                         ::testing::Combine(::testing::Values(TKind::Loaded, TKind::OnDisk),
                                            ::testing::Values(TStart::AfterOpen, TStart::AfterSaveAs)),
                         TableCaseName);

// Save as to another file that exists asks whether to overwrite that one, and nothing about
// the changed file the table leaves; the file saved is the one watched from then on.
TEST_F(ExternalChangeTest, SaveAsToAnotherExistingFileAsksOnlyWhetherToOverwriteIt)
{
    const QString file = Start(TKind::Loaded, TStart::AfterOpen);
    Edit();
    ChangeFile(file, TOther::Append);
    const QString other = MakeFile("other.csv", "old\r\n");
    m_dialogs.PlanFile(other, 1);
    m_dialogs.PlanAnswer(TAnswer::Yes);
    m_form.MenuItemSaveAsClick();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0), Question(QStringLiteral("%1 exists. Overwrite this file?").arg(other),
                                                                    QStringLiteral("Save as..."), false)));
    EXPECT_EQ(ReadBytes(other), "edited,b\r\nc,d\r\n");

    m_dialogs.ClearRecords();
    Watch().CheckNow(); // the file left behind changed: no matter now
    ChangeFile(other, TOther::InPlace);
    m_dialogs.PlanAnswer(TAnswer::No);
    Watch().CheckNow();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(ReloadQuestion(other)));
}

// Read again, the file keeps the delimiter it was opened with and the encoding it was read in,
// not the ones a fresh guess would take.
TEST_F(ExternalChangeTest, ReadAgainWithTheDelimiterAndEncodingItWasOpenedWith)
{
    const QString file = MakeFile("semi.csv", "caf\xC3\xA9,1;x\r\n");
    m_dialogs.PlanFile(file, 3); // semicolon-separated
    m_form.MenuItemOpenCSVClick();
    ASSERT_EQ(Cells(), (TCells{{"caf\xC3\xA9,1", "x"}}));
    m_dialogs.ClearRecords();
    ChangeFile(file, TOther::Append);
    m_dialogs.PlanAnswer(TAnswer::Yes);
    Watch().CheckNow();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(ReloadQuestion(file)));
    EXPECT_EQ(Cells(), (TCells{{"caf\xC3\xA9,1", "x"}, {"e,f", ""}}));
    EXPECT_EQ(Panel(TStatusPanels::DelimiterPanel), QStringLiteral(";"));

    // Its UTF-8 bytes read as Windows-1252 by the user's choice: so they are read again.
    Trigger("MenuItemReopenWindows1252");
    ASSERT_EQ(Cells()[0][0], "caf\xC3\x83\xC2\xA9");
    const TCells before = Cells();
    m_dialogs.ClearRecords();
    quillon::testing::AppendTo(file.toStdString(), "th\xC3\xA9\r\n");
    m_dialogs.PlanAnswer(TAnswer::Yes);
    Watch().CheckNow();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(ReloadQuestion(file)));
    TCells expected = before;
    expected.push_back({"th\xC3\x83\xC2\xA9", ""});
    EXPECT_EQ(Cells(), expected);
    EXPECT_EQ(Panel(TStatusPanels::EncodingPanel), QStringLiteral("Windows-1252"));
}

// New leaves the file: its changes are nobody's business until an undo brings it back (a
// change away from the new table, so the table is modified then).
TEST_F(ExternalChangeTest, ANewTableWatchesNothingAndItsUndoWatchesTheFileAgain)
{
    const QString file = Start(TKind::Loaded, TStart::AfterOpen);
    m_form.MenuItemNewClick();
    ChangeFile(file, TOther::Append);
    Watch().CheckNow();
    EXPECT_EQ(Note(), QString());

    m_form.MenuItemUndoClick();
    ASSERT_TRUE(Modified());
    Watch().CheckNow();
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_EQ(Note(), ChangedNote(file));
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), ChangedPanel(file));
}

// A change found while a command runs, or while a modal dialog is up, is told once it ends.
TEST_F(ExternalChangeTest, AChangeFoundDuringACommandIsToldAfterIt)
{
    const QString file = Start(TKind::Loaded, TStart::AfterOpen);
    m_form.RunCommand([&] {
        ChangeFile(file, TOther::Append);
        Watch().CheckNow();
        EXPECT_THAT(Log(m_dialogs), IsEmpty());
    });
    m_dialogs.PlanAnswer(TAnswer::No);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Log(m_dialogs).empty(); }, 5000));
    EXPECT_THAT(Log(m_dialogs), ElementsAre(ReloadQuestion(file)));

    QDialog modal(&m_form);
    modal.setModal(true);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    ChangeFile(file, TOther::Rename);
    Watch().CheckNow();
    EXPECT_EQ(Log(m_dialogs).size(), 1U);
    modal.close();
    m_dialogs.PlanAnswer(TAnswer::No);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Log(m_dialogs).size() == 2; }, 5000));
    EXPECT_THAT(Log(m_dialogs), ElementsAre(ReloadQuestion(file), ReloadQuestion(file)));
}

// With the system's notices: the first change, then one made in place to the file that
// replaced it (which the watch must have taken up again), are each asked about once; and
// the notices of the table's own save ask nothing.
class ExternalChangeNoticed : public ExternalChangeTest, public ::testing::WithParamInterface<TChangeCase> {
protected:
    // Waits for the watch to look at the file after the notices so far.
    void WaitForCheck()
    {
        QSignalSpy checked(&Watch(), &TFileWatch::Checked);
        ASSERT_TRUE(checked.wait(5000));
    }
    void WaitForQuestions(std::size_t count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Log(m_dialogs).size() >= count; }, 5000))
            << ::testing::PrintToString(Log(m_dialogs));
    }
};

TEST_P(ExternalChangeNoticed, EachChangeIsAskedAboutOnce)
{
    const auto [kind, start, other] = GetParam();
    const QString file = Start(kind, start);
    WaitForCheck();
    Edit();
    m_form.MenuItemSaveClick();
    WaitForCheck();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message(Saved(file), QStringLiteral("Save"))));
    m_dialogs.ClearRecords();

    m_dialogs.PlanAnswer(TAnswer::No);
    ChangeFile(file, other);
    WaitForQuestions(1);
    m_dialogs.PlanAnswer(TAnswer::Yes);
    const TCells changed = ChangeFile(file, TOther::InPlace);
    WaitForQuestions(2);

    EXPECT_THAT(Log(m_dialogs), ElementsAre(ReloadQuestion(file), ReloadQuestion(file)));
    EXPECT_EQ(Cells(), changed);
}

INSTANTIATE_TEST_SUITE_P(KindsStartsAndChanges, ExternalChangeNoticed, EveryChange, ChangeCaseName);

} // namespace
} // namespace quillon::ui
