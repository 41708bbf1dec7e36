// Regression tests for faults this editor mends, one suite per fault:
// unsaved edits lost without a word, line breaks in cells, the UTF-8 byte-order mark, a
// failed save destroying the old file, Save as answered No changing the format, empty files
// refused, and a failed open leaving the window half-changed.

#include <functional>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>


#include "UiTestSupport.h"
#include "io/FileFaults.h"
#include "grid/model/CellText.h"

namespace quillon::ui {
namespace {

using namespace std::string_literals;
using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the main window through scripted dialogs and checks what the user would see and what ends
// up on disk. A test writes small files, loads one, plans the answers the dialogs will need, and
// runs a menu command, a drop or a close. It then compares the log of dialogs in order, the bytes
// of the files, and often a snapshot of the window's state taken just before the command. Answers
// have to be planned before the command, because the dialogs use them while it runs. Fixtures
// derived from the shared form fixture add the files and the simulated disk faults that a group of
// tests needs.
const QString Untitled = QStringLiteral("Untitled");

// Takes the bare file name, or Untitled for a table without a file, whereas the two messages below
// carry the full path.
QString SaveChanges(const QString& name) { return QStringLiteral("Save changes to \"%1\"?").arg(name); }
QString UnableToOpen(const QString& path) { return QStringLiteral("Unable to open file \"%1\"").arg(path); }
QString UnableToCreate(const QString& path) { return QStringLiteral("Unable to create file \"%1\"").arg(path); }

// ---------------------------------------------------------------------------------------
// Unsaved edits are never lost silently.

// The commands that replace or drop the table.
enum class TCommand { New, Open, Drop, Close, Exit };

// The result also becomes part of the parameterized tests' names, where GoogleTest accepts
// letters, digits and underscores, so the texts have to stay plain words.
const char* Name(TCommand command)
{
    switch (command) {
    case TCommand::New: return "New";
    case TCommand::Open: return "Open";
    case TCommand::Drop: return "Drop";
    case TCommand::Close: return "Close";
    case TCommand::Exit: return "Exit";
    }
    return "?";
}

const char* Name(TAnswer answer)
{
    switch (answer) {
    case TAnswer::Yes: return "Yes";
    case TAnswer::No: return "No";
    case TAnswer::Cancel: return "Cancel";
    }
    return "?";
}

void PrintTo(TCommand command, std::ostream* os) { *os << Name(command); }

class UnsavedEditsAreNeverLostSilently : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        m_old = MakeFile("old.csv", "a,b\r\n1,2\r\n");
        m_next = MakeFile("next.csv", "x;y\r\n");
        Load(m_old);
        // WentOn judges Close and Exit by the window no longer being visible. Were it never shown,
        // those commands would seem to have worked before they ran.
        m_form.show();
    }

    // Runs the command; `next.csv` is what Open and a drop load.
    void Run(TCommand command)
    {
        switch (command) {
        case TCommand::New: m_form.MenuItemNewClick(); break;
        // The path is not passed here: a test that expects the open dialog to appear plans m_next
        // for it first, while the drop below hands the path over directly.
        case TCommand::Open: m_form.MenuItemOpenCSVClick(); break;
        case TCommand::Drop: m_form.FormDropFiles({m_next}); break;
        case TCommand::Close: m_form.close(); break;
        case TCommand::Exit: m_form.Action("MenuItemQuit")->trigger(); break;
        }
    }

    // Whether the command did its work: the window went, or the table was replaced.
    bool WentOn(TCommand command)
    {
        switch (command) {
        case TCommand::New:
            // A new table has 18 rows where old.csv has two, and the cell at column 0, row 1,
            // which the tests edit, must be empty again.
            return m_form.State().CurrentFileName.isEmpty() && Table().RowCount() == 18
                && Table().Cells(0, 1).empty();
        case TCommand::Open:
        case TCommand::Drop:
            // The file holds "x;y", so two cells also show that the semicolon was recognised, not
            // just that some file was read.
            return m_form.State().CurrentFileName == m_next && Cells() == TCells{{"x", "y"}};
        case TCommand::Close:
        case TCommand::Exit:
            return !m_form.isVisible();
        }
        return false;
    }

    QString m_old;
    QString m_next;
};

struct TCommandAnswer {
    TCommand Command;
    TAnswer Answer;
};

void PrintTo(const TCommandAnswer& c, std::ostream* os) { *os << Name(c.Command) << Name(c.Answer); }

// Crosses five commands with three answers into 15 cases, named by joining both words, such as
// NewYes or ExitCancel.
std::vector<TCommandAnswer> EveryCommandAndAnswer()
{
    std::vector<TCommandAnswer> cases;
    for (const TCommand command : {TCommand::New, TCommand::Open, TCommand::Drop, TCommand::Close, TCommand::Exit})
        for (const TAnswer answer : {TAnswer::Yes, TAnswer::No, TAnswer::Cancel})
            cases.push_back({command, answer});
    return cases;
}

class UnsavedEditsAnswered : public UnsavedEditsAreNeverLostSilently,
                             public ::testing::WithParamInterface<TCommandAnswer> {};

