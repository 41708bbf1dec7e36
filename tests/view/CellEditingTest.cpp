// Editing cells from the keyboard, as in a spreadsheet: typing replaces, F2 edits, Enter and
// Shift+Enter commit and move, Alt+Enter types a line break, Escape throws the typing away,
// Tab commits and edits the next cell, Delete and Backspace clear the selection as one step,
// Ctrl+Shift+Home and End extend the selection. Cells keep what the user did not type: a
// literal line-break mark, bytes that are not UTF-8. A line of millions of characters opens
// in pieces that join again whatever is typed, deleted, copied or pasted across their ends.

#include <string>

#include <QClipboard>
#include <QTextBlock>

#include "ViewTestSupport.h"
#include "grid/model/CellText.h"

namespace quillon::view {
namespace {

using namespace testing_support;
using grid::testing_support::Visible;

class CellEditing : public ShownGrid {
protected:
    void SetUp() override
    {
        ShownGrid::SetUp();
        GoTo(1, 1);
    }
    [[nodiscard]] std::string Cell(int col, int row) { return std::string(grid.Table().Cells(col, row)); }
    [[nodiscard]] TCellEditor* Editor() { return qobject_cast<TCellEditor*>(QApplication::focusWidget()); }
};

TEST_F(CellEditing, TypingReplacesTheTextAndEnterMovesDown)
{
    Type("new");
    ASSERT_TRUE(grid.IsEditing());
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(Cell(1, 1), "new");
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(grid.History().UndoText(), "Edit cell");
}

TEST_F(CellEditing, F2EditsAtTheEndAndShiftEnterMovesUp)
{
    Key(Qt::Key_F2);
    Type("!");
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Cell(1, 1), "r1c1!");
    EXPECT_EQ(grid.CurrentRow(), 0);
}

TEST_F(CellEditing, EnterAndShiftEnterMoveWithoutAnEditorToo)
{
    Key(Qt::Key_Enter);
    EXPECT_EQ(grid.CurrentRow(), 2);
    Key(Qt::Key_Return, Qt::ShiftModifier);
    Key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(grid.CurrentRow(), 0);
    Key(Qt::Key_Return, Qt::ShiftModifier); // at the top it stays
    EXPECT_EQ(grid.CurrentRow(), 0);
    EXPECT_EQ(grid.History().Count(), 0);
}

TEST_F(CellEditing, EscapeThrowsTheTypingAway)
{
    Key(Qt::Key_F2);
    Type("zz");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(Cell(1, 1), "r1c1");
    EXPECT_EQ(grid.History().Count(), 0);
}

TEST_F(CellEditing, AltEnterTypesALineBreakAndTheEditorGrows)
{
    Key(Qt::Key_F2);
    const int oneLine = Editor()->height();
    Key(Qt::Key_Return, Qt::AltModifier);
    Type("x");
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_GT(Editor()->height(), oneLine);
    Key(Qt::Key_Return);
    EXPECT_EQ(Visible(Cell(1, 1)), "r1c1<CR><LF>x");
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1)).toString(), QString::fromUtf8("r1c1\xE2\x86\xB5x"));
}

TEST_F(CellEditing, TabCommitsAndEditsTheNextCell)
{
    Key(Qt::Key_F2);
    Type("x");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Cell(1, 1), "r1c1x");
    EXPECT_EQ(grid.CurrentCol(), 2);
    EXPECT_TRUE(grid.IsEditing());
    Key(Qt::Key_Escape);
    EXPECT_EQ(Cell(2, 1), "r1c2");
}

TEST_F(CellEditing, CommitEditStoresTheTypingAsEnterWould)
{
    Key(Qt::Key_F2);
    Type("abc");
    grid.CommitEdit();
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(Cell(1, 1), "r1c1abc");
    EXPECT_EQ(grid.CurrentRow(), 1);
    grid.CommitEdit(); // nothing open: nothing happens
    EXPECT_EQ(grid.History().Count(), 1);
}

// A cell with a real line break and the mark as a character: the editor shows the break as a
// break and the mark as the mark, and an edit changes only what was typed.
TEST_F(CellEditing, ALiteralMarkNextToALineBreakStaysOneCharacter)
{
    grid.Table().SetCells(1, 1, "a\r\n\xE2\x86\xB5" "b");
    Key(Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Text(), QString::fromUtf8("a\n\xE2\x86\xB5" "b"));
    Type("!");
    Key(Qt::Key_Return);
    EXPECT_EQ(Visible(Cell(1, 1)), Visible("a\r\n\xE2\x86\xB5" "b!"));
}

TEST_F(CellEditing, BytesThatAreNotUtf8SurviveAnEdit)
{
    grid.Table().SetCells(1, 1, "M\xFCnchen");
    Key(Qt::Key_F2);
    Type("-Nord");
    Key(Qt::Key_Return);
    EXPECT_EQ(Visible(Cell(1, 1)), Visible("M\xFCnchen-Nord"));
}

// A line of two and a half pieces, the first ending in the high half of a surrogate pair
// (which stays whole in the next piece), a no-break space in the second.
class LongLine : public CellEditing {
protected:
    static constexpr std::size_t Piece = TCellEditor::PieceCharacters;
    void SetUp() override
    {
        CellEditing::SetUp();
        line = std::string(Piece - 1, 'a') + "\xF0\x9F\x98\x80" + std::string(Piece / 2, 'b') + "\xC2\xA0"
            + std::string(Piece - 2, 'c') + "\r\nend";
        grid.Table().SetCells(1, 1, line);
        steps = grid.History().Count();
        Key(Qt::Key_F2);
        ASSERT_NE(Editor(), nullptr);
    }
    // Puts the editor's cursor at `position` of its document.
    void CursorAt(int position)
    {
        QTextCursor cursor = Editor()->textCursor();
        cursor.setPosition(position);
        Editor()->setTextCursor(cursor);
    }
    [[nodiscard]] int PieceStart(int block) { return Editor()->document()->findBlockByNumber(block).position(); }

