// "File" > "Open recent" in the window: which commands put a file on it, what choosing an
// item does (unsaved changes first, the delimiter recognised), a file that is gone, and the
// list coming back after a restart from its own file (or, once, from settings.ini's section),
// a file that cannot be read giving an empty list without a word.

#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "UiTestSupport.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Looks through the first menu of the menu bar for the entry with that submenu title and gives
// null when there is none. Items() uses the result directly, so the first test asserts that it is
// found.
QMenu* RecentMenu(TFormMain& form)
{
    QMenu* file = form.menuBar()->actions().at(0)->menu();
    for (QAction* action : file->actions())
        if (action->menu() != nullptr && action->menu()->title() == QStringLiteral("Open recent"))
            return action->menu();
    return nullptr;
}

// The menu's items as the user reads them, and the files they stand for.
std::vector<std::string> Items(TFormMain& form)
{
    std::vector<std::string> items;
    // An action carries two strings: its text is the label in the menu, its data the path that
    // gets opened. Both are compared because they can differ, as with an ampersand in the name.
    for (QAction* action : RecentMenu(form)->actions())
        items.push_back(action->text().toStdString() + " -> " + action->data().toString().toStdString());
    return items;
}

// Builds the expected string in the same "label -> path" form as Items(). The overload with one
// argument is for the usual case where the label is the path itself.
std::string Item(const QString& shown, const QString& file) { return shown.toStdString() + " -> " + file.toStdString(); }
std::string Item(const QString& file) { return Item(file, file); }

std::string Gone(const QString& file)
{
    return Message(QStringLiteral("The file \"%1\" no longer exists and was removed from the recent files.").arg(file),
                   QStringLiteral("Open recent"));
}

class OpenRecent : public FormTest {
protected:
    // Places count from 1, newest first, so Choose(2) triggers MenuItemOpenRecent2, the file used
    // before the latest one. The action is triggered directly, without opening the menu.
    void Choose(int place) { m_form.Action(QStringLiteral("MenuItemOpenRecent%1").arg(place))->trigger(); }
};

TEST_F(OpenRecent, EmptyAtFirstStartThenEveryOpenAndSaveGoesFirst)
{
    ASSERT_NE(RecentMenu(m_form), nullptr);
    EXPECT_THAT(Items(m_form), IsEmpty());
    EXPECT_FALSE(RecentMenu(m_form)->menuAction()->isEnabled());

    const QString opened = MakeFile("opened.csv", "a,b\r\n");
    const QString dropped = MakeFile("dropped.csv", "c,d\r\n");
    const QString named = MakeFile("named.csv", "e,f\r\n");
    const QString savedAs = PathOf("saved as.csv");

    // The answer has to be planned before the click, because the file dialog is asked for during
    // it.
    m_dialogs.PlanFile(opened, 1);
    m_form.MenuItemOpenCSVClick();
    EXPECT_THAT(Items(m_form), ElementsAre(Item(opened)));
    EXPECT_TRUE(RecentMenu(m_form)->menuAction()->isEnabled());

    m_form.FormDropFiles({dropped});
    m_form.OpenFromCommandLine(named);
    m_dialogs.PlanFile(savedAs, 1);
    m_form.MenuItemSaveAsClick();
    // Newest first, so the reverse of the order of use: opened, dropped, named, saved as.
    EXPECT_THAT(Items(m_form), ElementsAre(Item(savedAs), Item(named), Item(dropped), Item(opened)));

    // Open again: moves up, not in twice.
    m_form.FormDropFiles({opened});
    EXPECT_THAT(Items(m_form), ElementsAre(Item(opened), Item(savedAs), Item(named), Item(dropped)));
    // Only the menu's open and the save as went through a dialog; the two drops and the command
    // line add nothing to the log.
    EXPECT_THAT(Log(m_dialogs), ElementsAre(OpenDialog(0), SaveDialog(0)));
}

TEST_F(OpenRecent, ChoosingAnItemOpensItWithItsDelimiterRecognised)
{
    const QString semicolons = MakeFile("semi.csv", "a;b;c\r\n1;2;3\r\n");
    const QString pipes = MakeFile("pipes.csv", "x|y\r\n");
    Load(semicolons);
    Load(pipes);

    // Loading left the list as pipes, semicolons, so place 2 is the semicolon file.
    Choose(2);

    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_EQ(m_form.State().CurrentFileName, semicolons);
    // The table before this one was split at '|'. Had that delimiter been kept, the first row
    // would be the single cell "a;b;c" instead of three.
    EXPECT_EQ(m_form.State().CurrentDelimiter, ';');
    EXPECT_EQ(Cells(), (TCells{{"a", "b", "c"}, {"1", "2", "3"}}));
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), semicolons);
    EXPECT_FALSE(Modified());
    EXPECT_THAT(Items(m_form), ElementsAre(Item(semicolons), Item(pipes)));
}