TEST_P(UnsavedEditsAnswered, YesSavesNoDiscardsCancelStops)
{
    const auto [command, answer] = GetParam();
    // SetCells takes the column first and then the row, so this replaces the "1" that starts the
    // second line of old.csv. The saved file then reads "changed,2" there.
    Table().SetCells(0, 1, "changed");
    // Taken after the edit, so that the Cancel case can demand the edited state back, change
    // included, rather than the state as loaded.
    const TWindowState edited = WindowState();
    m_dialogs.PlanAnswer(answer);
    // Cancel ends the command at the question, so the open dialog is reached, and a file planned
    // for it, just for Yes and No.
    if (command == TCommand::Open && answer != TAnswer::Cancel)
        m_dialogs.PlanFile(m_next, 1);

    Run(command);

    // The log is built in the order the user meets the dialogs. Open answered Yes gives three
    // entries: the question, the message that old.csv was saved, and the open dialog. Close
    // answered No gives the question alone.
    std::vector<std::string> expected{Question(SaveChanges("old.csv"), "Confirmation", true)};
    if (answer == TAnswer::Yes)
        expected.push_back(Message(Saved(m_old), "Save"));
    if (command == TCommand::Open && answer != TAnswer::Cancel)
        expected.push_back(OpenDialog(0));
    EXPECT_EQ(Log(m_dialogs), expected);
    EXPECT_TRUE(m_dialogs.AllAnswersUsed());

    // The file may change on Yes alone. After No the edit is dropped and after Cancel it stays in
    // the window, and in both cases the disk keeps the old bytes.
    EXPECT_EQ(ReadBytes(m_old), answer == TAnswer::Yes ? "a,b\r\nchanged,2\r\n" : "a,b\r\n1,2\r\n");
    if (answer == TAnswer::Cancel) {
        EXPECT_EQ(WindowState(), edited);
        EXPECT_TRUE(m_form.isVisible());
    } else {
        EXPECT_TRUE(WentOn(command));
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, UnsavedEditsAnswered, ::testing::ValuesIn(EveryCommandAndAnswer()),
                         [](const auto& info) {
                             return std::string(Name(info.param.Command)) + Name(info.param.Answer);
                         });

class UnmodifiedTableAsksNothing : public UnsavedEditsAreNeverLostSilently,
                                   public ::testing::WithParamInterface<TCommand> {};

TEST_P(UnmodifiedTableAsksNothing, AfterASave)
{
    Table().SetCells(0, 1, "changed");
    m_form.MenuItemSaveClick();
    // Drops the message that the save itself showed, so the log compared below holds nothing but
    // what the command brings up.
    m_dialogs.ClearRecords();
    if (GetParam() == TCommand::Open)
        m_dialogs.PlanFile(m_next, 1);

    Run(GetParam());

    const std::vector<std::string> expected =
        GetParam() == TCommand::Open ? std::vector<std::string>{OpenDialog(0)} : std::vector<std::string>{};
    EXPECT_EQ(Log(m_dialogs), expected);
    EXPECT_TRUE(WentOn(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Commands, UnmodifiedTableAsksNothing,
                         ::testing::Values(TCommand::New, TCommand::Open, TCommand::Drop, TCommand::Close,
                                           TCommand::Exit),
                         [](const auto& info) { return std::string(Name(info.param)); });

TEST_F(UnsavedEditsAreNeverLostSilently, FreshWindowAndJustLoadedTableCloseWithoutAQuestion)
{
    // The second window gets its own dialogs, so its log stays apart from that of m_form. One
    // window has never loaded anything and the other has just loaded old.csv; neither may ask.
    TScriptedDialogs freshDialogs;
    TFormMain fresh(freshDialogs, SettingsPath());
    fresh.show();
    EXPECT_TRUE(fresh.close());
    EXPECT_THAT(Log(freshDialogs), IsEmpty());

    EXPECT_TRUE(m_form.close());
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

// Any change of a cell or of the table's shape counts; an edit that changes nothing does not.
struct TEdit {
    const char* Name;
    std::function<void(grid::TGridTable&)> Apply;
    bool Changes;
};

void PrintTo(const TEdit& edit, std::ostream* os) { *os << edit.Name; }

class EveryChangeCountsAsModified : public UnsavedEditsAreNeverLostSilently,
                                    public ::testing::WithParamInterface<TEdit> {};

TEST_P(EveryChangeCountsAsModified, AndIsAskedAboutOnClose)
{
    GetParam().Apply(Table());
    // An answer is planned just for edits that should raise the question, as AllAnswersUsed below
    // would fail on one left over. Cancel then keeps the window open, so close() returning false
    // goes together with a real change.
    if (GetParam().Changes)
        m_dialogs.PlanAnswer(TAnswer::Cancel);

    const bool closed = m_form.close();

    EXPECT_EQ(closed, !GetParam().Changes);
    EXPECT_EQ(Log(m_dialogs).size(), GetParam().Changes ? 1U : 0U);
    EXPECT_TRUE(m_dialogs.AllAnswersUsed());
}

// All entries start from the two-by-two table "a,b" over "1,2". SetCells names the column first,
// while the model's index names the row first. The last four write a text or a count that is
// already there, such as "a" at the top left or a row count of 2, and must leave the table
// unmodified.
const TEdit Edits[] = {
    {"SetCells", [](grid::TGridTable& t) { t.SetCells(1, 0, "B"); }, true},
    {"ModelSetData", [](grid::TGridTable& t) { t.setData(t.index(1, 1), "two", Qt::EditRole); }, true},
    {"SetRowTexts", [](grid::TGridTable& t) { t.SetRowTexts(1, {"1", "3"}); }, true},
    {"ClearRow", [](grid::TGridTable& t) { t.ClearRow(0); }, true},
    {"InsertRow", [](grid::TGridTable& t) { t.InsertRow(1); }, true},
    {"DeleteRow", [](grid::TGridTable& t) { t.DeleteRow(0); }, true},
    {"InsertColumn", [](grid::TGridTable& t) { t.InsertColumn(0); }, true},
    {"DeleteColumn", [](grid::TGridTable& t) { t.DeleteColumn(1); }, true},
    {"MoveRow", [](grid::TGridTable& t) { t.MoveRow(0, 1); }, true},
    {"MoveColumn", [](grid::TGridTable& t) { t.MoveColumn(1, 0); }, true},
    {"SetRowCount", [](grid::TGridTable& t) { t.SetRowCount(5); }, true},
    {"SetColCount", [](grid::TGridTable& t) { t.SetColCount(1); }, true},
    {"SameTextThroughSetCells", [](grid::TGridTable& t) { t.SetCells(0, 0, "a"); }, false},
    {"SameTextThroughTheModel", [](grid::TGridTable& t) { t.setData(t.index(1, 0), "1", Qt::EditRole); }, false},
    {"SameRowCount", [](grid::TGridTable& t) { t.SetRowCount(2); }, false},
    {"SameColCount", [](grid::TGridTable& t) { t.SetColCount(2); }, false},
};

INSTANTIATE_TEST_SUITE_P(Edits, EveryChangeCountsAsModified, ::testing::ValuesIn(Edits),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(UnsavedEditsAreNeverLostSilently, UntitledTableAnsweredYesSavesAsThenGoesOn)
{
    m_form.MenuItemNewClick();
    Table().SetCells(2, 3, "kept");
    m_dialogs.ClearRecords();
    const QString target = PathOf("fresh.csv");
    m_dialogs.PlanAnswer(TAnswer::Yes);
    // Filter 2 of the save dialog writes semicolons, which the expected bytes below depend on.
    m_dialogs.PlanFile(target, 2);

    m_form.MenuItemNewClick();

    // No "saved" message follows the save dialog here, unlike a plain Save to a file that already
    // has a name.
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Question(SaveChanges(Untitled), "Confirmation", true), SaveDialog(0)));
    std::string written;
    // A new table is 18 rows of six columns, so an empty row is five semicolons. The text set at
    // column 2, row 3 comes after two of them in the fourth line.
    for (int row = 0; row < 18; ++row)
        written += row == 3 ? ";;kept;;;\r\n" : ";;;;;\r\n";
    EXPECT_EQ(Visible(ReadBytes(target)), Visible(written));
    EXPECT_TRUE(m_form.State().CurrentFileName.isEmpty()); // the New went on after the save
    EXPECT_TRUE(Table().Cells(2, 3).empty());
}

TEST_F(UnsavedEditsAreNeverLostSilently, UntitledTableAnsweredYesStopsWhenSaveAsIsCancelled)
{
    m_form.MenuItemNewClick();
    Table().SetCells(0, 0, "kept");
    m_dialogs.ClearRecords();
    m_dialogs.PlanAnswer(TAnswer::Yes);
    // Cancelling the save dialog must count as not saved. If the close went ahead regardless, the
    // table the user had just asked to keep would be lost.
    m_dialogs.PlanFileCancel();

    EXPECT_FALSE(m_form.close());

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Question(SaveChanges(Untitled), "Confirmation", true), SaveDialog(0)));
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_EQ(Table().Cells(0, 0), "kept");
    EXPECT_TRUE(Modified());
}

class YesStopsWhenTheSaveFails : public UnsavedEditsAreNeverLostSilently,
                                 public ::testing::WithParamInterface<TCommand> {};

TEST_P(YesStopsWhenTheSaveFails, AndShowsWhy)
{
    // The table's file sits in a folder that is gone by the time the table is saved.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("gone"));
    const QString inGone = MakeFile("gone/table.csv", "a,b\r\n");
    Load(inGone);
    Table().SetCells(0, 0, "changed");
    // The folder goes after the load, so the table is open and edited when the save finds nowhere
    // to create its file.
    ASSERT_TRUE(QDir(PathOf("gone")).removeRecursively());
    const TWindowState edited = WindowState();
    m_dialogs.PlanAnswer(TAnswer::Yes);

    // No file is planned even for Open: the failed save has to stop the command before its own
    // dialog comes up, and the log below shows the question and the error alone.
    Run(GetParam());

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Question(SaveChanges("table.csv"), "Confirmation", true),
                                            Error(UnableToCreate(inGone))));
    EXPECT_EQ(WindowState(), edited);
    EXPECT_TRUE(m_form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Commands, YesStopsWhenTheSaveFails,
                         ::testing::Values(TCommand::New, TCommand::Open, TCommand::Drop, TCommand::Close,
                                           TCommand::Exit),
                         [](const auto& info) { return std::string(Name(info.param)); });