    std::string line;
    int steps = 0;
};

TEST_F(LongLine, OpensInPiecesAndCommitsUnchanged)
{
    QTextDocument* document = Editor()->document();
    ASSERT_EQ(document->blockCount(), 4); // three pieces, then the line after the break
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.length() - 1, TCellEditor::PieceCharacters);
    EXPECT_EQ(document->findBlockByNumber(1).text().front(), QChar(0xD83D));
    EXPECT_EQ(Editor()->Text(), grid::CellToEdit(line));
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(1, 1), line);
    EXPECT_EQ(grid.History().Count(), steps);
}

TEST_F(LongLine, EditsAcrossThePiecesEndsKeepTheLineWhole)
{
    CursorAt(PieceStart(2));
    Key(Qt::Key_Backspace); // takes the character before the join, not the join
    CursorAt(PieceStart(2) - 1);
    Key(Qt::Key_Delete); // likewise after it
    CursorAt(PieceStart(1));
    Key(Qt::Key_Return, Qt::AltModifier); // a real line break at a piece's start
    Type("x");

    // Copying across a join copies no line break; pasting one pastes a real one.
    QTextCursor cursor = Editor()->textCursor();
    cursor.setPosition(PieceStart(3) - 3); // two characters, then the join
    cursor.setPosition(PieceStart(3) + 2, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(cursor);
    Editor()->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "cccc");
    QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2"));
    CursorAt(PieceStart(3) + 1);
    Editor()->paste();
    Key(Qt::Key_Return);

    // Two of the c's went, one either side of the join.
    EXPECT_EQ(Visible(Cell(1, 1)), Visible(std::string(Piece - 1, 'a') + "\r\nx\xF0\x9F\x98\x80"
                                           + std::string(Piece / 2, 'b') + "\xC2\xA0" + std::string(Piece / 2 - 3, 'c')
                                           + "1\r\n2" + std::string(Piece / 2 - 1, 'c') + "\r\nend"));
}

class ClearKey : public CellEditing, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(ClearKey, EmptiesTheSelectedCellsAsOneStep)
{
    grid.SetSelection({1, 1, 2, 3});
    Key(GetParam());
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 2; ++col)
            EXPECT_EQ(Cell(col, row), "") << col << ',' << row;
    EXPECT_EQ(Cell(0, 1), "r1c0");
    EXPECT_EQ(Cell(3, 1), "r1c3");
    EXPECT_EQ(grid.History().Count(), 1);
    EXPECT_EQ(grid.History().UndoText(), "Clear cells");
    grid.History().Undo();
    EXPECT_EQ(Cell(2, 3), "r3c2");
}

INSTANTIATE_TEST_SUITE_P(Keys, ClearKey, ::testing::Values(Qt::Key_Delete, Qt::Key_Backspace),
                         [](const ::testing::TestParamInfo<Qt::Key>& info) {
                             return info.param == Qt::Key_Delete ? std::string("Delete") : std::string("Backspace");
                         });

// The current cell is always whole on screen, below the header row too.
class CurrentCellInView : public CellEditing, public ::testing::WithParamInterface<int> {};

TEST_P(CurrentCellInView, AfterCtrlEndCtrlHomeAndALargerFont)
{
    grid::testing_support::Fill(grid.Table(), NamedCells(30, 200));
    grid.Table().SetFixedRows(GetParam());
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
        Key(key, Qt::ControlModifier);
        QApplication::processEvents();
        const QRect cell = grid.visualRect(grid.currentIndex());
        EXPECT_TRUE(grid.viewport()->rect().contains(cell)) << Describe({cell.left(), cell.top(), cell.right(), cell.bottom()});
    }
    // Rows and header grow with a larger font; the current cell at the end stays in view.
    QFont large = grid.CellFont();
    large.setPointSize(28);
    grid.SetCellFont(large);
    QApplication::processEvents();
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex())));
}

INSTANTIATE_TEST_SUITE_P(HeaderRows, CurrentCellInView, ::testing::Values(0, 1));

TEST_F(CellEditing, CtrlShiftHomeAndEndExtendTheSelection)
{
    Key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Describe(grid.Selection()), Describe({1, 1, 3, 5}));
    EXPECT_EQ(grid.CurrentCol(), 3);
    EXPECT_EQ(grid.CurrentRow(), 5);

    GoTo(2, 3);
    Key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Describe(grid.Selection()), Describe({0, 0, 2, 3}));
    EXPECT_EQ(grid.CurrentCol(), 0);
    EXPECT_EQ(grid.CurrentRow(), 0);

    // Without Shift, Ctrl+End only moves.
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Describe(grid.Selection()), Describe({3, 5, 3, 5}));
}

// Shift+Space takes the current row, Ctrl+Space its column below the header; the current
// cell stays and nothing is typed. Space alone still types.
TEST_F(CellEditing, ShiftAndCtrlSpaceSelectTheRowAndTheColumn)
{
    grid.Table().SetFixedRows(1);
    GoTo(2, 3);
    Key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(Describe(grid.Selection()), Describe({0, 3, 3, 3}));
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Describe(grid.Selection()), Describe({2, 1, 2, 5}));
    EXPECT_EQ(grid.CurrentCol(), 2);
    EXPECT_EQ(grid.CurrentRow(), 3);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(Cell(2, 3), "r3c2");
    Key(Qt::Key_Space);
    EXPECT_TRUE(grid.IsEditing());
}

} // namespace
} // namespace quillon::view
