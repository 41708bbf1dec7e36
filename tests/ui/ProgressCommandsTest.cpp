// The long commands under their progress dialog: a cancel at any of a command's reports leaves
// the window, the undo history and every file as they were, with no error shown; a run that
// is not cancelled reports up to its total. Also: no second command runs while one works, and
// the real dialog is a modal one with a Cancel button that shows after half a second.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include <QProgressDialog>
#include <QPushButton>

#include "UiTestSupport.h"
#include "io/Cancelled.h"
#include "ui/FileFilters.h"
#include "ui/QtDialogs.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::Not;
using ::testing::StartsWith;
using quillon::testing::RanToItsTotal;

// Rows enough for a few reports of a loop over rows, cells long enough for a file of more
// than two read buffers (256 KiB), so that a load reports several refills.
constexpr int FixtureRows = 4000;

std::string FixtureText(const char* tag)
{
    std::string text;
    for (int row = 0; row < FixtureRows; ++row) {
        for (int col = 0; col < 3; ++col) {
            text.append(col == 0 ? "" : ",").append(tag).append(std::to_string(row)).append("c").append(std::to_string(col));
            text.append(36, 'a');
        }
        text += "\r\n";
    }
    return text;
}

// What a cancelled command must leave alone: the window's file, table, current cell and undo
// history, and every file in the test's folder (the temporary folder of the print inside it).
struct TEverything {
    QString FileName;
    char Delimiter = 0;
    QString DelimiterPanel;
    QString FileNamePanel;
    std::string Cells; // all of them, rows ending in a line break
    int FixedRows = 0;
    bool Modified = false;
    int UndoSteps = 0;
    QString UndoText;
    int CurrentCol = 0;
    int CurrentRow = 0;
    grid::TCellRange Selection;
    bool FoundCellHighlight = false;
    std::map<std::string, std::string> Files; // by path in the folder
    bool operator==(const TEverything&) const = default;
};

void PrintTo(const TEverything& e, std::ostream* os)
{
    *os << "{file '" << e.FileName.toStdString() << "' delimiter '" << Visible({&e.Delimiter, 1}) << "' panels '"
        << e.DelimiterPanel.toStdString() << "' '" << e.FileNamePanel.toStdString() << "', " << e.Cells.size()
        << " bytes of cells, hash " << std::hash<std::string>()(e.Cells) << ", fixed rows " << e.FixedRows
        << (e.Modified ? ", modified" : "") << ", " << e.UndoSteps << " steps, undo '" << e.UndoText.toStdString()
        << "', current " << e.CurrentCol << "/" << e.CurrentRow << ", selection " << e.Selection.Left << ","
        << e.Selection.Top << "-" << e.Selection.Right << "," << e.Selection.Bottom
        << (e.FoundCellHighlight ? ", found" : "") << ", files";
    for (const auto& [name, bytes] : e.Files)
        *os << " " << name << " (" << bytes.size() << " bytes, hash " << std::hash<std::string>()(bytes) << ")";
    *os << "}";
}