// ---------------------------------------------------------------------------------------
// Line breaks inside cells survive.

class LineBreaksInsideCellsSurvive : public FormTest {};

TEST_F(LineBreaksInsideCellsSurvive, OpenAndSaveAtOnceWritesTheSameBytes)
{
    // The second quoted cell holds an empty line between its texts. A reader that skipped blank
    // lines or joined breaks would lose it, and the saved bytes would differ.
    const std::string bytes = "\"one\r\ntwo\",plain\r\nc,\"three\r\nfour\r\n\r\nfive\"\r\n";
    const QString path = MakeFile("multi.csv", bytes);
    Load(path);
    ASSERT_EQ(Cells(), (TCells{{"one\r\ntwo", "plain"}, {"c", "three\r\nfour\r\n\r\nfive"}}));

    m_form.MenuItemSaveClick();

    // Visible spells out control bytes, CR LF as <CR><LF>, so a mismatch in line ends can be read
    // in the failure message.
    EXPECT_EQ(Visible(ReadBytes(path)), Visible(bytes));
}

TEST_F(LineBreaksInsideCellsSurvive, BareBreaksAreShownAsMarksAndWrittenAsCrLfInsideQuotes)
{
    const QString path = MakeFile("bare.csv", "\"lf\nonly\",\"cr\ronly\"\r\n");
    Load(path);
    const QString mark(QChar(grid::LineBreakMark));
    EXPECT_EQ(Table().data(Table().index(0, 0), Qt::DisplayRole).toString(), "lf" + mark + "only");
    EXPECT_EQ(Table().data(Table().index(0, 1), Qt::DisplayRole).toString(), "cr" + mark + "only");

    m_form.MenuItemSaveClick();

    EXPECT_EQ(Visible(ReadBytes(path)), Visible("\"lf\r\nonly\",\"cr\r\nonly\"\r\n"));
}

