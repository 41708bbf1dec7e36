// A step too large for the undo history asks first, No the default: No changes nothing, the
// table and its history stay; Yes makes the change, and the history, which can keep neither it
// nor the steps before it, is cleared with the status bar saying so. A step the history can
// keep asks nothing.

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <QClipboard>
#include <QGuiApplication>

#include "UiTestSupport.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;

const QString TooLarge = QStringLiteral("This change is too large to be undone. Go on?");
const QString Cleared = QStringLiteral("The change was too large to be undone: the undo history was cleared.");

// Fifty rows whose middle cells hold 200 bytes each: any of the commands below takes out or
// writes over more than the 2,000 bytes the history is given.
std::string Rows()
{
    std::string csv;
    for (int row = 0; row < 50; ++row)
        csv += "r" + std::to_string(row) + "," + std::string(200, static_cast<char>('a' + row % 26)) + ",end\r\n";
    return csv;
}

struct LargeStepCase {
    const char* name;
    std::function<void(TFormMain&, TScriptedDialogs&)> command;
    // The command's own question before, answered so: the Remove commands' "Are you sure"
    // with Yes, New's "Save changes" with No.
    std::optional<TAnswer> firstAnswer = std::nullopt;
};

void PrintTo(const LargeStepCase& c, std::ostream* os) { *os << c.name; }

const LargeStepCase Cases[] = {
    {"RemoveRows",
     [](TFormMain& form, TScriptedDialogs&) {
         form.StringGrid1().SetSelection({0, 5, 2, 30});
         form.Lines().Remove(grid::TAxis::Rows);
     },
     TAnswer::Yes},
    {"RemoveColumn",
     [](TFormMain& form, TScriptedDialogs&) {
         form.StringGrid1().SetSelection({1, 0, 1, 49});
         form.Lines().Remove(grid::TAxis::Columns);
     },
     TAnswer::Yes},
    {"ReplaceAll",
     [](TFormMain& form, TScriptedDialogs& dialogs) {
         form.Action(QStringLiteral("MenuItemReplace"))->trigger();
         dialogs.PressReplace(TReplaceAction::ReplaceAll, {QStringLiteral("^[a-z]{200}$"), QStringLiteral("-"), false,
                                                           false, true, false});
     }},
    {"ClearCells",
     [](TFormMain& form, TScriptedDialogs&) {
         form.StringGrid1().SetSelection({0, 0, 2, 49});
         form.StringGrid1().ClearSelectedCells();
     }},
    {"PasteCells",
     [](TFormMain& form, TScriptedDialogs&) {
         QGuiApplication::clipboard()->setText(QStringLiteral("p\tq\r\np\tq\r\np\tq\r\np\tq\r\np\tq\r\np\tq\r\np\tq\r\np\tq\r\n"
                                                              "p\tq\r\np\tq\r\np\tq\r\np\tq\r\n"));
         form.StringGrid1().SetCurrentCol(1);
         form.StringGrid1().SetCurrentRow(10);
         form.Clipboard().PasteCells();
     }},
    {"New", [](TFormMain& form, TScriptedDialogs&) { form.MenuItemNewClick(); }, TAnswer::No},
    {"FillDown",
     [](TFormMain& form, TScriptedDialogs&) {
         form.StringGrid1().SetSelection({1, 0, 1, 49});
         form.Transforms().FillDown();
     }},
    {"UpperCase",
     [](TFormMain& form, TScriptedDialogs&) {
         form.StringGrid1().SetSelection({1, 0, 1, 49});
         form.Transforms().UpperCase();
     }},
    {"SplitColumn",
     [](TFormMain& form, TScriptedDialogs& dialogs) {
         form.StringGrid1().SetCurrentCol(1);
         dialogs.PlanSplit(TSplitRequest{QStringLiteral("(?<=[a-z])"), true});
         form.Transforms().SplitColumn();
     }},
    {"JoinColumns",
     [](TFormMain& form, TScriptedDialogs& dialogs) {
         form.StringGrid1().SetSelection({0, 0, 2, 49});
         dialogs.PlanText(QStringLiteral(","));
         form.Transforms().JoinColumns();
     }},
};

class LargeStep : public FormTest, public ::testing::WithParamInterface<LargeStepCase> {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Load(MakeFile("wide.csv", Rows()));
        History().SetByteLimit(2000);
    }
    // The command, `answer` given to the question about its size.
    void Run(TAnswer answer)
    {
        const LargeStepCase& c = GetParam();
        m_dialogs.ClearRecords();
        if (c.firstAnswer)
            m_dialogs.PlanAnswer(*c.firstAnswer);
        m_dialogs.PlanAnswer(answer);
        c.command(m_form, m_dialogs);
        ASSERT_TRUE(m_dialogs.AllAnswersUsed());
        const auto& records = m_dialogs.Records();
        // An unplanned question would fail the command: its error would show.
        ASSERT_TRUE(std::none_of(records.begin(), records.end(), [](const TScriptedDialogs::TRecord& r) {
            return r.Kind == TScriptedDialogs::TKind::Error;
        })) << ::testing::PrintToString(Log(m_dialogs));
        const auto question = std::find_if(records.begin(), records.end(), [](const TScriptedDialogs::TRecord& r) {
            return r.Kind == TScriptedDialogs::TKind::Question && r.Text == TooLarge;
        });
        ASSERT_NE(question, records.end()) << ::testing::PrintToString(Log(m_dialogs));
        EXPECT_EQ(question->Caption, "Confirmation");
        EXPECT_FALSE(question->WithCancel);
        EXPECT_EQ(question->ByDefault, TAnswer::No);
    }
};

TEST_P(LargeStep, NoChangesNothing)
{
    Table().SetCells(2, 0, "kept");
    ASSERT_EQ(History().Count(), 1);
    const TCells before = Cells();
    Run(TAnswer::No);
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(History().Count(), 1);
    EXPECT_EQ(m_form.StatusBar1().currentMessage(), "");
    History().Undo();
    EXPECT_EQ(Table().Cells(2, 0), "end");
}

TEST_P(LargeStep, YesMakesTheChangeAndClearsTheHistory)
{
    Table().SetCells(2, 0, "lost");
    const TCells before = Cells();
    Run(TAnswer::Yes);
    EXPECT_NE(Cells(), before);
    EXPECT_EQ(History().Count(), 0);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(m_form.StatusBar1().currentMessage(), Cleared);
}

INSTANTIATE_TEST_SUITE_P(Ui, LargeStep, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<LargeStepCase>& info) { return std::string(info.param.name); });

// A step the history keeps asks nothing and says nothing.
TEST_F(FormTest, AStepTheHistoryKeepsDoesNotAsk)
{
    Load(MakeFile("wide.csv", Rows()));
    History().SetByteLimit(2000);
    m_form.StringGrid1().SetSelection({0, 5, 2, 5});
    m_dialogs.PlanAnswer(TAnswer::Yes);
    m_form.Lines().Remove(grid::TAxis::Rows);
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Question("Are you sure to delete from #5 to #5row(s)", "Confirmation", false)));
    EXPECT_EQ(Table().RowCount(), 49);
    EXPECT_EQ(History().Count(), 1);
    EXPECT_EQ(m_form.StatusBar1().currentMessage(), "");
}

} // namespace
} // namespace quillon::ui