class ProgressCommands : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // The print makes its document in the temporary folder first: one inside the test's.
        std::filesystem::create_directory(PathOf(QStringLiteral("tmp")).toStdString());
        if (const char* old = std::getenv("TMPDIR"))
            m_oldTmpDir = old;
        ::setenv("TMPDIR", PathOf(QStringLiteral("tmp")).toUtf8().constData(), 1);

        Load(MakeFile(QStringLiteral("table.csv"), FixtureText("r")));
        // Unsaved changes, so that a cancelled save or load must keep them.
        Trigger("MenuItemAddRow");
        m_form.StringGrid1().SetCurrentCol(1);
        m_form.StringGrid1().SetCurrentRow(2);
        m_dialogs.ClearRecords();
        m_dialogs.ClearProgresses();
    }

    void TearDown() override
    {
        if (m_oldTmpDir)
            ::setenv("TMPDIR", m_oldTmpDir->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    [[nodiscard]] TEverything Everything()
    {
        TEverything e;
        const TMainState& state = m_form.State();
        view::TStringGrid& grid = m_form.StringGrid1();
        e.FileName = state.CurrentFileName;
        e.Delimiter = state.CurrentDelimiter;
        e.DelimiterPanel = Panel(TStatusPanels::DelimiterPanel);
        e.FileNamePanel = Panel(TStatusPanels::FileNamePanel);
        for (const auto& row : Cells()) {
            for (const std::string& cell : row)
                e.Cells.append(cell).append("|");
            e.Cells += "\n";
        }
        e.FixedRows = Table().FixedRows();
        e.Modified = Modified();
        e.UndoSteps = History().Count();
        e.UndoText = History().UndoText();
        e.CurrentCol = grid.CurrentCol();
        e.CurrentRow = grid.CurrentRow();
        e.Selection = grid.Selection();
        e.FoundCellHighlight = state.FoundCellHighlight;
        const std::filesystem::path folder = m_dir.path().toStdString();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                e.Files[std::filesystem::relative(entry.path(), folder).string()] = ReadWholeFile(entry.path().string());
        return e;
    }

    std::optional<std::string> m_oldTmpDir;
};

class CancelledCommand;

// A command as the user starts it with its dialogs planned, the label of its progress, and
// the file it opens or writes over, made before the command with these bytes.
struct CommandCase {
    const char* Name;
    QString Label;
    const char* Target;
    std::string TargetBytes;
    std::function<void(CancelledCommand& test)> Run;
};

class CancelledCommand : public ProgressCommands, public ::testing::WithParamInterface<CommandCase> {
public:
    [[nodiscard]] QString Target() const { return PathOf(QString::fromLatin1(GetParam().Target)); }
    TScriptedDialogs& Dialogs() { return m_dialogs; }
    void Choose(const char* item) { Trigger(item); }
};

// The export command onto the existing file, of the type the dialog's type index gives.
CommandCase Export(const char* name, const char* file, int type)
{
    return {name, QStringLiteral("Exporting %1").arg(QString::fromLatin1(file)), file, "old export",
            [type](CancelledCommand& test) {
                test.Dialogs().PlanFile(test.Target(), type);
                test.Dialogs().PlanAnswer(TAnswer::Yes);
                test.Choose("MenuItemExport");
            }};
}

// The longest a command of the fixture reports; a bound for the loop below.
constexpr int MostReports = 20;

TEST_P(CancelledCommand, LeavesEverythingAsItWasAtEveryReport)
{
    const CommandCase& command = GetParam();
    if (command.Target != nullptr)
        MakeFile(QString::fromLatin1(command.Target), command.TargetBytes);
    const TEverything before = Everything();

    // Cancels at the first report, then at the second, and so on, until the command makes
    // fewer reports than that and runs to its end.
    int cancelAt = 1;
    for (; cancelAt <= MostReports; ++cancelAt) {
        m_dialogs.ClearRecords();
        m_dialogs.ClearProgresses();
        m_dialogs.PlanProgress(cancelAt);
        command.Run(*this);

        ASSERT_EQ(m_dialogs.Progresses().size(), 1U) << "cancel at " << cancelAt;
        const TScriptedDialogs::TProgressRecord& progress = m_dialogs.Progresses().front();
        EXPECT_EQ(progress.Label, command.Label);
        EXPECT_TRUE(progress.Ended);
        EXPECT_THAT(Log(m_dialogs), ::testing::Each(Not(StartsWith("error")))) << "cancel at " << cancelAt;
        EXPECT_TRUE(m_dialogs.AllAnswersUsed()) << "cancel at " << cancelAt;
        if (!progress.Cancelled)
            break;
        EXPECT_THAT(Log(m_dialogs), ::testing::Each(Not(StartsWith("message")))) << "cancel at " << cancelAt;
        EXPECT_EQ(Everything(), before) << "cancel at " << cancelAt;
    }

    ASSERT_LE(cancelAt, MostReports);
    // A cancel between the first and the last report was tried too.
    EXPECT_GE(cancelAt, 4);
    EXPECT_TRUE(RanToItsTotal(m_dialogs.Progresses().front().Reports));
    // The command that ran to its end changed something.
    EXPECT_NE(Everything(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, CancelledCommand,
    ::testing::Values(
        CommandCase{"Open", QStringLiteral("Loading other.csv"), "other.csv", FixtureText("s"),
                    [](CancelledCommand& test) {
                        test.Dialogs().PlanAnswer(TAnswer::No); // discard the unsaved changes
                        test.Dialogs().PlanFile(test.Target(), FileFilters::OpenAutomatic);
                        test.Choose("MenuItemOpenCSV");
                    }},
        CommandCase{"Save", QStringLiteral("Saving table.csv"), nullptr, {},
                    [](CancelledCommand& test) { test.Choose("MenuItemSave"); }},
        CommandCase{"SaveAs", QStringLiteral("Saving copy.csv"), "copy.csv", "old copy\r\n",
                    [](CancelledCommand& test) {
                        test.Dialogs().PlanFile(test.Target(), 2); // semicolons
                        test.Dialogs().PlanAnswer(TAnswer::Yes);
                        test.Choose("MenuItemSaveAs");
                    }},
        CommandCase{"SortAscending", QStringLiteral("Sorting"), nullptr, {},
                    [](CancelledCommand& test) { test.Choose("MenuItemSortColumn"); }},
        CommandCase{"FindInTheLastRow", QStringLiteral("Finding"), nullptr, {},
                    [](CancelledCommand& test) {
                        test.Choose("MenuItemSearch");
                        test.Dialogs().PressFind(QStringLiteral("R2599C2"), false);
                    }},
        CommandCase{"ReplaceAll", QStringLiteral("Replacing"), nullptr, {},
                    [](CancelledCommand& test) {
                        test.Choose("MenuItemReplace");
                        test.Dialogs().PressReplace(TReplaceAction::ReplaceAll,
                                                    {QStringLiteral("c2a"), QStringLiteral("C2"), true, false});
                    }},
        Export("ExportHtml", "out.html", 1), Export("ExportOds", "out.ods", 2), Export("ExportXls", "out.xls", 3),
        Export("ExportXml", "out.xml", 4), Export("ExportXlsx", "out.xlsx", 5),
        CommandCase{"Print", QStringLiteral("Printing"), "out.pdf", "old pdf",
                    [](CancelledCommand& test) {
                        test.Dialogs().PlanPrintToFile(test.Target());
                        test.Choose("MenuItemPrint");
                    }}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.Name; });

TEST_F(ProgressCommands, NoOtherCommandRunsWhileOneWorks)
{
    const std::string saved = ReadBytes(m_form.State().CurrentFileName);
    // Sorting is chosen as the save reports its first rows, as a queued event would run it.
    m_dialogs.PlanProgress(0, [this] { Trigger("MenuItemSortColumn"); });
    Trigger("MenuItemSave");

    ASSERT_EQ(m_dialogs.Progresses().size(), 1U);
    EXPECT_EQ(m_dialogs.Progresses().front().Label, QStringLiteral("Saving table.csv"));
    EXPECT_NE(History().UndoText(), QStringLiteral("Sort"));
    // Saved as loaded with the empty row added after the first, not sorted.
    const std::size_t second = saved.find("\r\n") + 2;
    EXPECT_EQ(ReadBytes(m_form.State().CurrentFileName), saved.substr(0, second) + ",,\r\n" + saved.substr(second));
}

// A sort's dialog stays up while the table takes the new order, which at a hundred million
// rows takes about a second: the window never stands still without it.
TEST_F(ProgressCommands, TheSortsDialogStaysUpWhileTheRowsTakeTheirOrder)
{
    std::optional<bool> openWhileReordered;
    QObject::connect(&Table(), &grid::TGridTable::RowsReordered, &m_form, [&] {
        openWhileReordered = !m_dialogs.Progresses().empty() && !m_dialogs.Progresses().back().Ended;
    });
    Trigger("MenuItemSortColumn");

    EXPECT_EQ(History().UndoText(), QStringLiteral("Sort"));
    ASSERT_EQ(openWhileReordered, std::optional<bool>(true));
    EXPECT_TRUE(m_dialogs.Progresses().back().Ended);
}

// The user's ways to cancel in the dialog.
struct CancelWayCase {
    const char* Name;
    std::function<void(QProgressDialog& dialog, QPushButton& cancel)> Cancel;
};

class ProgressDialogCancel : public ::testing::TestWithParam<CancelWayCase> {};

TEST_P(ProgressDialogCancel, IsAnApplicationModalDialogShownAfterHalfASecondWhoseCancelStopsTheWork)
{
    TQtDialogs dialogs;
    const std::unique_ptr<io::IProgress> progress = dialogs.StartProgress(QStringLiteral("Loading big.csv"));
    auto* dialog = dynamic_cast<QProgressDialog*>(progress.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->minimumDuration(), 500);
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Loading big.csv"));
    EXPECT_FALSE(dialog->isVisible());
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.front()->text(), QStringLiteral("Cancel"));

    progress->Advance(1, 2);
    dialog->show();
    GetParam().Cancel(*dialog, *buttons.front());
    EXPECT_THROW(progress->Advance(2, 2), io::ECancelled);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, ProgressDialogCancel,
    ::testing::Values(CancelWayCase{"CancelButton", [](QProgressDialog&, QPushButton& cancel) { cancel.click(); }},
                      CancelWayCase{"Escape", [](QProgressDialog& dialog, QPushButton&) {
                                        QTest::keyClick(&dialog, Qt::Key_Escape);
                                    }}),
    [](const ::testing::TestParamInfo<CancelWayCase>& info) { return info.param.Name; });

} // namespace
} // namespace quillon::ui
