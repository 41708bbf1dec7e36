// Recovery at the start, as the user meets it: a journal that a program which did not end
// normally left behind is offered with its file, its count of changes and the time of the
// last; Recover makes the table again tied to its file, modified, its steps on the history;
// Discard removes the journal and Later keeps it; a journal a live program holds is never
// offered; a file changed since is said so and its table recovered as a new one; a save, a
// normal end and undoing back to the saved table leave nothing to recover.

#include <filesystem>
#include <string>

#include <QFile>

#include "UiTestSupport.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

TCells CellsOf(const grid::TGridTable& table)
{
    TCells cells;
    for (int row = 0; row < table.RowCount(); ++row)
        cells.push_back(table.RowTexts(row));
    return cells;
}

class Recovery : public FormTest {
protected:
    // What a crash leaves: the journal as it is on disk, held by no program.
    QString LeaveJournalBehind(TFormMain& form)
    {
        view::TRecoveryJournal& journal = form.Journal();
        journal.Writer().WaitUntilDurable();
        const QString left = journal.Folder() + QStringLiteral("/left-%1.journal").arg(++m_left);
        EXPECT_TRUE(QFile::copy(journal.FilePath(), left)) << journal.FilePath().toStdString();
        return left;
    }
    [[nodiscard]] static QStringList JournalsIn(TFormMain& form)
    {
        form.Journal().Writer().WaitUntilDurable();
        return QDir(form.Journal().Folder()).entryList({QStringLiteral("*.journal")}, QDir::Files);
    }
    // The texts of the questions the scripted dialogs were asked, and their buttons.
    static std::vector<std::string> Questions(const TScriptedDialogs& dialogs)
    {
        std::vector<std::string> questions;
        for (const auto& record : dialogs.Records())
            if (record.Kind == TScriptedDialogs::TKind::Question)
                questions.push_back(record.Text.toStdString() + " [" + record.Items.join(QLatin1Char('/')).toStdString() + "]");
        return questions;
    }
    // A table of the sample file with two steps and an undo of a third.
    void EditSample()
    {
        Load(m_path);
        Table().SetCells(1, 1, "Zürich");
        Table().DeleteLines(grid::TAxis::Rows, 2, 1);
        Table().MoveLines(grid::TAxis::Columns, 0, 1, 1);
        History().Undo();
    }

    QString m_path = MakeFile("ext.csv", "name,city\r\nAnna,Oslo\r\nBob,Rome\r\nCara,Lima\r\n");
    int m_left = 0;
    TScriptedDialogs m_nextDialogs;
};

TEST_F(Recovery, RecoverMakesTheTableAgainTiedToItsFileWithItsSteps)
{
    EditSample();
    const TCells edited = Cells();
    const QString left = LeaveJournalBehind(m_form);

    TFormMain next(m_nextDialogs, SettingsPath());
    m_nextDialogs.PlanChoice(0);
    next.OfferRecovery();

    ASSERT_EQ(Questions(m_nextDialogs).size(), 1u);
    EXPECT_THAT(Questions(m_nextDialogs)[0],
                StartsWith("Quillon was not closed properly. Recover the unsaved changes to \"" + m_path.toStdString()
                           + "\" (4 changes, the last at "));
    EXPECT_THAT(Questions(m_nextDialogs)[0], HasSubstr(")? [Recover/Discard/Later]"));
    grid::TGridTable& table = next.StringGrid1().Table();
    EXPECT_EQ(CellsOf(table), edited);
    EXPECT_EQ(next.State().CurrentFileName, m_path);
    view::TUndoHistory& history = next.StringGrid1().History();
    EXPECT_FALSE(history.IsClean());
    EXPECT_EQ(history.UndoText(), QStringLiteral("Remove rows"));
    EXPECT_EQ(history.RedoText(), QStringLiteral("Move column"));
    history.Redo();
    Table().MoveLines(grid::TAxis::Columns, 0, 1, 1); // the step the first window undid, made again
    EXPECT_EQ(CellsOf(table), Cells());

    // The recovered journal goes on; Save writes the table into its file and ends it.
    m_nextDialogs.ClearRecords();
    next.MenuItemSaveClick();
    EXPECT_EQ(ReadBytes(m_path), "city,name\r\nZürich,Anna\r\nLima,Cara\r\n");
    next.Journal().Writer().WaitUntilDurable();
    EXPECT_FALSE(QFile::exists(left));
}