// Cells get bare breaks from typing and pasting too, not only from files. The grid shows each
// break as one mark; the editor gets real breaks, and hands back the bytes unchanged when the
// user leaves the text as it was.
TEST_F(LineBreaksInsideCellsSurvive, GridShowsOneMarkPerBreakAndAnUnchangedEditKeepsTheBytes)
{
    // Cell is what the table stores, Shown the display text with one mark per break, and Edited
    // the editor's text, in which a break of any kind is a single line feed.
    struct TCase {
        std::string Cell;
        QString Shown;
        QString Edited;
    };
    const QString mark(QChar(grid::LineBreakMark));
    // CR LF is one break, but LF followed by CR is two, so "a\n\rb" gets two marks. Breaks at the
    // very start or end of a cell count like those in the middle.
    const TCase cases[] = {
        {"a\r\nb", "a" + mark + "b", "a\nb"},
        {"a\nb", "a" + mark + "b", "a\nb"},
        {"a\rb", "a" + mark + "b", "a\nb"},
        {"a\r\n\r\nb", "a" + mark + mark + "b", "a\n\nb"},
        {"a\n\rb", "a" + mark + mark + "b", "a\n\nb"},
        {"\r\nlead", mark + "lead", "\nlead"},
        {"trail\n", "trail" + mark, "trail\n"},
        {"none", "none", "none"},
    };
    Table().SetColCount(static_cast<int>(std::size(cases)));
    for (int col = 0; col < Table().ColCount(); ++col)
        Table().SetCells(col, 0, cases[col].Cell);
    // Filling the cells counted as edits. Marking the history clean here lets the final Modified()
    // check speak for the setData calls alone.
    History().SetClean();

    for (int col = 0; col < Table().ColCount(); ++col) {
        const TCase& c = cases[col];
        SCOPED_TRACE(Visible(c.Cell));
        const QModelIndex index = Table().index(0, col);
        EXPECT_EQ(Table().data(index, Qt::DisplayRole).toString(), c.Shown);
        EXPECT_EQ(Table().data(index, Qt::EditRole).toString(), c.Edited);
        // What the in-place editor hands back when the user leaves the text as it was.
        EXPECT_TRUE(Table().setData(index, c.Edited, Qt::EditRole));
        // For "a\rb" the editor hands back "a\nb", which is what it was given, so the cell keeps
        // its lone CR. Storing the editor's text as it stands would change the bytes without the
        // user having edited anything.
        EXPECT_EQ(Visible(Table().Cells(col, 0)), Visible(c.Cell));
    }
    EXPECT_FALSE(Modified());
}

TEST_F(LineBreaksInsideCellsSurvive, ATypedBreakIsCrLf)
{
    Load(MakeFile("edit.csv", "\"a\nb\",x\r\n"));

    // The text now differs from what the editor was given, so the whole cell is rewritten: the old
    // bare line feed between a and b becomes CR LF along with the newly typed break.
    Table().setData(Table().index(0, 0), "a\nb\nc", Qt::EditRole);

    EXPECT_EQ(Visible(Table().Cells(0, 0)), Visible("a\r\nb\r\nc"));
    EXPECT_TRUE(Modified());
}

