// The file's encoding in the window: shown in the status bar, kept by Save and Save as, read
// again with "Reopen with encoding", refused where it cannot carry a cell; and "Keep line
// endings", remembered in the settings file.

#include <QMenu>

#include "UiTestSupport.h"
#include "tests/support/PythonCodec.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::quillon::testing_support::EncodedByPython;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string Munich = "Stadt,Land\r\nMünchen,Deutschland\r\nKöln,Deutschland\r\nZürich,Schweiz\r\n";

class EncodingCommands : public FormTest {
protected:
    QString EncodingPanel() { return Panel(TStatusPanels::EncodingPanel); }
    QString Windows1252File() { return MakeFile("cities.csv", EncodedByPython(Munich, "cp1252")); }
};

TEST_F(EncodingCommands, ThePanelShowsTheEncodingOfEachTable)
{
    EXPECT_EQ(EncodingPanel(), "UTF-8");
    Load(Windows1252File());
    EXPECT_EQ(EncodingPanel(), "Windows-1252");
    EXPECT_EQ(Table().Cells(0, 1), "München");
    Load(MakeFile("excel.txt", "\xFF\xFE" + EncodedByPython("a\tb\r\nä\tж\r\n", "utf-16-le")));
    EXPECT_EQ(EncodingPanel(), "UTF-16 LE BOM");
    EXPECT_EQ(m_form.State().CurrentDelimiter, '\t');
    EXPECT_EQ(Cells(), (TCells{{"a", "b"}, {"ä", "ж"}}));

    m_form.MenuItemNewClick();
    EXPECT_EQ(EncodingPanel(), "UTF-8");
    // Undoing New brings back the table and what it was read as.
    m_form.MenuItemUndoClick();
    EXPECT_EQ(EncodingPanel(), "UTF-16 LE BOM");
}

TEST_F(EncodingCommands, SaveAndSaveAsKeepTheEncoding)
{
    const QString path = Windows1252File();
    Load(path);
    Table().SetCells(0, 1, "Nürnberg €");
    m_form.MenuItemSaveClick();
    EXPECT_EQ(Visible(ReadBytes(path)),
              Visible(EncodedByPython("Stadt,Land\r\nNürnberg €,Deutschland\r\nKöln,Deutschland\r\nZürich,Schweiz\r\n", "cp1252")));

    const QString other = PathOf("other.csv");
    m_dialogs.PlanFile(other, 1);
    m_form.MenuItemSaveAsClick();
    EXPECT_EQ(ReadBytes(other), ReadBytes(path));
    EXPECT_EQ(EncodingPanel(), "Windows-1252");
}

TEST_F(EncodingCommands, ACharacterTheEncodingLacksAsksToSaveAsUtf8)
{
    const QString path = Windows1252File();
    const std::string original = ReadBytes(path);
    Load(path);
    Table().SetCells(1, 2, "Жуковский");

    m_dialogs.PlanAnswer(TAnswer::No);
    m_form.MenuItemSaveClick();
    const QString question = "The cell in row 3, column 2 holds characters that cannot be written in Windows-1252. "
                             "Save the file as UTF-8 instead?";
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Question(question, "Save", false)));
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(EncodingPanel(), "Windows-1252");

    m_dialogs.ClearRecords();
    m_dialogs.PlanAnswer(TAnswer::Yes);
    m_form.MenuItemSaveClick();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Question(question, "Save", false), Message("File \"" + path + "\" saved.", "Save")));
    EXPECT_EQ(Visible(ReadBytes(path)),
              Visible("Stadt,Land\r\nMünchen,Deutschland\r\nKöln,Жуковский\r\nZürich,Schweiz\r\n"));
    EXPECT_FALSE(Modified());
    EXPECT_EQ(EncodingPanel(), "UTF-8");
}

