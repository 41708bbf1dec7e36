// New, Open, Save, Save as, dropped files and the command line, seen through the dialogs
// they show: exact filter texts and indices, the delimiter each filter stands for, the
// status-bar panels, and which dropped names are accepted.

#include <memory>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "UiTestSupport.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the file commands of the main window against scripted dialogs and real files in a temporary
// folder. A test usually loads a start file, queues the dialog results, calls the command, and
// then compares the dialog log, the window's state and panels, the cells and the bytes on disk.
// Queued results are used up in order, so they must be planned before the command that needs them.
// The parameterized suites run one test body over a table of cases: open filters, save filters,
// dropped names and menu actions.
const QString SaveDefaultExt = QStringLiteral(".*.csv|.*.tab|.*.tsv");
const QString Caption = QStringLiteral("Quillon - A simple CSV editor");

// The delimiter panel spells a tab as a word, since the character itself would not be visible;
// other delimiters appear as themselves.
QString DelimiterText(char delimiter) { return delimiter == '\t' ? QStringLiteral("Tab") : QString(QLatin1Char(delimiter)); }

// ---------------------------------------------------------------------------------------
// The dialogs get the exact filter texts and the remembered indices.

class FileDialogs : public FormTest {};

TEST_F(FileDialogs, OpenGetsTheOpenFilterAndTheRememberedIndex)
{
    const QString path = MakeFile("five.csv", "a*b\r\n");
    m_dialogs.PlanFileCancel();
    m_dialogs.PlanFile(path, 5);
    // This index is never seen by a dialog here: the third one opens at 5, left by the second, and
    // 2 shows up only in the state afterwards.
    m_dialogs.PlanFile(path, 2);

    m_form.MenuItemOpenCSVClick(); // cancelled: remembers nothing
    m_form.MenuItemOpenCSVClick();
    m_form.MenuItemOpenCSVClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(OpenDialog(0), OpenDialog(0), OpenDialog(5)));
    for (const TScriptedDialogs::TRecord& record : m_dialogs.Records())
        EXPECT_EQ(record.Text, OpenFilterText);
    EXPECT_EQ(m_form.State().OpenFilterIndex, 2);
    EXPECT_EQ(m_form.State().SaveFilterIndex, 0); // the two dialogs remember separately
}

TEST_F(FileDialogs, SaveAsGetsTheSaveFilterTheRememberedIndexAndTheDefaultExtension)
{
    m_dialogs.PlanFileCancel();
    // The second choice has to come back as the start index of the third dialog, while the third
    // choice, 6, is found only in the state.
    m_dialogs.PlanFile(PathOf("four.csv"), 4);
    m_dialogs.PlanFile(PathOf("six.csv"), 6);

    m_form.MenuItemSaveAsClick();
    m_form.MenuItemSaveAsClick();
    m_form.MenuItemSaveAsClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0), SaveDialog(0), SaveDialog(4)));
    for (const TScriptedDialogs::TRecord& record : m_dialogs.Records()) {
        EXPECT_EQ(record.Text, SaveFilterText);
        // In a record of a save dialog, Caption carries the list of default extensions, not a
        // window title.
        EXPECT_EQ(record.Caption, SaveDefaultExt);
    }
    EXPECT_EQ(m_form.State().SaveFilterIndex, 6);
    EXPECT_EQ(m_form.State().OpenFilterIndex, 0);
}

// A table with a file starts the dialog in its folder with its name, the extension of the
// type chosen last; a new table leaves the dialog where it starts.
TEST_F(FileDialogs, SaveAsStartsAtTheFilesNameInItsFolder)
{
    m_dialogs.PlanFileCancel();
    m_form.MenuItemSaveAsClick();
    ASSERT_EQ(m_dialogs.Records().size(), 1U);
    EXPECT_EQ(m_dialogs.Records()[0].InitialPath, "");
    Load(MakeFile("orders.csv", "a,b\r\n"));
    // Type 8 is the .tsv one, and the save also makes orders.tsv the table's file, so the next
    // dialog has to start at that name.
    m_dialogs.PlanFile(PathOf("orders.tsv"), 8);
    m_form.MenuItemSaveAsClick();
    m_dialogs.PlanFileCancel();
    m_form.MenuItemSaveAsClick();
    const auto& records = m_dialogs.Records();
    // Load has emptied the records, so the dialog shown for the new table is not among these two.
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].InitialPath, PathOf("orders.csv"));
    EXPECT_EQ(records[1].InitialPath, PathOf("orders.tsv"));
}

