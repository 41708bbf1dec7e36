// The window over the editing engine: every command first stores what is typed in an open
// cell editor, so that the unsaved-changes question and Save see it; Undo and Redo in the
// menus, on the tool bar and on the keyboard, named after their step; New can be undone with
// its file, Open starts a new history; the table is unmodified exactly at the saved point;
// and an edit changes no byte the user did not type, in the file as saved.

#include <QApplication>
#include <QTest>
#include <QToolBar>

#include "UiTestSupport.h"
#include "grid/base/GridMessages.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

QString SaveChanges(const QString& name) { return QStringLiteral("Save changes to \"%1\"?").arg(name); }

class ShownForm : public ShownFormTest {
protected:
    // Opens the cell's editor with F2 and types `text` after what it holds, without Enter.
    void TypeInto(int col, int row, const QString& text)
    {
        view::TStringGrid& grid = m_form.StringGrid1();
        grid.SetCurrentRow(row);
        grid.SetCurrentCol(col);
        QTest::keyClick(&grid, Qt::Key_F2);
        ASSERT_TRUE(grid.IsEditing());
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &m_form;
        QTest::keyClick(target, key, modifiers);
    }
    [[nodiscard]] QAction* Undo() { return m_form.Action(QStringLiteral("MenuItemUndo")); }
    [[nodiscard]] QAction* Redo() { return m_form.Action(QStringLiteral("MenuItemRedo")); }
};

// --- typed text is never lost --------------------------------------------------------------

enum class TCommand { New, Open, Drop, Close, Save, Undo };

void PrintTo(TCommand command, std::ostream* os)
{
    const char* names[] = {"New", "Open", "Drop", "Close", "Save", "Undo"};
    *os << names[static_cast<int>(command)];
}

class TypedTextIsStoredBefore : public ShownForm, public ::testing::WithParamInterface<TCommand> {};

TEST_P(TypedTextIsStoredBefore, TheCommandRuns)
{
    const QString path = MakeFile("old.csv", "a,b\r\n1,2\r\n");
    Load(path);
    TypeInto(0, 1, "typed");
    QCoreApplication::processEvents();
    ASSERT_TRUE(m_form.StringGrid1().IsEditing());
    ASSERT_EQ(Table().Cells(0, 1), "1"); // still in the editor

    const TCommand command = GetParam();
    if (command != TCommand::Save && command != TCommand::Undo)
        m_dialogs.PlanAnswer(TAnswer::Cancel);
    switch (command) {
    case TCommand::New: m_form.MenuItemNewClick(); break;
    case TCommand::Open: m_form.MenuItemOpenCSVClick(); break;
    case TCommand::Drop: m_form.FormDropFiles({MakeFile("next.csv", "x\r\n")}); break;
    case TCommand::Close: EXPECT_FALSE(m_form.close()); break;
    case TCommand::Save: m_form.MenuItemSaveClick(); break;
    case TCommand::Undo: m_form.MenuItemUndoClick(); break;
    }

    EXPECT_FALSE(m_form.StringGrid1().IsEditing());
    switch (command) {
    case TCommand::Save:
        EXPECT_THAT(Log(m_dialogs), ElementsAre(Message(Saved(path), "Save")));
        EXPECT_EQ(ReadBytes(path), "a,b\r\n1typed,2\r\n");
        break;
    case TCommand::Undo: // the typing became a step, and Undo takes it back
        EXPECT_EQ(Table().Cells(0, 1), "1");
        EXPECT_EQ(Redo()->text(), "Redo Edit cell");
        break;
    default:
        EXPECT_THAT(Log(m_dialogs), ElementsAre(Question(SaveChanges("old.csv"), "Confirmation", true)));
        EXPECT_EQ(Table().Cells(0, 1), "1typed");
        EXPECT_TRUE(Modified());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, TypedTextIsStoredBefore,
                         ::testing::Values(TCommand::New, TCommand::Open, TCommand::Drop, TCommand::Close,
                                           TCommand::Save, TCommand::Undo),
                         [](const ::testing::TestParamInfo<TCommand>& info) {
                             return ::testing::PrintToString(info.param);
                         });

// The shortcut reaches the window's command while the editor has the keyboard.
TEST_F(ShownForm, CtrlSWhileTypingSavesTheTypedText)
{
    const QString path = MakeFile("old.csv", "a,b\r\n");
    Load(path);
    TypeInto(1, 0, "c");
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadBytes(path), "a,bc\r\n");
    EXPECT_FALSE(Modified());
}

// --- Undo and Redo -------------------------------------------------------------------------

TEST_F(ShownForm, UndoAndRedoNameTheirStepAndAreDisabledWithoutOne)
{
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_FALSE(Redo()->isEnabled());
    EXPECT_EQ(Undo()->text(), "Undo");
    EXPECT_EQ(Redo()->text(), "Redo");

    Table().DeleteLines(grid::TAxis::Rows, 2, 3);
    EXPECT_TRUE(Undo()->isEnabled());
    EXPECT_EQ(Undo()->text(), "Undo Remove rows");
    EXPECT_FALSE(Redo()->isEnabled());

    m_form.MenuItemUndoClick();
    EXPECT_EQ(Table().RowCount(), 18);
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_EQ(Undo()->text(), "Undo");
    EXPECT_EQ(Redo()->text(), "Redo Remove rows");

    m_form.MenuItemRedoClick();
    EXPECT_EQ(Table().RowCount(), 15);
    // The tool buttons keep their short hints whatever the menu says.
    EXPECT_EQ(Undo()->toolTip(), "Undo");
    EXPECT_EQ(Redo()->toolTip(), "Redo");
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

TEST_F(ShownForm, KeysUndoAndRedo)
{
    Table().SetCells(0, 0, "one");
    Table().SetCells(0, 0, "two");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Table().Cells(0, 0), "one");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Table().Cells(0, 0), "");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Table().Cells(0, 0), "one");
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Table().Cells(0, 0), "two");
    EXPECT_EQ(Redo()->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
}