TEST_F(EncodingCommands, ReopenReadsTheFileAgainInTheChosenEncoding)
{
    const QString path = MakeFile("euro.csv", EncodedByPython("Preis,Ware\r\n10 €,Œuvre\r\nx\r\n", "iso8859-15"));
    Load(path);

    m_form.Action(QStringLiteral("MenuItemReopenISO885915"))->trigger();
    EXPECT_EQ(EncodingPanel(), "ISO-8859-15");
    EXPECT_EQ(Cells(), (TCells{{"Preis", "Ware"}, {"10 €", "Œuvre"}, {"x", ""}}));
    EXPECT_EQ(m_form.State().CurrentFileName, path);
    EXPECT_FALSE(Modified());

    // Unsaved changes are asked about first, as Open does; Cancel keeps them.
    Table().SetCells(0, 1, "changed");
    m_dialogs.PlanAnswer(TAnswer::Cancel);
    m_form.Action(QStringLiteral("MenuItemReopenWindows1252"))->trigger();
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Question("Save changes to \"euro.csv\"?", "Confirmation", true)));
    EXPECT_EQ(Table().Cells(0, 1), "changed");

    // A file that is no text in the chosen encoding (an odd number of bytes cannot be UTF-16)
    // leaves the table as it was.
    m_dialogs.ClearRecords();
    m_dialogs.PlanAnswer(TAnswer::No);
    const TWindowState before = WindowState();
    m_form.Action(QStringLiteral("MenuItemReopenUTF16LE"))->trigger();
    ASSERT_EQ(Log(m_dialogs).size(), 2U);
    EXPECT_THAT(Log(m_dialogs)[1], ::testing::HasSubstr("cannot be read as UTF-16 LE"));
    EXPECT_EQ(WindowState(), before);
    EXPECT_EQ(EncodingPanel(), "ISO-8859-15");
}

TEST_F(EncodingCommands, ANewTableHasNoFileToReopen)
{
    const QList<QObject*> shownIn = m_form.Action(QStringLiteral("MenuItemReopenUTF8"))->associatedObjects();
    ASSERT_FALSE(shownIn.isEmpty());
    auto* menu = qobject_cast<QMenu*>(shownIn.first());
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    EXPECT_FALSE(m_form.Action(QStringLiteral("MenuItemReopenUTF8"))->isEnabled());
    Load(Windows1252File());
    emit menu->aboutToShow();
    EXPECT_TRUE(m_form.Action(QStringLiteral("MenuItemReopenUTF8"))->isEnabled());
}

// The cells are checked under the save's progress; a cancel there is no save: no question,
// the file as it was, the table still changed.
TEST_F(EncodingCommands, CancellingTheCheckOfTheCellsSavesNothing)
{
    const QString path = Windows1252File();
    const std::string original = ReadBytes(path);
    Load(path);
    Table().SetCells(1, 2, "Jena");
    m_dialogs.ClearProgresses();
    m_dialogs.PlanProgress(1);
    m_form.MenuItemSaveClick();
    ASSERT_EQ(m_dialogs.Progresses().size(), 1U);
    EXPECT_EQ(m_dialogs.Progresses()[0].Label, "Saving cities.csv");
    EXPECT_TRUE(m_dialogs.Progresses()[0].Cancelled);
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_TRUE(Modified());
}

TEST_F(EncodingCommands, KeepLineEndingsSavesLfFilesWithLf)
{
    const std::string lf = "a,\"b\nc\"\nd,e\n";
    const QString path = MakeFile("lf.csv", lf);
    Load(path);
    m_form.MenuItemSaveClick();
    EXPECT_EQ(Visible(ReadBytes(path)), Visible("a,\"b\r\nc\"\r\nd,e\r\n")); // off: CR LF as always

    Trigger("MenuItemKeepLineEndings");
    ASSERT_TRUE(Checked("MenuItemKeepLineEndings"));
    WriteBytes(path, lf);
    Load(path);
    m_form.MenuItemSaveClick();
    EXPECT_EQ(Visible(ReadBytes(path)), Visible(lf));
    // A CR LF file stays CR LF.
    const QString crlf = MakeFile("crlf.csv", "x,y\r\n");
    Load(crlf);
    m_form.MenuItemSaveClick();
    EXPECT_EQ(Visible(ReadBytes(crlf)), Visible("x,y\r\n"));
}

// With the switch on when a file is read, the line breaks in its cells are written back as
// they were, whatever the rows end in; off, every break is CR LF.
TEST_F(EncodingCommands, KeepLineEndingsKeepsTheLineBreaksInCellsAsRead)
{
    const std::string mixed = "a,\"one\r\ntwo\nthree\rfour\"\nb,c\n";
    const QString path = MakeFile("mixed.csv", mixed);
    Trigger("MenuItemKeepLineEndings");
    Load(path);
    EXPECT_EQ(Table().Cells(1, 0), "one\r\ntwo\nthree\rfour");
    m_form.MenuItemSaveClick();
    EXPECT_EQ(Visible(ReadBytes(path)), Visible(mixed));

    Trigger("MenuItemKeepLineEndings");
    m_form.MenuItemSaveClick();
    EXPECT_EQ(Visible(ReadBytes(path)), Visible("a,\"one\r\ntwo\r\nthree\r\nfour\"\r\nb,c\r\n"));
}