// ---------------------------------------------------------------------------------------
// The UTF-8 byte-order mark is read past and written back.

class ByteOrderMarkIsKept : public FormTest {};

// Kept as a string of its own and joined with + because a hex escape runs on over any hex digits
// after it: written in one literal, the "a" of "a,b" would be taken into the last escape.
const std::string Bom = "\xEF\xBB\xBF";

TEST_F(ByteOrderMarkIsKept, LoadingSkipsItAndSavingWritesItBack)
{
    // The opening quote comes right after the mark. Unless the mark is skipped first, the quote is
    // no longer the first character of its cell, and the comma inside "a,b" could be taken for a
    // delimiter.
    const std::string bytes = Bom + "\"a,b\",c\r\nd,e\r\n";
    const QString path = MakeFile("bom.csv", bytes);
    Load(path);

    EXPECT_EQ(Cells(), (TCells{{"a,b", "c"}, {"d", "e"}}));
    m_form.MenuItemSaveClick();
    EXPECT_EQ(Visible(ReadBytes(path)), Visible(bytes));
}

TEST_F(ByteOrderMarkIsKept, GuessAndQuotedFirstCellUnderAutomaticRecognition)
{
    // Filter 1 leaves the delimiter to be guessed. The guess has to come out as a semicolon, and
    // the one between the quotes must stay text, giving three cells and not four.
    const QString path = MakeFile("bom-semi.csv", Bom + "\"x;1\";y;z\r\n");
    m_dialogs.PlanFile(path, 1);

    m_form.MenuItemOpenCSVClick();

    EXPECT_EQ(m_form.State().CurrentDelimiter, ';');
    EXPECT_EQ(Cells(), (TCells{{"x;1", "y", "z"}}));
}

TEST_F(ByteOrderMarkIsKept, NewTablesAndFilesWithoutOneAreWrittenWithoutIt)
{
    // The marked file is loaded first on purpose: if the mark were remembered beyond its own file,
    // it would turn up in the plain file saved next. The same is done again below before the new
    // table.
    Load(MakeFile("bom.csv", Bom + "a,b\r\n"));
    const QString plain = MakeFile("plain.csv", "c,d\r\n");
    Load(plain);
    m_form.MenuItemSaveClick();
    EXPECT_EQ(Visible(ReadBytes(plain)), "c,d<CR><LF>");

    Load(PathOf("bom.csv"));
    m_form.MenuItemNewClick();
    Table().SetCells(0, 0, "v");
    const QString fresh = PathOf("fresh.csv");
    m_dialogs.PlanFile(fresh, 1);
    m_form.MenuItemSaveClick();
    // A new table's first line is "v" and five commas, six bytes, and with CR LF eight. A mark at
    // the front would push the line three bytes along and show up in this slice.
    EXPECT_EQ(Visible(ReadBytes(fresh).substr(0, 8)), "v,,,,,<CR><LF>");
}

// ---------------------------------------------------------------------------------------
// Saving never destroys the file it replaces.

class SaveNeverDestroysTheFileItReplaces : public FormTest {
protected:
    [[nodiscard]] QStringList FolderEntries() const
    {
        // Hidden entries are listed too, so that a temporary file left behind is seen even if its
        // name starts with a dot.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(SaveNeverDestroysTheFileItReplaces, FailedWriteShowsTheErrorAndKeepsTheOldFile)
{
    const QString path = MakeFile("old.csv", "a,b\r\n1,2\r\n");
    Load(path);
    // 64 KiB in one cell is far over the 1,024 bytes allowed below, so the write is sure to run
    // into the limit.
    Table().SetCells(0, 1, std::string(64 * 1024, 'x'));
    const TWindowState edited = WindowState();
    {
        // The limit holds for this block alone, so it covers the save and is gone before the
        // checks that follow.
        FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Ok());
        m_form.MenuItemSaveClick();
    }

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Error("Stream write error: File too large (" + path + ")")));
    EXPECT_EQ(ReadBytes(path), "a,b\r\n1,2\r\n");
    EXPECT_EQ(FolderEntries(), QStringList{"old.csv"}); // no half-written copy left behind
    EXPECT_EQ(WindowState(), edited);
}

// A folder that takes no new file, while the file itself can be written. The folder refuses
// the temporary file here through csv::TFileFaults, since root may write any folder.
class FolderTakesNoNewFile : public SaveNeverDestroysTheFileItReplaces {
protected:
    const QString m_name = QStringLiteral("data.csv");
    QTemporaryDir m_cache;
    // Nothing calls this object; the fault lasts as long as the object does. As a member it is in
    // place before SetUp and through the whole test body.
    const io::TFileFaults m_noNewFiles{{.RefuseTemporaryFiles = true}};
};

