// The replace dialog's buttons in the window: Find next going on from the top once past the
// end, Replace in the current cell, Replace all in the table or the selection as one step.

#include "UiTestSupport.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ReplaceCommands : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Load(MakeFile("fruit.csv", "name,kind\r\napple,Fruit\r\nleek,vegetable\r\nfig,fruit\r\n"));
        m_form.Action(QStringLiteral("MenuItemReplace"))->trigger();
        ASSERT_THAT(Log(m_dialogs), ElementsAre("replace dialog"));
        m_dialogs.ClearRecords();
    }
    void Press(TReplaceAction action, const char* text, const char* replacement, bool matchCase = false,
               bool wholeCell = false, bool inSelection = false, bool regularExpression = false)
    {
        m_dialogs.PressReplace(action, {QString::fromUtf8(text), QString::fromUtf8(replacement), matchCase, wholeCell,
                                        regularExpression, inSelection});
    }
    void PressRegex(TReplaceAction action, const char* text, const char* replacement, bool wholeCell = false)
    {
        Press(action, text, replacement, false, wholeCell, false, true);
    }
    [[nodiscard]] std::pair<int, int> Current() { return {m_form.StringGrid1().CurrentCol(), m_form.StringGrid1().CurrentRow()}; }
};

TEST_F(ReplaceCommands, FindNextGoesOnFromTheTopOncePastTheEnd)
{
    Press(TReplaceAction::FindNext, "FRUIT", "");
    EXPECT_EQ(Current(), std::make_pair(1, 1));
    Press(TReplaceAction::FindNext, "FRUIT", "");
    EXPECT_EQ(Current(), std::make_pair(1, 3));
    EXPECT_THAT(Log(m_dialogs), IsEmpty());

    Press(TReplaceAction::FindNext, "FRUIT", "");
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("The end of the table was passed; the search goes on from the top.", "Replace")));
    EXPECT_EQ(Current(), std::make_pair(1, 1));

    m_dialogs.ClearRecords();
    Press(TReplaceAction::FindNext, "fruit", "", true);
    EXPECT_EQ(Current(), std::make_pair(1, 3));
    Press(TReplaceAction::FindNext, "kiwi", "");
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("The end of the table was passed; the search goes on from the top.", "Replace"),
                                            Message("\"kiwi\" was not found.", "Replace")));
    EXPECT_EQ(Current(), std::make_pair(1, 3));
}

TEST_F(ReplaceCommands, ReplaceChangesTheCurrentCellThenFindsTheNext)
{
    // The current cell does not match: Replace only finds.
    Press(TReplaceAction::Replace, "fruit", "Obst");
    EXPECT_EQ(Table().Cells(1, 1), "Fruit");
    EXPECT_EQ(Current(), std::make_pair(1, 1));
    Press(TReplaceAction::Replace, "fruit", "Obst");
    EXPECT_EQ(Table().Cells(1, 1), "Obst");
    EXPECT_EQ(Current(), std::make_pair(1, 3));
    EXPECT_TRUE(Modified());
    m_form.MenuItemUndoClick();
    EXPECT_EQ(Table().Cells(1, 1), "Fruit");
}

TEST_F(ReplaceCommands, ReplaceAllIsOneStepAndTellsTheCount)
{
    Press(TReplaceAction::ReplaceAll, "fruit", "Obst");
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("2 replacements made.", "Replace")));
    EXPECT_EQ(Cells(), (TCells{{"name", "kind"}, {"apple", "Obst"}, {"leek", "vegetable"}, {"fig", "Obst"}}));
    m_form.MenuItemUndoClick();
    EXPECT_EQ(Cells(), (TCells{{"name", "kind"}, {"apple", "Fruit"}, {"leek", "vegetable"}, {"fig", "fruit"}}));

    // In a selection of more than one cell, only there, when the dialog says so.
    m_form.StringGrid1().SetSelection({0, 2, 1, 3});
    EXPECT_TRUE(m_dialogs.ReplaceScopeIsSelection());
    m_dialogs.ClearRecords();
    Press(TReplaceAction::ReplaceAll, "e", "E", true, false, true);
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("5 replacements made.", "Replace")));
    EXPECT_EQ(Cells(), (TCells{{"name", "kind"}, {"apple", "Fruit"}, {"lEEk", "vEgEtablE"}, {"fig", "fruit"}}));
    // The whole table when the user chose it over the selection.
    m_dialogs.ClearRecords();
    Press(TReplaceAction::ReplaceAll, "a", "A", true, false, false);
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("3 replacements made.", "Replace")));
    EXPECT_EQ(Cells(), (TCells{{"nAme", "kind"}, {"Apple", "Fruit"}, {"lEEk", "vEgEtAblE"}, {"fig", "fruit"}}));

    m_form.StringGrid1().SetSelection({0, 1, 0, 1});
    EXPECT_FALSE(m_dialogs.ReplaceScopeIsSelection());
    m_dialogs.ClearRecords();
    Press(TReplaceAction::ReplaceAll, "FRUIT", "x", false, true);
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("2 replacements made.", "Replace")));
}

