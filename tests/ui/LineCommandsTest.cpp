// The row and column commands, each case run on both axes: the table's lines carry the
// labels L0, L1, ... across all their cells, so the outcome reads as a list of labels
// whichever way the lines run. Every command is checked with its messages, the current
// line, and its undo and redo as one named step.

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "tests/grid/GridTestSupport.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using grid::TAxis;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TLabels = std::vector<std::string>;

// Drives the line commands of a form with scripted dialogs and compares the table's text, the
// dialog log and the history afterwards. One parameterized test walks a list of cases: it fills
// the table, selects a span, plans the answer a removal will ask for, runs the command, then
// undoes and redoes it. The enumerators double as indexes into the array of member pointers in
// Run, so both must keep the same order. Further tests set up their own tables for step names, a
// shown header row and a grid without columns.
enum class TCommandName { Add, Duplicate, Remove, Start, Back, On, End, FirstToLast, LastToFirst, Swap };

struct TLineCase {
    const char* Name;
    TCommandName Command;
    int First; // the selected span; the current line is its first line
    int Last;
    TLabels After;       // empty: the table stays as it was
    const char* Message; // "column"/"row" written as "%"
    // Minus one leaves the current line unchecked, as the removals answered Yes and the swaps do.
    int CurrentAfter = -1;
    // Planned for Remove alone; in the other cases the value is never read.
    TAnswer Answer = TAnswer::Yes;
};

// Must match what Build fills in: it is the expected result of a case with an empty After, and the
// state that one undo has to bring back.
const TLabels Before = {"L0", "L1", "L2", "L3", "L4", "L5"};

std::string ForAxis(std::string text, TAxis axis)
{
    const std::string word = axis == TAxis::Columns ? "column" : "row";
    // The search goes on behind the inserted word. "#2 to #4%(s)" becomes "#2 to #4row(s)" and "a
    // range of %s" becomes "a range of columns".
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + word.size()))
        text.replace(at, 1, word);
    return text;
}

// The parameter comes through WithParamInterface because FormTest already brings the test base
// class; TestWithParam would add a second one.
class LineCommand : public FormTest, public ::testing::WithParamInterface<std::tuple<TLineCase, TAxis>> {
protected:
    TAxis Axis() const { return std::get<1>(GetParam()); }

    // Six lines of three cells, each cell holding its line's label.
    void Build()
    {
        grid::testing_support::Table cells;
        // Rows give a grid 6 high and 3 wide, columns one 3 high and 6 wide. The cell in column 2
        // of row 1 holds L1 on the row axis and L2 on the column axis.
        for (int row = 0; row < (Axis() == TAxis::Rows ? 6 : 3); ++row) {
            cells.emplace_back();
            for (int col = 0; col < (Axis() == TAxis::Columns ? 6 : 3); ++col)
                cells.back().push_back(std::string("L").append(std::to_string(Axis() == TAxis::Rows ? row : col)));
        }
        // The later checks for exactly one step, or for nothing to undo, rely on this filling
        // leaving no step in the history.
        grid::testing_support::Fill(Table(), cells);
    }

    // The label of every line, read from its first cell; a line whose cells differ shows "?".
    TLabels Labels()
    {
        TLabels labels;
        const int lines = Table().LineCount(Axis());
        const int across = Table().LineCount(Axis() == TAxis::Rows ? TAxis::Columns : TAxis::Rows);
        for (int line = 0; line < lines; ++line) {
            // Cells takes the column first and the row second, so the running index and the line
            // change places with the axis.
            const auto cell = [&](int i) {
                return std::string(Axis() == TAxis::Rows ? Table().Cells(i, line) : Table().Cells(line, i));
            };
            const std::string label = cell(0);
            bool same = true;
            for (int i = 1; i < across; ++i)
                same = same && cell(i) == label;
            // A freshly added line is blank in all its cells, so it is listed as an empty label,
            // not as "?". The mark shows up when a command moved some cells of a line without the
            // others.
            labels.push_back(same ? label : std::string(1, '?'));
        }
        return labels;
    }

    void Select(int first, int last)
    {
        view::TStringGrid& grid = m_form.StringGrid1();
        if (Axis() == TAxis::Rows) {
            grid.SetCurrentRow(first);
            grid.SetSelection({0, first, 0, last});
        } else {
            grid.SetCurrentCol(first);
            grid.SetSelection({first, 0, last, 0});
        }
    }