TEST_F(FolderTakesNoNewFile, SaveRewritesTheFileInPlace)
{
    // Points the cache home at a folder of the test's own. The copy made while the file is
    // rewritten goes there, so it neither touches the user's cache nor appears among the entries
    // of the data folder.
    const CacheHomeGuard cache(m_cache.path().toStdString());
    const QString path = MakeFile(m_name, "a,b\r\n1,2\r\n");
    Load(path);
    Table().SetCells(0, 1, "new");

    m_form.MenuItemSaveClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message(Saved(path), "Save")));
    EXPECT_EQ(ReadBytes(path), "a,b\r\nnew,2\r\n");
    EXPECT_FALSE(Modified());
    EXPECT_EQ(FolderEntries(), QStringList{m_name});
    EXPECT_THAT(QDir(m_cache.filePath("quillon")).entryList(QDir::Files), IsEmpty()); // the copy is gone
}

TEST_F(FolderTakesNoNewFile, WithoutRoomForTheCopyTheSaveFailsAndKeepsTheOldFile)
{
    const QString notAFolder = m_cache.filePath("file");
    // A plain file now stands where the cache folder should be, so no folder can be made beneath
    // it for the copy. Without a copy to fall back on, the save must give up before it touches the
    // old bytes.
    WriteBytes(notAFolder, "in the way");
    const CacheHomeGuard cache(notAFolder.toStdString());
    const QString path = MakeFile(m_name, "a,b\r\n");
    Load(path);
    Table().SetCells(0, 0, "new");

    m_form.MenuItemSaveClick();

    // The error names the table's file, which is what the user asked to save, and not the place
    // where the copy could not go.
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Error(UnableToCreate(path))));
    EXPECT_EQ(ReadBytes(path), "a,b\r\n");
    EXPECT_TRUE(Modified());
}

// A file its owner may not write is not replaced, although the folder would allow it: Save
// and Save as show the error, the file keeps its bytes and the table its changes. The owner's
// bits decide here (csv::TFileFaults), as they do for every user but root.
class ReadOnlyFileIsNotReplaced : public SaveNeverDestroysTheFileItReplaces {
protected:
    void SetUp() override
    {
        SaveNeverDestroysTheFileItReplaces::SetUp();
        m_locked = MakeFile("locked.csv", "a,b\r\n");
        // Read permission stays, so the file can still be loaded; what is taken away is writing,
        // for owner, group and others alike.
        ASSERT_TRUE(QFile::setPermissions(m_locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                        | QFileDevice::ReadOther));
    }

    [[nodiscard]] static QString ReadOnly(const QString& path)
    {
        return QStringLiteral("Unable to write file \"%1\": it is read-only").arg(path);
    }

    QString m_locked;
    const io::TFileFaults m_asOwner{{.OwnerBitsOnly = true}};
};

TEST_F(ReadOnlyFileIsNotReplaced, BySave)
{
    Load(m_locked);
    Table().SetCells(0, 0, "new");
    const TWindowState edited = WindowState();

    m_form.MenuItemSaveClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Error(ReadOnly(m_locked))));
    EXPECT_EQ(ReadBytes(m_locked), "a,b\r\n");
    EXPECT_EQ(WindowState(), edited);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(FolderEntries(), QStringList{"locked.csv"});
}

TEST_F(ReadOnlyFileIsNotReplaced, BySaveAs)
{
    Load(MakeFile("old.csv", "x,y\r\n"));
    Table().SetCells(0, 0, "new");
    const TWindowState edited = WindowState();
    m_dialogs.PlanFile(m_locked, 1);
    // Agreeing to overwrite does not lift the protection: the question comes first, and the
    // read-only error still follows it.
    m_dialogs.PlanAnswer(TAnswer::Yes);

    m_form.MenuItemSaveAsClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(SaveDialog(0), Question(m_locked + " exists. Overwrite this file?",
                                                                   "Save as...", false),
                                            Error(ReadOnly(m_locked))));
    EXPECT_EQ(ReadBytes(m_locked), "a,b\r\n");
    TWindowState after = WindowState();
    // The save dialog's filter is remembered even when the save fails. Setting that one field back
    // lets the comparison cover the rest of the snapshot, which must not have moved.
    after.SaveFilterIndex = edited.SaveFilterIndex;
    EXPECT_EQ(after, edited);
    EXPECT_EQ(FolderEntries(), (QStringList{"locked.csv", "old.csv"}));
}

struct TUnwritableTarget {
    const char* Name;
    const char* Target;   // relative to the temporary folder
    bool IsFolder;        // the target exists as a folder, so Save as asks first
};

void PrintTo(const TUnwritableTarget& target, std::ostream* os) { *os << target.Name; }

class UnwritableSaveAsTarget : public SaveNeverDestroysTheFileItReplaces,
                               public ::testing::WithParamInterface<TUnwritableTarget> {};