TEST_F(FileDialogs, CancelledOpenChangesNothing)
{
    // A loaded file with a semicolon gives the window a name, a delimiter and cells that a
    // cancelled Open could wrongly reset.
    Load(MakeFile("start.csv", "a;b\r\n"));
    ExpectCancelledDialogChangesNothing(&TFormMain::MenuItemOpenCSVClick, OpenDialog(0));
}

// ---------------------------------------------------------------------------------------
// Each open filter reads with its own delimiter; index 1 guesses from the first line.

struct TOpenFilterCase {
    const char* Name;
    int FilterIndex;
    // What the state and the panel must show after opening; for an index outside the list it is
    // the delimiter of the file loaded before.
    char Delimiter;
    // The text up to the first occurrence of the delimiter. For the asterisk, "a,b;c|d*e:f$g" is
    // cut to "a,b;c|d".
    const char* FirstCell;
};

void PrintTo(const TOpenFilterCase& c, std::ostream* os) { *os << c.Name; }

class OpenFilter : public FormTest, public ::testing::WithParamInterface<TOpenFilterCase> {};

TEST_P(OpenFilter, ReadsWithItsDelimiterAndShowsIt)
{
    // Each delimiter once, the semicolon twice: every filter cuts the first cell elsewhere.
    const QString path = MakeFile("mixed.csv", "a,b;c|d*e:f$g\th;i\r\n");
    Load(MakeFile("pipes.csv", "p|q\r\n")); // the delimiter an index outside the list keeps
    // The plan comes after the pipe file is loaded, so that '|' is the current delimiter when the
    // dialog returns its index.
    m_dialogs.PlanFile(path, GetParam().FilterIndex);

    m_form.MenuItemOpenCSVClick();

    EXPECT_EQ(m_form.State().CurrentDelimiter, GetParam().Delimiter);
    EXPECT_EQ(m_form.State().OpenFilterIndex, GetParam().FilterIndex);
    EXPECT_EQ(m_form.State().CurrentFileName, path);
    EXPECT_EQ(Table().Cells(0, 0), GetParam().FirstCell);
    EXPECT_EQ(Panel(TStatusPanels::DelimiterPanel), DelimiterText(GetParam().Delimiter));
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), path);
}