    int CurrentLine() { return Axis() == TAxis::Rows ? m_form.StringGrid1().CurrentRow() : m_form.StringGrid1().CurrentCol(); }

    void Run(TCommandName command)
    {
        TLineCommands& lines = m_form.Lines();
        using C = TLineCommands;
        // Listed in the order of TCommandName: a command added to one and not to the other in the
        // same place would run the wrong method or read past the end.
        static constexpr void (C::*Commands[])(TAxis) = {&C::Add, &C::Duplicate, &C::Remove, &C::MoveToStart,
                                                         &C::MoveBack, &C::MoveOn, &C::MoveToEnd, &C::MoveFirstToLast,
                                                         &C::MoveLastToFirst, &C::SwapEnds};
        // The parentheses around the member access are needed, since a call binds tighter than the
        // pointer-to-member operator.
        m_form.RunCommand([&] { (lines.*Commands[static_cast<int>(command)])(Axis()); });
    }
};

TEST_P(LineCommand, ChangesTheLinesAsOneStep)
{
    const TLineCase& c = std::get<0>(GetParam());
    Build();
    Select(c.First, c.Last);
    if (c.Command == TCommandName::Remove)
        m_dialogs.PlanAnswer(c.Answer);

    Run(c.Command);

    const TLabels expected = c.After.empty() ? Before : c.After;
    EXPECT_EQ(Labels(), expected);
    std::vector<std::string> log;
    // A Remove case must carry a message, because its text is built here without the null test
    // that the other commands get.
    if (c.Command == TCommandName::Remove)
        log.push_back(Question(QString::fromStdString(ForAxis(c.Message, Axis())), QStringLiteral("Confirmation"), false));
    else if (c.Message != nullptr)
        log.push_back(Message(QString::fromStdString(ForAxis(c.Message, Axis())), QStringLiteral("Quillon")));
    EXPECT_EQ(Log(m_dialogs), log);
    if (c.CurrentAfter >= 0) {
        EXPECT_EQ(CurrentLine(), c.CurrentAfter);
    }

    // A refused, declined or pointless command must leave no step behind, so there is nothing to
    // undo and the test ends here.
    if (c.After.empty()) {
        EXPECT_FALSE(History().CanUndo());
        return;
    }
    // One step whatever the number of lines: remove_2_to_4 takes out three lines and a single undo
    // brings them back.
    ASSERT_EQ(History().Count(), 1);
    History().Undo();
    EXPECT_EQ(Labels(), Before);
    History().Redo();
    EXPECT_EQ(Labels(), expected);
}