TEST_P(UnwritableSaveAsTarget, ShowsTheErrorAndKeepsFileNameDelimiterAndPanels)
{
    Load(MakeFile("old.csv", "a,b\r\n"));
    const QString target = PathOf(GetParam().Target);
    if (GetParam().IsFolder) {
        ASSERT_TRUE(QDir().mkpath(target));
    }
    const TWindowState before = WindowState();
    // Filter 7 is a choice the window did not hold before, so the checks below can tell that the
    // filter was remembered while the file name and the rest stayed put.
    m_dialogs.PlanFile(target, 7);
    if (GetParam().IsFolder)
        m_dialogs.PlanAnswer(TAnswer::Yes);

    m_form.MenuItemSaveAsClick();

    std::vector<std::string> expected{SaveDialog(0)};
    if (GetParam().IsFolder)
        expected.push_back(Question(target + " exists. Overwrite this file?", "Save as...", false));
    // Whether or not the overwrite question was asked first, both targets end in the same error,
    // naming the chosen target.
    expected.push_back(Error(UnableToCreate(target)));
    EXPECT_EQ(Log(m_dialogs), expected);
    TWindowState after = WindowState();
    EXPECT_EQ(after.SaveFilterIndex, 7);
    after.SaveFilterIndex = before.SaveFilterIndex;
    EXPECT_EQ(after, before);
    // The folder in the way must still be a folder afterwards, and the missing one must not have
    // been created as a folder by the target's name.
    EXPECT_EQ(QFileInfo(target).isDir(), GetParam().IsFolder);
    EXPECT_EQ(ReadBytes(PathOf("old.csv")), "a,b\r\n");
}

const TUnwritableTarget UnwritableTargets[] = {
    {"InAMissingFolder", "missing/new.tab", false},
    {"AFolderInTheWay", "taken.tab", true},
};

INSTANTIATE_TEST_SUITE_P(Targets, UnwritableSaveAsTarget, ::testing::ValuesIn(UnwritableTargets),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------
// Save as answered No to the overwrite question changes nothing but the remembered filter.

class SaveAsAnsweredNoChangesNothingButTheFilterIndex : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        m_old = MakeFile("old.csv", "a,b\r\n1,2\r\n");
        m_other = MakeFile("other.tsv", "keep");
        Load(m_old);
        // Leaves an edit pending, so the tests can tell which file receives it: the "z" must turn
        // up in the file that was really saved and stay out of the other.
        Table().SetCells(0, 0, "z");
    }

    QString m_old;
    QString m_other;
};

TEST_F(SaveAsAnsweredNoChangesNothingButTheFilterIndex, ThenSaveWritesTheOldFileInItsOldFormat)
{
    const TWindowState before = WindowState();
    m_dialogs.PlanFile(m_other, 8);
    m_dialogs.PlanAnswer(TAnswer::No);

    m_form.MenuItemSaveAsClick();

    EXPECT_THAT(Log(m_dialogs),
                ElementsAre(SaveDialog(0), Question(m_other + " exists. Overwrite this file?", "Save as...", false)));
    TWindowState after = WindowState();
    EXPECT_EQ(after.SaveFilterIndex, 8);
    after.SaveFilterIndex = before.SaveFilterIndex;
    EXPECT_EQ(after, before);
    EXPECT_EQ(ReadBytes(m_other), "keep");

    m_dialogs.ClearRecords();
    // The refused Save as had offered another path and filter 8. A plain Save must still go to
    // old.csv with commas, so a path or delimiter taken over before the answer would show here.
    m_form.MenuItemSaveClick();

    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message(Saved(m_old), "Save")));
    EXPECT_EQ(ReadBytes(m_old), "z,b\r\n1,2\r\n");
    EXPECT_EQ(ReadBytes(m_other), "keep");
}

TEST_F(SaveAsAnsweredNoChangesNothingButTheFilterIndex, YesOverwritesInTheChosenFormat)
{
    m_dialogs.PlanFile(m_other, 8);
    m_dialogs.PlanAnswer(TAnswer::Yes);

    m_form.MenuItemSaveAsClick();

    EXPECT_THAT(Log(m_dialogs),
                ElementsAre(SaveDialog(0), Question(m_other + " exists. Overwrite this file?", "Save as...", false)));
    // Filter 8 writes tabs: "z,b" over "1,2" goes out as "z\tb" over "1\t2". The old file keeps
    // its "a", since the edit went to the new one.
    EXPECT_EQ(ReadBytes(m_other), "z\tb\r\n1\t2\r\n");
    EXPECT_EQ(ReadBytes(m_old), "a,b\r\n1,2\r\n");
    EXPECT_EQ(m_form.State().CurrentFileName, m_other);
    EXPECT_EQ(m_form.State().CurrentDelimiter, '\t');
    EXPECT_EQ(Panel(TStatusPanels::DelimiterPanel), "Tab");
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), m_other);
    EXPECT_FALSE(Modified());
}

TEST_F(SaveAsAnsweredNoChangesNothingButTheFilterIndex, CancelledDialogChangesNothingAtAll)
{
    ExpectCancelledDialogChangesNothing(&TFormMain::MenuItemSaveAsClick, SaveDialog(0));
}

// ---------------------------------------------------------------------------------------
// An empty file opens as an empty table.

struct TEmptyOpen {
    const char* Name;
    int FilterIndex;   // 0: dropped
    char Delimiter;
};

void PrintTo(const TEmptyOpen& way, std::ostream* os) { *os << way.Name; }

class EmptyFileOpensAsAnEmptyTable : public FormTest, public ::testing::WithParamInterface<TEmptyOpen> {};