// Index 1 is the guess, so the fixed delimiters run from 2 to 8. The save list has no guess and
// starts with the comma at 1, so the same index means different delimiters in the two dialogs.
const TOpenFilterCase OpenFilterCases[] = {
    {"AutomaticGuessesSemicolon", 1, ';', "a,b"},
    {"Comma", 2, ',', "a"},
    {"Semicolon", 3, ';', "a,b"},
    {"Pipe", 4, '|', "a,b;c"},
    {"Asterisk", 5, '*', "a,b;c|d"},
    {"Colon", 6, ':', "a,b;c|d*e"},
    {"DollarSign", 7, '$', "a,b;c|d*e:f"},
    {"Tab", 8, '\t', "a,b;c|d*e:f$g"},
    {"NoneChosenKeepsTheDelimiter", 0, '|', "a,b;c"},
    {"OutsideTheListKeepsTheDelimiter", 9, '|', "a,b;c"},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Indices, OpenFilter, ::testing::ValuesIn(OpenFilterCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FileDialogs, AutomaticRecognitionOfATabFileShowsTabAndSaveWritesTabs)
{
    const QString path = MakeFile("tabs.txt", "a\tb\r\n");
    // With index 1 the delimiter comes from the first line, where the tab is the only candidate;
    // Save then has to write with that guessed tab.
    m_dialogs.PlanFile(path, 1);
    m_form.MenuItemOpenCSVClick();
    ASSERT_EQ(Panel(TStatusPanels::DelimiterPanel), "Tab");

    // Changing a cell makes the bytes below differ from the original file, so they prove that Save
    // really wrote.
    Table().SetCells(1, 0, "c");
    m_form.MenuItemSaveClick();

    EXPECT_EQ(Visible(ReadBytes(path)), "a<TAB>c<CR><LF>");
}

// ---------------------------------------------------------------------------------------
// Each save filter writes with its own delimiter.

struct TSaveFilterCase {
    const char* Name;
    int FilterIndex;
    // The delimiter expected in the written file, the state and the panel alike.
    char Delimiter;
};

void PrintTo(const TSaveFilterCase& c, std::ostream* os) { *os << c.Name; }

class SaveFilter : public FormTest, public ::testing::WithParamInterface<TSaveFilterCase> {};

TEST_P(SaveFilter, WritesWithItsDelimiterAndShowsIt)
{
    // The start file uses the semicolon, which is what indices 0 and 9 must keep.
    Load(MakeFile("start.csv", "a;b\r\nc;d\r\n"));
    // A .txt name suits none of the delimiters in particular, so the one written can only come
    // from the filter index.
    const QString target = PathOf("out.txt");
    m_dialogs.PlanFile(target, GetParam().FilterIndex);

    m_form.MenuItemSaveAsClick();

    const std::string d(1, GetParam().Delimiter);
    // Both sides go through Visible, so that a wrong tab or line end can be read in the failure
    // message.
    EXPECT_EQ(Visible(ReadBytes(target)), Visible("a" + d + "b\r\nc" + d + "d\r\n"));
    EXPECT_EQ(m_form.State().CurrentDelimiter, GetParam().Delimiter);
    EXPECT_EQ(m_form.State().SaveFilterIndex, GetParam().FilterIndex);
    EXPECT_EQ(m_form.State().CurrentFileName, target);
    EXPECT_EQ(Panel(TStatusPanels::DelimiterPanel), DelimiterText(GetParam().Delimiter));
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), target);
    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0))); // Save as says nothing when done
}

// Entries 7 and 8 both write tabs; they differ in the file type offered, .tab or .tsv. Indices 0
// and 9 lie outside the list.
const TSaveFilterCase SaveFilterCases[] = {
    {"Comma", 1, ','},
    {"Semicolon", 2, ';'},
    {"Pipe", 3, '|'},
    {"Asterisk", 4, '*'},
    {"Colon", 5, ':'},
    {"DollarSign", 6, '$'},
    {"TabAsTab", 7, '\t'},
    {"TabAsTsv", 8, '\t'},
    {"NoneChosenKeepsTheDelimiter", 0, ';'},
    {"OutsideTheListKeepsTheDelimiter", 9, ';'},
};

INSTANTIATE_TEST_SUITE_P(Indices, SaveFilter, ::testing::ValuesIn(SaveFilterCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------
// Save.

class SaveCommand : public FormTest {};

TEST_F(SaveCommand, OnANewTableRunsSaveAsThenWritesThereWithoutADialog)
{
    const QString target = PathOf("first.csv");
    // Index 1 is the comma in the save list, hence the commas in the bytes below.
    m_dialogs.PlanFile(target, 1);
    Table().SetCells(0, 0, "one");

    m_form.MenuItemSaveClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0)));
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), target);
    // A new table has six columns, so its first row is 3 letters, 5 commas and CR LF, which makes
    // 10 bytes. The rows after it are not compared.
    EXPECT_EQ(ReadBytes(target).substr(0, 10), "one,,,,,\r\n");

    m_dialogs.ClearRecords();
    Table().SetCells(0, 0, "two");
    // Taken after the edit, so Modified is true here and becomes false through Save. That one
    // field is checked by itself and then set back, so that the comparison covers all the others.
    const TWindowState before = WindowState();
    m_form.MenuItemSaveClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message(Saved(target), "Save")));
    EXPECT_EQ(ReadBytes(target).substr(0, 10), "two,,,,,\r\n");
    TWindowState after = WindowState();
    EXPECT_FALSE(after.Modified);
    after.Modified = before.Modified;
    EXPECT_EQ(after, before); // Save leaves the panels alone
}