TEST_F(Recovery, DiscardRemovesTheJournalAndLaterAsksAgainAtTheNextStart)
{
    EditSample();
    const QString left = LeaveJournalBehind(m_form);
    {
        TFormMain later(m_nextDialogs, SettingsPath());
        m_nextDialogs.PlanChoice(2);
        later.OfferRecovery();
        EXPECT_EQ(later.State().CurrentFileName, QString());
        EXPECT_TRUE(QFile::exists(left));
        m_nextDialogs.PlanChoice(-1); // the box closed: as Later
        later.OfferRecovery();
        EXPECT_TRUE(QFile::exists(left));
    }
    TFormMain discard(m_nextDialogs, SettingsPath());
    m_nextDialogs.PlanChoice(1);
    discard.OfferRecovery();
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(Questions(m_nextDialogs).size(), 3u);
    EXPECT_TRUE(m_nextDialogs.AllAnswersUsed());
}

TEST_F(Recovery, AJournalALiveProgramHoldsIsNeverOffered)
{
    EditSample();
    EXPECT_EQ(JournalsIn(m_form).size(), 1u);
    TFormMain second(m_nextDialogs, SettingsPath());
    second.OfferRecovery();
    EXPECT_THAT(Log(m_nextDialogs), IsEmpty());
    EXPECT_EQ(JournalsIn(m_form).size(), 1u);
}

TEST_F(Recovery, AFileChangedSinceIsSaidSoAndItsTableRecoveredAsANewOne)
{
    EditSample();
    LeaveJournalBehind(m_form);
    WriteBytes(m_path, "name,city\r\nAnna,Oslo\r\nBob,Rome\r\nCara,Lima\r\nDan,Kyiv\r\n"); // appended by another program

    TFormMain next(m_nextDialogs, SettingsPath());
    m_nextDialogs.PlanChoice(0);
    m_nextDialogs.PlanChoice(0);
    next.OfferRecovery();

    ASSERT_EQ(Questions(m_nextDialogs).size(), 2u);
    EXPECT_EQ(Questions(m_nextDialogs)[1],
              "The file \"" + m_path.toStdString()
                  + "\" was changed by another program since the unsaved changes were made. Recover the changes as a "
                    "new table, made on the file as it is now? [Recover as a new table/Discard/Later]");
    EXPECT_EQ(CellsOf(next.StringGrid1().Table()),
              (TCells{{"name", "city"}, {"Anna", "Zürich"}, {"Cara", "Lima"}, {"Dan", "Kyiv"}}));
    EXPECT_EQ(next.State().CurrentFileName, QString()) << "a new table, not the changed file";
    EXPECT_FALSE(next.StringGrid1().History().IsClean());
    // Its own journal holds the table whole, and the old one is gone.
    const QStringList journals = JournalsIn(next);
    ASSERT_EQ(journals.size(), 2u) << journals.join(' ').toStdString(); // the first window's and the new one
    EXPECT_FALSE(journals.contains(QStringLiteral("left-1.journal")));
}

TEST_F(Recovery, ATableOfNoFileComesBackAsANewTable)
{
    Table().SetCells(0, 0, "typed");
    Table().SetCells(2, 5, "before any save");
    const TCells typed = Cells();
    LeaveJournalBehind(m_form);

    TFormMain next(m_nextDialogs, SettingsPath());
    m_nextDialogs.PlanChoice(0);
    next.OfferRecovery();
    EXPECT_THAT(Questions(m_nextDialogs)[0], HasSubstr("changes to \"Untitled\" (2 changes"));
    EXPECT_EQ(CellsOf(next.StringGrid1().Table()), typed);
    EXPECT_EQ(next.State().CurrentFileName, QString());
    EXPECT_FALSE(next.StringGrid1().History().IsClean());
}