TEST_F(OpenRecent, UnsavedChangesAreAskedAboutFirst)
{
    const QString first = MakeFile("first.csv", "1,2\r\n");
    const QString second = MakeFile("second.csv", "3,4\r\n");
    Load(first);
    Load(second);
    // This edit is what makes the window ask before it opens another file.
    Table().SetCells(0, 0, "edited");

    m_dialogs.PlanAnswer(TAnswer::Cancel);
    // The list is second, first, so place 2 would replace the edited table. Cancel must leave both
    // the file name and the edit as they were.
    Choose(2);
    const std::string question = Question(QStringLiteral("Save changes to \"second.csv\"?"), "Confirmation", true);
    EXPECT_THAT(Log(m_dialogs), ElementsAre(question));
    EXPECT_EQ(m_form.State().CurrentFileName, second);
    EXPECT_EQ(Cells(), (TCells{{"edited", "4"}}));

    // Without this the log would still hold the first question, and the next check for exactly one
    // would fail.
    m_dialogs.ClearRecords();
    m_dialogs.PlanAnswer(TAnswer::No);
    Choose(2);
    EXPECT_THAT(Log(m_dialogs), ElementsAre(question));
    EXPECT_EQ(m_form.State().CurrentFileName, first);
    EXPECT_EQ(Cells(), (TCells{{"1", "2"}}));
    // Answering No drops the edit: the new table is shown and the old file keeps its bytes on
    // disk.
    EXPECT_EQ(ReadBytes(second), "3,4\r\n");
    EXPECT_TRUE(m_dialogs.AllAnswersUsed());
}

TEST_F(OpenRecent, AFileThatIsGoneIsReportedAndLeavesTheList)
{
    const QString kept = MakeFile("kept.csv", "k\r\n");
    const QString gone = MakeFile("gone.csv", "g\r\n");
    Load(gone);
    Load(kept);
    // Removed only after both files were loaded, so the list still names it, at place 2, while the
    // table shows the other file.
    ASSERT_TRUE(QFile::remove(gone));
    const TWindowState before = WindowState();

    Choose(2);

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Gone(gone)));
    // A failed choice may change the list but nothing else that the window state records.
    EXPECT_EQ(WindowState(), before);
    EXPECT_THAT(Items(m_form), ElementsAre(Item(kept)));
}

TEST_F(OpenRecent, SavingPutsTheTablesFileBackFirst)
{
    const QString other = MakeFile("other.csv", "o\r\n");
    const QString current = MakeFile("current.csv", "c\r\n");
    Load(current);
    Load(other);
    Load(current);
    ASSERT_TRUE(QFile::remove(current));
    Choose(1); // gone: leaves the list, the table stays
    ASSERT_THAT(Items(m_form), ElementsAre(Item(other)));

    // The table still knows its file name although the file and its list entry are gone, so saving
    // writes the file anew and puts it first again.
    m_form.MenuItemSaveClick();

    EXPECT_EQ(ReadBytes(current), "c\r\n");
    EXPECT_THAT(Items(m_form), ElementsAre(Item(current), Item(other)));
}

TEST_F(OpenRecent, AnAmpersandInANameIsShownAsOne)
{
    const QString path = MakeFile("salt & pepper.csv", "s,p\r\n");
    Load(path);
    // In a Qt menu text a single ampersand marks the shortcut letter and a doubled one shows as
    // one. Only the label is doubled; the action's data must keep the real path or the file would
    // not be found.
    EXPECT_THAT(Items(m_form), ElementsAre(Item(PathOf("salt && pepper.csv"), path)));

    // Starts a new table first, so that the file name checked below comes from choosing the item
    // and not from the load above.
    m_form.MenuItemNewClick();
    Choose(1);
    EXPECT_EQ(m_form.State().CurrentFileName, path);
}

// Two windows one after the other on the same settings file, as two runs of the program.
// The windows' settings live in a folder of their own, apart from the tables.
class RecentAfterRestart : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The folder must exist before a window is made, since both ini files are written inside
        // it.
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("config")));
    }
    // Each call makes a new window on the same dialogs and settings path. The earlier window
    // should be destroyed first, which the tests do with an inner block or reset().
    [[nodiscard]] std::unique_ptr<TFormMain> Restart() { return std::make_unique<TFormMain>(m_dialogs, m_settings); }

    QString m_settings = PathOf(QStringLiteral("config/settings.ini"));
    // Never handed to the window, which is given only the settings path; the tests expect the list
    // in this file beside it.
    QString m_recent = PathOf(QStringLiteral("config/recent.ini"));
};