// Regular expressions: groups in the replacement, case ignored unless asked for, the whole
// cell when asked; a pattern that is no expression named at once, nothing changed.
TEST_F(ReplaceCommands, RegularExpressionsReplaceWithTheirGroups)
{
    PressRegex(TReplaceAction::ReplaceAll, "^(\\w)(\\w*)e$", "\\2\\1");
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("3 replacements made.", "Replace")));
    EXPECT_EQ(Cells(), (TCells{{"amn", "kind"}, {"ppla", "Fruit"}, {"leek", "egetablv"}, {"fig", "fruit"}}));

    m_dialogs.ClearRecords();
    PressRegex(TReplaceAction::ReplaceAll, "F(RUIT)?", "[\\1]", true);
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("2 replacements made.", "Replace")));
    EXPECT_EQ(Table().Cells(1, 1), "[ruit]");
    EXPECT_EQ(Table().Cells(1, 3), "[ruit]");
    EXPECT_EQ(Table().Cells(0, 3), "fig"); // "f" alone is a match, not the whole cell

    m_dialogs.ClearRecords();
    PressRegex(TReplaceAction::FindNext, "^l.*k$", "");
    EXPECT_EQ(Current(), std::make_pair(0, 2));

    const TCells before = Cells();
    m_dialogs.ClearRecords();
    PressRegex(TReplaceAction::ReplaceAll, "(fig", "x");
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Error("The regular expression is not valid: missing closing parenthesis at character 5.")));
    EXPECT_EQ(Cells(), before);
}

// An expression that backtracks too much gives up on cells: Replace all still replaces in the
// others and says how many it gave up on; Find next says so beside "not found", or in the
// status bar when it finds a cell past them.
TEST_F(ReplaceCommands, CellsGivenUpOnAreCounted)
{
    const std::string backtracking = std::string(40, 'a') + "b";
    Table().SetCells(0, 1, backtracking);
    Table().SetCells(0, 2, backtracking);
    Table().SetCells(1, 2, "aa");
    m_form.StringGrid1().SetSelection({0, 0, 0, 0});
    PressRegex(TReplaceAction::FindNext, "(a+)+$", "");
    EXPECT_EQ(Current(), std::make_pair(1, 2));
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
    EXPECT_EQ(m_form.StatusBar1().currentMessage(),
              "2 cells could not be searched to the end (the expression backtracks too much).");

    // Past the end and from the top: the cells of the whole table, each counted once.
    PressRegex(TReplaceAction::FindNext, "(a+)+$", "");
    EXPECT_EQ(Current(), std::make_pair(1, 2));
    EXPECT_EQ(m_form.StatusBar1().currentMessage(),
              "2 cells could not be searched to the end (the expression backtracks too much).");
    m_dialogs.ClearRecords();
    m_form.StringGrid1().SetSelection({0, 0, 0, 0});
    PressRegex(TReplaceAction::FindNext, "(a+)+(c|b\\d)", "");
    EXPECT_THAT(Log(m_dialogs),
                ElementsAre(Message("The end of the table was passed; the search goes on from the top.", "Replace"),
                            Message("\"(a+)+(c|b\\d)\" was not found; 2 cells could not be searched to the end (the "
                                    "expression backtracks too much).",
                                    "Replace")));

    m_dialogs.ClearRecords();
    PressRegex(TReplaceAction::ReplaceAll, "(a+)+$", "x");
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("1 replacement made; 2 cells could not be searched to the end (the "
                                                    "expression backtracks too much).",
                                                    "Replace")));
    EXPECT_EQ(Cells(), (TCells{{"name", "kind"}, {backtracking, "Fruit"}, {backtracking, "x"}, {"fig", "fruit"}}));

    m_dialogs.ClearRecords();
    Table().SetCells(1, 3, "aaa");
    Table().SetCells(1, 1, "aaaa");
    PressRegex(TReplaceAction::ReplaceAll, "(a+)+$", "x");
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("2 replacements made; 2 cells could not be searched to the end (the "
                                                    "expression backtracks too much).",
                                                    "Replace")));
}

// \w, \d and case follow Unicode: the words of "José Müller" change places.
TEST_F(ReplaceCommands, WordsAndDigitsAreUnicodes)
{
    Table().SetCells(0, 1, "José Müller");
    Table().SetCells(0, 2, "٣ leeks");
    PressRegex(TReplaceAction::ReplaceAll, "^(\\w+) (\\w+)$", "\\2, \\1");
    EXPECT_EQ(Table().Cells(0, 1), "Müller, José");
    EXPECT_EQ(Table().Cells(0, 2), "leeks, ٣");
    m_dialogs.ClearRecords();
    PressRegex(TReplaceAction::ReplaceAll, "\\b\\d$", "3");
    EXPECT_EQ(Table().Cells(0, 2), "leeks, 3");
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Message("1 replacement made.", "Replace")));
}

} // namespace
} // namespace quillon::ui