TEST_F(Recovery, NothingIsLeftToRecoverAfterASaveAnUndoToTheSavedTableOrANormalEnd)
{
    EditSample();
    m_dialogs.ClearRecords();
    m_form.MenuItemSaveClick();
    EXPECT_THAT(JournalsIn(m_form), IsEmpty()) << "a save ends the journal";

    Table().SetCells(0, 1, "undone again");
    History().Undo();
    LeaveJournalBehind(m_form);
    {
        TFormMain next(m_nextDialogs, SettingsPath());
        next.OfferRecovery();
        EXPECT_THAT(Log(m_nextDialogs), IsEmpty()) << "the table was as saved";
        EXPECT_FALSE(QFile::exists(next.Journal().Folder() + "/left-1.journal"));
        next.StringGrid1().Table().SetCells(0, 0, "edited");
        EXPECT_EQ(JournalsIn(next).size(), 2u);
    }
    EXPECT_EQ(JournalsIn(m_form).size(), 1u) << "the window that ended normally left none";
}

TEST_F(Recovery, AJournalMadeAgainInPartSaysSoAndGoesOnFromWhereItStopped)
{
    Load(m_path);
    Table().SetCells(1, 1, "made again");
    // Rows the journal never heard of: its edit of one of them cannot be made on the file.
    m_form.Journal().SetRecording(false);
    Table().InsertLines(grid::TAxis::Rows, 4, 3);
    m_form.Journal().SetRecording(true);
    Table().SetCells(0, 6, "beyond the file");
    Table().SetCells(0, 1, "lost after it");
    LeaveJournalBehind(m_form);

    TFormMain next(m_nextDialogs, SettingsPath());
    m_nextDialogs.PlanChoice(0);
    next.OfferRecovery();
    ASSERT_EQ(Questions(m_nextDialogs).size(), 1u);
    EXPECT_THAT(Log(m_nextDialogs).back(),
                StartsWith("message \"1 of the 3 changes were recovered; the rest could not be made again: "));
    grid::TGridTable& table = next.StringGrid1().Table();
    EXPECT_EQ(CellsOf(table), (TCells{{"name", "city"}, {"Anna", "made again"}, {"Bob", "Rome"}, {"Cara", "Lima"}}));

    // The journal goes on from the last change it made again, not after the ones it could not.
    table.SetCells(1, 2, "after recovery");
    LeaveJournalBehind(next);
    TScriptedDialogs thirdDialogs;
    TFormMain third(thirdDialogs, SettingsPath());
    thirdDialogs.PlanChoice(0);
    third.OfferRecovery();
    EXPECT_EQ(CellsOf(third.StringGrid1().Table()),
              (TCells{{"name", "city"}, {"Anna", "made again"}, {"Bob", "after recovery"}, {"Cara", "Lima"}}));
    EXPECT_TRUE(thirdDialogs.AllAnswersUsed());
}

TEST_F(Recovery, AJournalThatCannotBeWrittenIsSaidInTheStatusBar)
{
    // A file where the journal's folder should be.
    const QString state = PathOf(QStringLiteral("state"));
    QDir().mkpath(state + "/Quillon");
    WriteBytes(state + "/Quillon/recovery", "not a folder");
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.toLocal8Bit());
    TFormMain form(m_nextDialogs, SettingsPath());
    qputenv("XDG_STATE_HOME", before);

    grid::TGridTable& table = form.StringGrid1().Table();
    table.SetCells(0, 0, "one");
    form.Journal().Writer().WaitUntilDurable(); // the failure comes from the journal's thread
    table.SetCells(0, 0, "two");
    EXPECT_THAT(form.StatusBar1().currentMessage().toStdString(),
                StartsWith("Unsaved changes cannot be kept for recovery after a crash: The recovery journal cannot be "
                           "written: Not a directory ("));
}

} // namespace
} // namespace quillon::ui