using N = TCommandName;
// Line numbers count from 0, in the messages too. The current line follows its own line through a
// rotation: with 1 to 4 selected it starts on L1, which first_to_last carries to place 4, while
// last_to_first puts L4 in front of it and so pushes it to 2.
const TLineCase LineCases[] = {
    {"add_after_current", N::Add, 2, 2, {"L0", "L1", "L2", "", "L3", "L4", "L5"}, nullptr, 2},
    {"add_after_last", N::Add, 5, 5, {"L0", "L1", "L2", "L3", "L4", "L5", ""}, nullptr, 5},
    {"duplicate_current", N::Duplicate, 2, 2, {"L0", "L1", "L2", "L2", "L3", "L4", "L5"}, nullptr, 2},
    {"duplicate_last", N::Duplicate, 5, 5, {"L0", "L1", "L2", "L3", "L4", "L5", "L5"}, nullptr, 5},
    {"remove_2_to_4", N::Remove, 2, 4, {"L0", "L1", "L5"}, "Are you sure to delete from #2 to #4%(s)"},
    {"remove_one", N::Remove, 3, 3, {"L0", "L1", "L2", "L4", "L5"}, "Are you sure to delete from #3 to #3%(s)"},
    {"remove_answered_no", N::Remove, 2, 4, {}, "Are you sure to delete from #2 to #4%(s)", 2, TAnswer::No},
    {"to_start", N::Start, 3, 3, {"L3", "L0", "L1", "L2", "L4", "L5"}, nullptr, 0},
    {"back", N::Back, 3, 3, {"L0", "L1", "L3", "L2", "L4", "L5"}, nullptr, 2},
    {"back_at_first_does_nothing", N::Back, 0, 0, {}, nullptr, 0},
    {"on", N::On, 2, 2, {"L0", "L1", "L3", "L2", "L4", "L5"}, nullptr, 3},
    {"on_at_last_does_nothing", N::On, 5, 5, {}, nullptr, 5},
    {"to_end", N::End, 1, 1, {"L0", "L2", "L3", "L4", "L5", "L1"}, nullptr, 5},
    {"move_with_a_range", N::On, 1, 2, {}, "Please select only one %"},
    {"first_to_last", N::FirstToLast, 1, 4, {"L0", "L2", "L3", "L4", "L1", "L5"}, nullptr, 4},
    {"last_to_first", N::LastToFirst, 1, 4, {"L0", "L4", "L1", "L2", "L3", "L5"}, nullptr, 2},
    {"rotate_one_line", N::FirstToLast, 3, 3, {}, "Please select a range of %s"},
    {"swap_ends", N::Swap, 1, 4, {"L0", "L4", "L2", "L3", "L1", "L5"}, nullptr},
    {"swap_two", N::Swap, 2, 3, {"L0", "L1", "L3", "L2", "L4", "L5"}, nullptr},
    {"swap_one_line", N::Swap, 2, 2, {}, "Select a range of %s"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineCommand,
                         ::testing::Combine(::testing::ValuesIn(LineCases),
                                            ::testing::Values(TAxis::Columns, TAxis::Rows)),
                         [](const auto& info) {
                             // The axis is part of the name because both axes share a case name
                             // and the framework wants unique test names.
                             return std::string(std::get<0>(info.param).Name)
                                 + (std::get<1>(info.param) == TAxis::Columns ? "_columns" : "_rows");
                         });

class LineCommands : public FormTest {};

// Add, Duplicate and the moves name one line, Remove and Swap use the plural, even where a single
// row is removed.
TEST_F(LineCommands, StepsAreNamedAfterTheCommand)
{
    m_form.Lines().Add(TAxis::Columns);
    EXPECT_EQ(History().UndoText(), "Add column");
    m_form.Lines().Duplicate(TAxis::Rows);
    EXPECT_EQ(History().UndoText(), "Duplicate row");
    m_dialogs.PlanAnswer(TAnswer::Yes);
    m_form.Lines().Remove(TAxis::Rows);
    EXPECT_EQ(History().UndoText(), "Remove rows");
    m_form.Lines().MoveOn(TAxis::Columns);
    EXPECT_EQ(History().UndoText(), "Move column");
    // SwapEnds needs a range, so columns 0 to 2 are selected first; with one column it would show
    // a message and record no step.
    m_form.StringGrid1().SetSelection({0, 0, 2, 0});
    m_form.Lines().SwapEnds(TAxis::Columns);
    EXPECT_EQ(History().UndoText(), "Swap columns");
    // The menu item puts the word Undo before the step's own name.
    EXPECT_EQ(m_form.Action(QStringLiteral("MenuItemUndo"))->text(), "Undo Swap columns");
}

TEST_F(LineCommands, WithAHeaderRowRemoveLeavesTheHeaderAndToTopMakesANewHeader)
{
    grid::testing_support::Fill(Table(), {{"H", "h"}, {"a", "1"}, {"b", "2"}, {"c", "3"}});
    Trigger("MenuItemToggleLabel");
    view::TStringGrid& grid = m_form.StringGrid1();

    // Duplicating the last column copies the header row's text as well.
    grid.SetCurrentCol(1);
    m_form.Lines().Duplicate(TAxis::Columns);
    EXPECT_EQ(Cells(), (TCells{{"H", "h", "h"}, {"a", "1", "1"}, {"b", "2", "2"}, {"c", "3", "3"}}));
    History().Undo();

    // To top from row 1: the row becomes the header and the current cell goes with it.
    grid.SetCurrentRow(2);
    // The row holding b lands above H, which drops into the body. The number of fixed rows stays
    // 1, so whichever row comes first is the header.
    m_form.Lines().MoveToStart(TAxis::Rows);
    EXPECT_EQ(Cells(), (TCells{{"b", "2"}, {"H", "h"}, {"a", "1"}, {"c", "3"}}));
    EXPECT_EQ(Table().FixedRows(), 1);
    History().Undo();

    // The header cannot be selected: removing every row below it leaves it alone.
    grid.SetCurrentRow(1);
    // The range asked for starts at row 0, yet the question below speaks of #1 to #3: the fixed
    // row is cut off the selection.
    grid.SetSelection({0, 0, 1, 3});
    m_dialogs.PlanAnswer(TAnswer::Yes);
    m_form.Lines().Remove(TAxis::Rows);
    EXPECT_THAT(Log(m_dialogs), ElementsAre(Question(QStringLiteral("Are you sure to delete from #1 to #3row(s)"),
                                                     QStringLiteral("Confirmation"), false)));
    EXPECT_EQ(Cells(), (TCells{{"H", "h"}}));
    EXPECT_EQ(Table().FixedRows(), 1);
}

// With the header row shown, "To top" and "Up" from row 1 take the row into the header and
// the current cell with it; "Down" takes both back out, and undo and redo put the current
// cell where it was before and after each of them.
class IntoTheHeader : public FormTest, public ::testing::WithParamInterface<TCommandName> {};

TEST_P(IntoTheHeader, TheCurrentCellGoesWithTheRowAndUndoFollows)
{
    grid::testing_support::Fill(Table(), {{"H", "h"}, {"a", "1"}, {"b", "2"}});
    Trigger("MenuItemToggleLabel");
    view::TStringGrid& grid = m_form.StringGrid1();
    grid.SetCurrentRow(1);
    grid.SetCurrentCol(1);
    const auto current = [&] { return std::pair{grid.CurrentCol(), grid.CurrentRow()}; };
    // The cast is unchecked and rests on the grid having installed a TFixedRowHeader as its
    // horizontal header.
    const auto* header = static_cast<const view::TFixedRowHeader*>(grid.horizontalHeader());

    // From row 1, to the start and one back both end at row 0, so the two commands share all the
    // expectations that follow.
    if (GetParam() == TCommandName::Start)
        m_form.Lines().MoveToStart(TAxis::Rows);
    else
        m_form.Lines().MoveBack(TAxis::Rows);
    EXPECT_EQ(Cells(), (TCells{{"a", "1"}, {"H", "h"}, {"b", "2"}}));
    EXPECT_EQ(current(), std::pair(1, 0));
    EXPECT_EQ(grid.Selection(), (grid::TCellRange{1, 0, 1, 0}));
    // The marked section is the current cell's column while that cell is in the header row, and -1
    // once it has left it.
    EXPECT_EQ(header->MarkedSection(), 1);

    m_form.Lines().MoveOn(TAxis::Rows); // "Down" from the header row
    EXPECT_EQ(Cells(), (TCells{{"H", "h"}, {"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(current(), std::pair(1, 1));
    EXPECT_EQ(header->MarkedSection(), -1);

    // The first undo takes back the move down, which puts the current cell into the header again;
    // the second takes back the move up and returns it to row 1.
    History().Undo();
    EXPECT_EQ(current(), std::pair(1, 0));
    History().Undo();
    EXPECT_EQ(current(), std::pair(1, 1));
    EXPECT_EQ(Cells(), (TCells{{"H", "h"}, {"a", "1"}, {"b", "2"}}));
    History().Redo();
    EXPECT_EQ(current(), std::pair(1, 0));
    EXPECT_EQ(header->MarkedSection(), 1);
    History().Redo();
    EXPECT_EQ(current(), std::pair(1, 1));
}

INSTANTIATE_TEST_SUITE_P(Commands, IntoTheHeader, ::testing::Values(TCommandName::Start, TCommandName::Back),
                         [](const ::testing::TestParamInfo<TCommandName>& info) {
                             return std::string(info.param == TCommandName::Start ? "ToTop" : "Up");
                         });

TEST_F(LineCommands, AddOnAGridWithoutLinesMakesTheFirstAndDuplicateDoesNothing)
{
    // With no columns there is no current one to copy, so Duplicate returns without a message,
    // whereas Add still makes a first column.
    Table().SetColCount(0);
    m_form.Lines().Duplicate(TAxis::Columns);
    EXPECT_EQ(Table().ColCount(), 0);
    m_form.Lines().Add(TAxis::Columns);
    EXPECT_EQ(Table().ColCount(), 1);
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

} // namespace
} // namespace quillon::ui