// --- the history and the saved point -------------------------------------------------------

TEST_F(ShownForm, NewCanBeUndoneWithTheFileItBelongedTo)
{
    const QString path = MakeFile("data.csv", "a,b\r\n1,2\r\n");
    Load(path);

    m_form.MenuItemNewClick();
    EXPECT_EQ(Table().RowCount(), 18);
    EXPECT_TRUE(m_form.State().CurrentFileName.isEmpty());
    EXPECT_FALSE(Modified()); // a new table has nothing to save
    EXPECT_EQ(Undo()->text(), "Undo New");

    m_form.MenuItemUndoClick();
    EXPECT_EQ(Cells(), (TCells{{"a", "b"}, {"1", "2"}}));
    EXPECT_EQ(m_form.State().CurrentFileName, path);
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), path);

    m_form.MenuItemRedoClick();
    EXPECT_EQ(Table().RowCount(), 18);
    EXPECT_TRUE(m_form.State().CurrentFileName.isEmpty());
    EXPECT_EQ(Panel(TStatusPanels::FileNamePanel), "");
    EXPECT_FALSE(Modified());
}

TEST_F(ShownForm, OpeningAFileStartsANewHistory)
{
    Table().SetCells(0, 0, "edit");
    m_dialogs.PlanAnswer(TAnswer::No);
    m_form.FormDropFiles({MakeFile("next.csv", "x,y\r\n")});
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_FALSE(Redo()->isEnabled());
    EXPECT_FALSE(Modified());
}

TEST_F(ShownForm, UndoingBackToTheSavedPointLeavesNothingToSave)
{
    const QString path = MakeFile("data.csv", "a\r\n");
    Load(path);
    Table().SetCells(0, 0, "saved");
    m_form.MenuItemSaveClick();
    Table().SetCells(0, 0, "later");
    EXPECT_TRUE(Modified());

    m_form.MenuItemUndoClick();
    EXPECT_FALSE(Modified());
    m_form.MenuItemUndoClick(); // back to the loaded text: not what the file holds now
    EXPECT_TRUE(Modified());
    m_form.MenuItemRedoClick();
    m_dialogs.ClearRecords();
    EXPECT_TRUE(m_form.close()); // nothing to ask
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

// --- bytes the user did not type -------------------------------------------------------------

struct TByteCase {
    const char* Name;
    std::string File;
    int Col;
    int Row;
    const char* Typed;
    std::string Saved;
};

void PrintTo(const TByteCase& c, std::ostream* os) { *os << c.Name; }

// A cell of 300,000 short lines takes the editor seconds to open: the user is asked first.
TEST_F(ShownForm, ACellOfManyLinesAsksBeforeTheEditorOpens)
{
    std::string lines;
    for (int line = 0; line < 300000; ++line)
        lines += "x\r\n";
    Table().SetCells(1, 1, lines);
    view::TStringGrid& grid = m_form.StringGrid1();
    grid.SetCurrentRow(1);
    grid.SetCurrentCol(1);
    const std::string question =
        Question(QStringLiteral("This cell holds 900.0 kB in 300,001 lines; the editor takes a while to open it. "
                                "Edit it anyway?"),
                 QStringLiteral("Confirmation"), false);

    m_dialogs.PlanAnswer(TAnswer::No);
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_FALSE(grid.IsEditing());
    m_dialogs.PlanAnswer(TAnswer::Yes);
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_THAT(Log(m_dialogs), ElementsAre(question, question));

    // A cell of ordinary size asks nothing.
    Key(Qt::Key_Escape);
    m_dialogs.ClearRecords();
    grid.SetCurrentCol(2);
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_THAT(Log(m_dialogs), IsEmpty());
}

class EditedAndSaved : public ShownForm, public ::testing::WithParamInterface<TByteCase> {};

TEST_P(EditedAndSaved, ChangesOnlyWhatWasTyped)
{
    const TByteCase& c = GetParam();
    const QString path = MakeFile("data.csv", c.File);
    Load(path);
    TypeInto(c.Col, c.Row, QString::fromUtf8(c.Typed));
    Key(Qt::Key_Return);
    m_form.MenuItemSaveClick();
    EXPECT_EQ(Visible(ReadBytes(path)), Visible(c.Saved));
}

INSTANTIATE_TEST_SUITE_P(
    Files, EditedAndSaved,
    ::testing::Values(
        TByteCase{"Windows1252", "name,city\r\nAnna,M\xFCnchen\r\n\xC4rger,Z\xFCrich\r\n", 1, 1, "-Nord",
                  "name,city\r\nAnna,M\xFCnchen-Nord\r\n\xC4rger,Z\xFCrich\r\n"},
        TByteCase{"LiteralMarkNextToALineBreak", "\"a\r\n\xE2\x86\xB5" "b\",c\r\n", 0, 0, "!",
                  "\"a\r\n\xE2\x86\xB5" "b!\",c\r\n"}),
    [](const ::testing::TestParamInfo<TByteCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quillon::ui