// Save with encoding: the table written in the encoding picked from the list (those of
// Reopen with encoding, the Unicode ones also with a byte-order mark), and in it from then on.
TEST_F(EncodingCommands, SaveWithEncodingWritesTheTableInTheOneChosen)
{
    const QString path = MakeFile("cities.csv", "Stadt\r\nM\xC3\xBCnchen\r\n");
    Load(path);
    m_dialogs.PlanListChoice(std::nullopt);
    Trigger("MenuItemSaveWithEncoding");
    ASSERT_THAT(Log(m_dialogs), ElementsAre("list \"Save with encoding\" at 0"));
    const QStringList names = m_dialogs.Records().front().Items;
    EXPECT_EQ(names.mid(0, 6), (QStringList{"UTF-8", "UTF-8 BOM", "UTF-16 LE", "UTF-16 LE BOM", "UTF-16 BE", "UTF-16 BE BOM"}));
    EXPECT_EQ(ReadBytes(path), "Stadt\r\nM\xC3\xBCnchen\r\n");

    m_dialogs.ClearRecords();
    m_dialogs.PlanListChoice(static_cast<int>(names.indexOf(QStringLiteral("Windows-1252"))));
    Trigger("MenuItemSaveWithEncoding");
    EXPECT_THAT(Log(m_dialogs), ElementsAre("list \"Save with encoding\" at 0", Message(Saved(path), "Save")));
    EXPECT_EQ(Visible(ReadBytes(path)), Visible("Stadt\r\nM\xFCnchen\r\n"));
    EXPECT_EQ(EncodingPanel(), "Windows-1252");

    m_dialogs.ClearRecords();
    m_dialogs.PlanListChoice(1);
    Trigger("MenuItemSaveWithEncoding");
    EXPECT_EQ(m_dialogs.Records().front().FilterIndex, names.indexOf(QStringLiteral("Windows-1252")));
    EXPECT_EQ(Visible(ReadBytes(path)), Visible("\xEF\xBB\xBFStadt\r\nM\xC3\xBCnchen\r\n"));
    EXPECT_EQ(EncodingPanel(), "UTF-8 BOM");

    // A character the encoding cannot carry asks first, as Save does.
    Table().SetCells(0, 1, "\xD0\x96");
    m_dialogs.ClearRecords();
    m_dialogs.PlanListChoice(static_cast<int>(names.indexOf(QStringLiteral("Windows-1252"))));
    m_dialogs.PlanAnswer(TAnswer::No);
    Trigger("MenuItemSaveWithEncoding");
    ASSERT_EQ(Log(m_dialogs).size(), 2U);
    EXPECT_THAT(Log(m_dialogs)[1], ::testing::HasSubstr("Save the file as UTF-8 instead?"));
    EXPECT_EQ(Visible(ReadBytes(path)), Visible("\xEF\xBB\xBFStadt\r\nM\xC3\xBCnchen\r\n"));
}

// Kept like the look: written at exit only while "Save Settings when Exit" is ticked, read at
// every start.
TEST(KeepLineEndingsSetting, IsKeptOnlyWithSaveSettingsWhenExit)
{
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    const auto keep = [](TFormMain& form) { return form.Action(QStringLiteral("MenuItemKeepLineEndings")); };
    const auto saveOnExit = [](TFormMain& form) { return form.Action(QStringLiteral("MenuItemSaveOnExit")); };
    {
        TFormMain form(dialogs, settings);
        EXPECT_FALSE(keep(form)->isChecked());
        keep(form)->trigger();
    }
    EXPECT_THAT(ReadBytes(settings), ::testing::Not(::testing::HasSubstr("KeepLineEndings")));
    {
        TFormMain form(dialogs, settings);
        EXPECT_FALSE(keep(form)->isChecked());
        keep(form)->trigger();
        saveOnExit(form)->trigger();
    }
    EXPECT_THAT(ReadBytes(settings), ::testing::HasSubstr("KeepLineEndings=1\r\n"));
    {
        TFormMain form(dialogs, settings);
        EXPECT_TRUE(keep(form)->isChecked());
        EXPECT_TRUE(form.State().KeepLineEndings);
        keep(form)->trigger();
        saveOnExit(form)->trigger();
    }
    // Unticked at exit: the file keeps what the last exit with the tick wrote.
    EXPECT_THAT(ReadBytes(settings), ::testing::HasSubstr("KeepLineEndings=1\r\n"));
    TFormMain form(dialogs, settings);
    EXPECT_TRUE(keep(form)->isChecked());
    EXPECT_THAT(Log(dialogs), ::testing::IsEmpty());
}

} // namespace
} // namespace quillon::ui