TEST_F(SaveCommand, WindowCaptionStaysAfterOpenAndSave)
{
    const QString path = MakeFile("named.csv", "a,b\r\n");
    m_dialogs.PlanFile(path, 1);
    m_form.MenuItemOpenCSVClick();
    EXPECT_EQ(m_form.windowTitle(), Caption);
    m_form.MenuItemSaveClick();
    EXPECT_EQ(m_form.windowTitle(), Caption);
    // Save as gives the table another file, the last chance for a name to slip into the title.
    m_dialogs.PlanFile(PathOf("other.csv"), 1);
    m_form.MenuItemSaveAsClick();
    EXPECT_EQ(m_form.windowTitle(), Caption);
}

// ---------------------------------------------------------------------------------------
// New.

class NewCommand : public FormTest {};

TEST_F(NewCommand, KeepsTheDelimiterEmptiesTheFileNameAndRestoresTheDesignedTable)
{
    std::string big;
    // 30 rows of 10 columns exceed the 18 by 6 of a new table in both directions, so New has to
    // shrink it as well as empty it.
    for (int row = 0; row < 30; ++row)
        big += "1;2;3;4;5;6;7;8;9;10\r\n";
    Load(MakeFile("big.csv", big));
    Table().SetFixedRows(1);

    m_form.MenuItemNewClick();
    // The header row is the user's setting and stays on.
    EXPECT_EQ(Table().FixedRows(), 1);
    Table().SetFixedRows(0);

    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_TRUE(m_form.State().CurrentFileName.isEmpty());
    EXPECT_EQ(m_form.State().CurrentDelimiter, ';');
    EXPECT_EQ(Panel(TStatusPanels::DelimiterPanel), ";");
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), "");
    EXPECT_EQ(Table().RowCount(), 18);
    EXPECT_EQ(Table().ColCount(), 6);
    EXPECT_EQ(Table().FixedRows(), 0);
    EXPECT_EQ(Cells(), TCells(18, std::vector<std::string>(6)));
    EXPECT_FALSE(Modified());

    // With no file name left, Save has to ask for one; cancelling ends the command there. The
    // dialog still opens at 0, as Load went through no save dialog.
    m_dialogs.PlanFileCancel();
    m_form.MenuItemSaveClick();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0)));
}

// ---------------------------------------------------------------------------------------
// Dropped files: which names are accepted, which file is read and how.

struct TDropCase {
    const char* Name;
    const char* FileName;
    // Also decides whether an answer is planned: only an accepted name gets as far as the question
    // about unsaved changes.
    bool Accepted;
};

void PrintTo(const TDropCase& c, std::ostream* os) { *os << c.Name; }

class DroppedName : public FormTest, public ::testing::WithParamInterface<TDropCase> {};

TEST_P(DroppedName, IsOpenedOnlyWithAnAcceptedExtension)
{
    Load(MakeFile("start.csv", "a,b\r\n"));
    Table().SetCells(0, 0, "edited"); // a refused drop must not even ask about it
    // Taken after the edit, so the comparison for a refused name also proves that the edited cell
    // and the modified mark survive.
    const TWindowState before = WindowState();
    const QString path = MakeFile(GetParam().FileName, "x;y\r\n");
    if (GetParam().Accepted)
        m_dialogs.PlanAnswer(TAnswer::No);

    m_form.FormDropFiles({path});

    if (GetParam().Accepted) {
        EXPECT_THAT(Log(m_dialogs), ElementsAre(Question("Save changes to \"start.csv\"?", "Confirmation", true)));
        EXPECT_EQ(m_form.State().CurrentFileName, path);
        // Two cells instead of one "x;y" show that the delimiter was guessed from the dropped
        // file, as the table before it used commas.
        EXPECT_EQ(Cells(), (TCells{{"x", "y"}}));
    } else {
        // The exact text matters: the command line's warning is worded differently, so the two
        // cannot share one expectation.
        EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("This is file extension not supported!", "Warning")));
        EXPECT_EQ(WindowState(), before);
    }
}