TEST_F(RecentAfterRestart, TheListComesBackFromItsOwnFileWhateverSaveSettingsWhenExitSays)
{
    const QString first = MakeFile("first.csv", "1;2\r\n");
    const QString second = MakeFile("second.csv", "3\r\n");
    {
        // The block ends this window's life before the files are read, like the end of a first
        // run.
        const auto window = Restart();
        ASSERT_FALSE(window->Action(QStringLiteral("MenuItemSaveOnExit"))->isChecked());
        window->FormDropFiles({first});
        window->FormDropFiles({second});
    }
    // With saving on exit off, settings.ini holds only that switch and no list, so the list seen
    // after the restart must come from recent.ini.
    EXPECT_EQ(Visible(ReadBytes(m_settings)), Visible("[Main]\r\nSettingsSave=0\r\n"));
    EXPECT_EQ(Visible(ReadBytes(m_recent)), Visible(std::string("[Recent]\r\nFile1=")
                                                        .append(second.toStdString())
                                                        .append("\r\nFile2=")
                                                        .append(first.toStdString())
                                                        .append("\r\n")));

    const auto window = Restart();
    EXPECT_THAT(Items(*window), ElementsAre(Item(second), Item(first)));
    // File2 is the older file, "1;2", so this also shows that the delimiter is recognised after a
    // restart.
    window->Action(QStringLiteral("MenuItemOpenRecent2"))->trigger();
    EXPECT_EQ(window->State().CurrentFileName, first);
    EXPECT_EQ(window->State().CurrentDelimiter, ';');
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

TEST_F(RecentAfterRestart, AListKeptInSettingsIniIsTakenOverOnce)
{
    const QString kept = MakeFile("kept.csv", "k\r\n");
    const QString other = MakeFile("other.csv", "o\r\n");
    WriteBytes(m_settings, std::string("[Main]\r\nSettingsSave=0\r\n\r\n[Recent]\r\nFile1=")
                               .append(kept.toStdString())
                               .append("\r\n"));
    {
        // Nothing is opened here: starting and closing a window is enough to carry the list over
        // into recent.ini.
        const auto window = Restart();
        EXPECT_THAT(Items(*window), ElementsAre(Item(kept)));
    }
    EXPECT_EQ(Visible(ReadBytes(m_recent)),
              Visible(std::string("[Recent]\r\nFile1=").append(kept.toStdString()).append("\r\n")));

    // From now on the list's own file counts, not what settings.ini still holds.
    WriteBytes(m_settings, std::string("[Recent]\r\nFile1=").append(other.toStdString()).append("\r\n"));
    // The two files now disagree, settings.ini naming other.csv and recent.ini kept.csv, so the
    // item shown tells which one was read.
    const auto window = Restart();
    EXPECT_THAT(Items(*window), ElementsAre(Item(kept)));
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

TEST_F(RecentAfterRestart, AnEmptyListMakesNoFile)
{
    // The window is made and destroyed at once, so anything it writes on closing would be there
    // for the next check.
    Restart().reset();
    EXPECT_FALSE(QFileInfo::exists(m_recent));
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

// What lies where the list's file should be; none of it shows a message at start.
struct TBadListCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* Name;
    std::string Bytes; // a folder when empty
};

class BadRecentFile : public RecentAfterRestart, public ::testing::WithParamInterface<TBadListCase> {};

TEST_P(BadRecentFile, GivesAnEmptyListWithoutAMessage)
{
    if (GetParam().Bytes.empty())
        ASSERT_TRUE(QDir().mkdir(m_recent));
    else
        WriteBytes(m_recent, GetParam().Bytes);
    // A list in settings.ini is not taken when the list's own file is there.
    WriteBytes(m_settings, std::string("[Recent]\r\nFile1=").append(MakeFile("x.csv", "x").toStdString()).append("\r\n"));

    const auto window = Restart();
    // The file named in settings.ini does exist, so an item here would mean that the window had
    // fallen back to that list.
    EXPECT_THAT(Items(*window), IsEmpty());
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

// A linear congruential generator with a fixed seed, so every run gets the same 4096 bytes and a
// failure can be repeated.
std::string RandomBytes()
{
    std::string bytes;
    unsigned state = 77;
    for (int i = 0; i < 4096; ++i) {
        // Unsigned arithmetic wraps around, which the generator relies on; a signed state would
        // overflow.
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the lowest bits of such a generator repeat after a few steps.
        // With 32-bit unsigned the first state is 3366307586, which gives the byte 0xA5.
        bytes.push_back(static_cast<char>(state >> 16));
    }
    return bytes;
}

// The second case is a well-formed file whose entries are unusable: a relative path and an empty
// one must both be left out of the list.
INSTANTIATE_TEST_SUITE_P(
    Files, BadRecentFile,
    ::testing::Values(TBadListCase{"RandomBytes", RandomBytes()},
                      TBadListCase{"RelativeAndEmptyPaths", "[Recent]\r\nFile1=relative.csv\r\nFile2=\r\n"},
                      TBadListCase{"AFolder", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quillon::ui