TEST_P(EmptyFileOpensAsAnEmptyTable, InsteadOfFailing)
{
    // The cells loaded here also have to go: an empty file replaces them with no rows and no
    // columns, not with one empty cell.
    Load(MakeFile("pipes.csv", "a|b\r\n")); // so that the delimiter visibly changes
    const QString empty = MakeFile("empty.csv", "");
    const bool dropped = GetParam().FilterIndex == 0;

    if (dropped) {
        m_form.FormDropFiles({empty});
    } else {
        m_dialogs.PlanFile(empty, GetParam().FilterIndex);
        m_form.MenuItemOpenCSVClick();
    }

    // A drop brings its path along, so no dialog opens and the log stays empty.
    const std::vector<std::string> expected =
        dropped ? std::vector<std::string>{} : std::vector<std::string>{OpenDialog(0)};
    EXPECT_EQ(Log(m_dialogs), expected);
    EXPECT_EQ(m_form.State().CurrentFileName, empty);
    EXPECT_EQ(m_form.State().CurrentDelimiter, GetParam().Delimiter);
    EXPECT_EQ(Panel(TStatusPanels::DelimiterPanel), QString(QLatin1Char(GetParam().Delimiter)));
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), empty);
    EXPECT_EQ(Table().RowCount(), 0);
    EXPECT_EQ(Table().ColCount(), 0);
    EXPECT_FALSE(Modified());

    m_dialogs.ClearRecords();
    m_form.MenuItemSaveClick();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message(Saved(empty), "Save")));
    // Saving a table without rows writes no bytes at all, not even a line end, so the empty file
    // comes through open and save unchanged.
    EXPECT_EQ(ReadBytes(empty), "");
}

// With nothing in the file to guess from, automatic recognition and a drop both fall back to the
// comma, even though the table before used "|". A filter that names its delimiter is obeyed, as
// with 3 and the semicolon.
const TEmptyOpen EmptyOpens[] = {
    {"AutomaticRecognition", 1, ','},
    {"SemicolonFilter", 3, ';'},
    {"Dropped", 0, ','},
};

INSTANTIATE_TEST_SUITE_P(Ways, EmptyFileOpensAsAnEmptyTable, ::testing::ValuesIn(EmptyOpens),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------------------
// A failed Open or drop leaves the window as it was.

enum class TOpenWay { Open, Drop, CommandLine };

struct TFailedOpen {
    const char* Name;
    TOpenWay Way;
    bool Folder;   // a folder by the name, else no such file
};

void PrintTo(const TFailedOpen& way, std::ostream* os) { *os << way.Name; }

class FailedOpenLeavesEverythingAsItWas : public FormTest, public ::testing::WithParamInterface<TFailedOpen> {};

TEST_P(FailedOpenLeavesEverythingAsItWas, AndShowsUnableToOpen)
{
    const QString good = MakeFile("good.csv", "a;b\r\n1;2\r\n");
    // Opening the good file through the dialog with filter 3 gives the window a remembered choice,
    // which the failed open must bring up again and then leave alone.
    m_dialogs.PlanFile(good, 3);
    m_form.MenuItemOpenCSVClick();
    ASSERT_EQ(m_form.State().OpenFilterIndex, 3);
    m_dialogs.ClearRecords();
    const QString bad = PathOf("bad.csv");
    if (GetParam().Folder) {
        ASSERT_TRUE(QDir().mkpath(bad));
    }
    const TWindowState before = WindowState();

    switch (GetParam().Way) {
    case TOpenWay::Open:
        // Filter 8 differs from the 3 used for good.csv, so the failed attempt comes with a choice
        // of its own, yet the snapshot afterwards has to equal the one from before.
        m_dialogs.PlanFile(bad, 8);
        m_form.MenuItemOpenCSVClick();
        break;
    case TOpenWay::Drop:
        m_form.FormDropFiles({bad});
        break;
    case TOpenWay::CommandLine:
        m_form.OpenFromCommandLine(bad);
        break;
    }

    std::vector<std::string> expected{Error(UnableToOpen(bad))};
    if (GetParam().Way == TOpenWay::Open)
        expected.insert(expected.begin(), OpenDialog(3));
    EXPECT_EQ(Log(m_dialogs), expected);
    EXPECT_EQ(WindowState(), before);

    // A later Save goes to the file the table came from, not to the one that failed.
    m_dialogs.ClearRecords();
    m_form.MenuItemSaveClick();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message(Saved(good), "Save")));
    EXPECT_EQ(QFileInfo(bad).isDir(), GetParam().Folder);
    // Together the two checks cover both kinds of case: a missing file must not have been created
    // by the later Save, and a folder must still be there as a folder.
    EXPECT_EQ(QFileInfo::exists(bad), GetParam().Folder);
}

// Three ways of opening crossed with two reasons to fail. All six must show the same error and
// leave the same window.
const TFailedOpen FailedOpens[] = {
    {"OpenMissingFile", TOpenWay::Open, false},
    {"OpenFolder", TOpenWay::Open, true},
    {"DropMissingFile", TOpenWay::Drop, false},
    {"DropFolder", TOpenWay::Drop, true},
    {"CommandLineMissingFile", TOpenWay::CommandLine, false},
    {"CommandLineFolder", TOpenWay::CommandLine, true},
};

INSTANTIATE_TEST_SUITE_P(Ways, FailedOpenLeavesEverythingAsItWas, ::testing::ValuesIn(FailedOpens),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quillon::ui