// Letter case does not count, but only the last extension does: "x.csv.bak" ends in .bak, and
// "csv" without a dot has no extension at all.
const TDropCase DropCases[] = {
    {"LowerCsv", "lower.csv", true},
    {"CapitalCsv", "CAPITAL.CSV", true},
    {"MixedCaseTsv", "mixed.TsV", true},
    {"Tab", "t.tab", true},
    {"Txt", "t.txt", true},
    {"CsvFollowedByAnotherExtension", "x.csv.bak", false},
    {"NameIsJustCsv", "csv", false},
    {"Xls", "sheet.xls", false},
    {"NoExtension", "plain", false},
};

INSTANTIATE_TEST_SUITE_P(Names, DroppedName, ::testing::ValuesIn(DropCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class DroppedFiles : public FormTest {};

TEST_F(DroppedFiles, OnlyTheFirstOfSeveralIsLoaded)
{
    const QString first = MakeFile("first.csv", "1,2\r\n");
    const QString second = MakeFile("second.csv", "3,4\r\n");
    // An unsupported name after the first must not raise the warning, because only the first name
    // is looked at.
    const QString third = MakeFile("third.xls", "5,6\r\n");

    m_form.FormDropFiles({first, second, third});

    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_EQ(m_form.State().CurrentFileName, first);
    EXPECT_EQ(Cells(), (TCells{{"1", "2"}}));
}

TEST_F(DroppedFiles, EmptyListChangesNothing)
{
    const TWindowState before = WindowState();
    m_form.FormDropFiles({});
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_EQ(WindowState(), before);
}

TEST_F(DroppedFiles, TsvWithSemicolonsIsReadWithTheSemicolon)
{
    // The extension suggests tabs, yet the content decides: the first line holds two semicolons
    // and no tab.
    const QString path = MakeFile("semi.tsv", "a;b;c\r\n1;2;3\r\n");

    m_form.FormDropFiles({path});

    EXPECT_EQ(m_form.State().CurrentDelimiter, ';');
    EXPECT_EQ(Cells(), (TCells{{"a", "b", "c"}, {"1", "2", "3"}}));
    EXPECT_EQ(Panel(TStatusPanels::DelimiterPanel), ";");
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), path);
    // Only the first of the file's two lines is kept, as the guess needs no more; New then has to
    // drop it.
    EXPECT_EQ(m_form.State().FileLines, std::vector<std::string>{"a;b;c"}); // what the guess read

    m_form.MenuItemNewClick();
    EXPECT_THAT(m_form.State().FileLines, IsEmpty());
}

TEST_F(DroppedFiles, WindowDropEventLoadsTheFirstLocalFile)
{
    const QString path = MakeFile("dragged.csv", "d|e\r\n");
    // Qt's drag and drop events hold only a pointer to this data, so both objects are made before
    // the events and outlive them.
    QMimeData files;
    // The remote address comes second, so it must neither be loaded nor stop the drag from being
    // accepted.
    files.setUrls({QUrl::fromLocalFile(path), QUrl(QStringLiteral("https://example.org/remote.csv"))});
    QMimeData text;
    text.setText(QStringLiteral("not a file"));

    // Plain text is tried first: a drag without files must be turned away on entering, before
    // there is any drop.
    QDragEnterEvent enterWithText(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_form, &enterWithText);
    EXPECT_FALSE(enterWithText.isAccepted());
    QDragEnterEvent enterWithFiles(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_form, &enterWithFiles);
    EXPECT_TRUE(enterWithFiles.isAccepted());

    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the file is already loaded when the
    // checks run.
    QCoreApplication::sendEvent(&m_form, &drop);

    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(m_form.State().CurrentFileName, path);
    EXPECT_EQ(m_form.State().CurrentDelimiter, '|');
    EXPECT_EQ(Cells(), (TCells{{"d", "e"}}));
}

// ---------------------------------------------------------------------------------------
// A file named on the command line.

class CommandLine : public FormTest {};

TEST_F(CommandLine, UnsupportedExtensionWarnsAndChangesNothing)
{
    // The content would split well at the semicolon, so the refusal can only come from the
    // extension.
    const QString path = MakeFile("sheet.xls", "a;b\r\n");
    const TWindowState before = WindowState();

    m_form.OpenFromCommandLine(path);

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("This file extension is not supported!", "Warning")));
    EXPECT_EQ(WindowState(), before);
}

TEST_F(CommandLine, RelativeNameIsLoadedUnderItsFullPathWithAGuessedDelimiter)
{
    const QString path = MakeFile("rel.tab", "a$b$c\r\n");
    // The current folder belongs to the whole process. It is put back right after the call, before
    // the checks, so that later tests do not run in a temporary folder about to be removed.
    const QString previous = QDir::currentPath();
    // Should this fail, the folder has not changed, so leaving the test here leaves nothing to
    // restore.
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    m_form.OpenFromCommandLine(QStringLiteral("rel.tab"));
    QDir::setCurrent(previous);

    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_EQ(m_form.State().CurrentFileName, QFileInfo(path).absoluteFilePath());
    // The dollar sign is found by the guess, although the .tab extension would suggest another
    // delimiter.
    EXPECT_EQ(m_form.State().CurrentDelimiter, '$');
    EXPECT_EQ(Cells(), (TCells{{"a", "b", "c"}}));
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), QFileInfo(path).absoluteFilePath());
}

// ---------------------------------------------------------------------------------------
// The menu items reach their commands.

struct TTriggerCase {
    const char* Action;
    // The log entry of the first dialog the command shows. It must also be the only one, since
    // cancelling it ends the command.
    std::string FirstDialog;
};

void PrintTo(const TTriggerCase& c, std::ostream* os) { *os << c.Action; }

class TriggeredAction : public FormTest, public ::testing::WithParamInterface<TTriggerCase> {};

TEST_P(TriggeredAction, RunsItsCommand)
{
    // The window has to be visible beforehand, or the check after a cancelled Quit would say
    // nothing.
    m_form.show();
    Table().SetCells(0, 0, "edited");
    m_dialogs.PlanAnswer(TAnswer::Cancel);
    // Both kinds of cancel are planned because the case decides which one is needed: the question
    // takes the first, the save dialog the second. The other stays unused.
    m_dialogs.PlanFileCancel();
    QAction* action = m_form.Action(GetParam().Action);
    ASSERT_NE(action, nullptr);

    action->trigger();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(GetParam().FirstDialog));
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_EQ(Table().Cells(0, 0), "edited");
}

const std::string AskAboutUntitled = Question("Save changes to \"Untitled\"?", "Confirmation", true);

// New, Open and Quit would lose the edit, so they ask first. Save and Save as keep it, and with no
// file name yet both go straight to the save dialog.
const TTriggerCase TriggerCases[] = {
    {"MenuItemNew", AskAboutUntitled},
    {"MenuItemOpenCSV", AskAboutUntitled},
    {"MenuItemSave", SaveDialog(0)},
    {"MenuItemSaveAs", SaveDialog(0)},
    {"MenuItemQuit", AskAboutUntitled},
};

// The action names serve as test names too, so each may appear only once in the table.
INSTANTIATE_TEST_SUITE_P(Items, TriggeredAction, ::testing::ValuesIn(TriggerCases),
                         [](const auto& info) { return std::string(info.param.Action); });

class ExitCommand : public FormTest {};

TEST_F(ExitCommand, ClosesAnUnmodifiedWindow)
{
    // Shown first, because a window that was never shown is not visible either and the check would
    // pass without any closing.
    m_form.show();
    m_form.Action("MenuItemQuit")->trigger();
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

} // namespace
} // namespace quillon::ui
