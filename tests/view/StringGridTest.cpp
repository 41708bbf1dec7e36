// The view side of the grid: the current cell and the selection through moves, insertions
// and deletions, column widths that travel with their columns, selection clipping, and the
// header row shown as the horizontal header.

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include "grid/base/GridMessages.h"
#include "tests/grid/GridTestSupport.h"
#include "view/StringGrid.h"

namespace quillon::view {
namespace {

using grid::EGridError;
using grid::TCellRange;
using grid::TGridTable;
using grid::testing_support::ErrorMessage;
using grid::testing_support::Fill;
using grid::testing_support::ModelChecker;
using grid::testing_support::Table;

// 4 columns x 5 rows of named cells.
Table NamedGrid()
{
    return grid::testing_support::NamedCells(4, 5);
}

// The bounds of a range are inclusive, so one cell has equal opposite corners: CellAlone(2, 3) is
// {2, 3, 2, 3}, not an empty range.
TCellRange CellAlone(int col, int row)
{
    return {col, row, col, row};
}

// Prints the bounds in the order the cases write them (left, top, right, bottom), so the text of a
// failed check can be compared with a case directly.
std::string Describe(const TCellRange& r)
{
    std::ostringstream text;
    text << '{' << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << '}';
    return text.str();
}

class StringGridTest : public ::testing::Test {
protected:
    void SetUp() override { Fill(grid.Table(), NamedGrid()); }

    // Declared before the checker, which takes the address of this grid's table: members are built
    // in this order and destroyed in reverse, so the table outlives its checker. The other
    // fixtures keep the same order.
    TStringGrid grid;
    ModelChecker checker{&grid.Table()};
};

// --- the current cell ----------------------------------------------------------------------

struct FollowCase {
    // Becomes the last part of the GoogleTest test name, so it must be unique within its suite and
    // hold only letters, digits or underscores.
    const char* name;
    // Zero leaves the table without a header; the test then skips SetFixedRows altogether.
    int fixedRows;
    int col;
    int row;
    std::function<void(TGridTable&)> action;
    // Like col and row, counted in the table with the header row included, so with one fixed row
    // the first body row is 1.
    int expectedCol;
    int expectedRow;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failed case would be printed as the raw bytes of the struct.
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class CurrentCellFollows : public ::testing::TestWithParam<FollowCase> {
protected:
    TStringGrid grid;
    ModelChecker checker{&grid.Table()};
};

// Checks the position and the text separately: the text shows that the cell went along with its
// content, the position that it is the very place the case names. The texts are compared across
// the action, so the cells of the grid need to differ from each other.
TEST_P(CurrentCellFollows, ItsContent)
{
    const FollowCase& c = GetParam();
    Fill(grid.Table(), NamedGrid());
    // Must come before the current cell is set, because a change of the fixed rows puts the
    // current cell on the first body row and would undo the case's starting place.
    if (c.fixedRows > 0)
        grid.Table().SetFixedRows(c.fixedRows);
    grid.SetCurrentRow(c.row);
    grid.SetCurrentCol(c.col);
    // An own copy of the text, taken before the action rearranges the cells it is read from.
    const std::string content(grid.Table().Cells(c.col, c.row));

    c.action(grid.Table());

    EXPECT_EQ(grid.CurrentCol(), c.expectedCol);
    EXPECT_EQ(grid.CurrentRow(), c.expectedRow);
    EXPECT_EQ(grid.Table().Cells(grid.CurrentCol(), grid.CurrentRow()), content);
}

// A moved line ends at the target index and the lines between close up. MoveRow(1, 3) sends row 1
// to 3 and rows 2 and 3 to 1 and 2, so a current cell on row 2 goes to 1. An insertion goes before
// the line at its index: InsertRow(2) pushes row 2 to 3, while InsertRow(3) leaves it alone. With
// a header the number of fixed rows stays put while texts pass through it: MoveRow(3, 0) pushes
// the old header into the body at row 1 and the current cell from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Grid, CurrentCellFollows,
    ::testing::Values(
        FollowCase{"MovedRowCarriesIt", 0, 1, 1, [](TGridTable& t) { t.MoveRow(1, 3); }, 1, 3},
        FollowCase{"RowMovedPastItShiftsItUp", 0, 1, 2, [](TGridTable& t) { t.MoveRow(1, 3); }, 1, 1},
        FollowCase{"RowMovedAboveItShiftsItDown", 0, 1, 2, [](TGridTable& t) { t.MoveRow(4, 0); }, 1, 3},
        FollowCase{"RowMovedElsewhereLeavesIt", 0, 2, 4, [](TGridTable& t) { t.MoveRow(0, 2); }, 2, 4},
        FollowCase{"MovedColumnCarriesIt", 0, 0, 2, [](TGridTable& t) { t.MoveColumn(0, 3); }, 3, 2},
        FollowCase{"ColumnMovedPastItShiftsItLeft", 0, 2, 2, [](TGridTable& t) { t.MoveColumn(0, 3); }, 1, 2},
        FollowCase{"RowInsertedAboveIt", 0, 1, 2, [](TGridTable& t) { t.InsertRow(0); }, 1, 3},
        FollowCase{"RowInsertedAtItsIndex", 0, 1, 2, [](TGridTable& t) { t.InsertRow(2); }, 1, 3},
        FollowCase{"RowInsertedBelowIt", 0, 1, 2, [](TGridTable& t) { t.InsertRow(3); }, 1, 2},
        FollowCase{"ColumnInsertedAtItsIndex", 0, 2, 1, [](TGridTable& t) { t.InsertColumn(2); }, 3, 1},
        FollowCase{"RowDeletedAboveIt", 0, 1, 3, [](TGridTable& t) { t.DeleteRow(0); }, 1, 2},
        FollowCase{"ColumnDeletedLeftOfIt", 0, 3, 1, [](TGridTable& t) { t.DeleteColumn(0); }, 2, 1},
        // Under a header row the model's row numbers are one less than the grid's.
        FollowCase{"MovedRowUnderHeaderCarriesIt", 1, 2, 1, [](TGridTable& t) { t.MoveRow(1, 4); }, 2, 4},
        FollowCase{"HeaderRowMovedPastIt", 1, 1, 2, [](TGridTable& t) { t.MoveRow(0, 3); }, 1, 1},
        FollowCase{"BodyRowMovedIntoTheHeader", 1, 1, 1, [](TGridTable& t) { t.MoveRow(3, 0); }, 1, 2},
        FollowCase{"RowInsertedUnderHeaderAboveIt", 1, 0, 2, [](TGridTable& t) { t.InsertRow(1); }, 0, 3},
        FollowCase{"RowInsertedIntoTheHeader", 1, 2, 2, [](TGridTable& t) { t.InsertRow(0); }, 2, 3}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

// The move commands rely on this: the moved line stays the selection, so repeating the
// command keeps moving the same line.
TEST_F(StringGridTest, CurrentCellInsideAMoveBecomesTheWholeSelection)
{
    grid.SetCurrentRow(1);
    grid.SetCurrentCol(0);
    // The range starts at the current cell (0, 1), so the row moved next holds the current cell
    // and is just one of the three rows selected.
    grid.SetSelection({0, 1, 2, 3});
    ASSERT_EQ(grid.Selection(), (TCellRange{0, 1, 2, 3}));
    grid.Table().MoveRow(1, 2);
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(grid.Selection(), CellAlone(0, 2)) << Describe(grid.Selection());

    // The same for a column: the range lies along row 2 and starts at the current cell (0, 2),
    // which the move carries to (1, 2).
    grid.SetSelection({0, 2, 3, 2});
    grid.Table().MoveColumn(0, 1);
    EXPECT_EQ(grid.CurrentCol(), 1);
    EXPECT_EQ(grid.Selection(), CellAlone(1, 2)) << Describe(grid.Selection());
}

TEST_F(StringGridTest, CurrentCellStaysInsideWhenItsLineIsDeleted)
{
    grid.SetCurrentRow(4);
    grid.SetCurrentCol(3);
    // Row 4 and column 3 are the last ones, so no line slides into the freed place and the current
    // cell has to step back into the 3 columns and 4 rows that remain.
    grid.Table().DeleteRow(4);
    grid.Table().DeleteColumn(3);
    EXPECT_TRUE(grid.currentIndex().isValid());
    EXPECT_LT(grid.CurrentRow(), grid.Table().RowCount());
    EXPECT_LT(grid.CurrentCol(), grid.Table().ColCount());

    // Shrinking the row count takes several rows off the end at once, another path on which the
    // view must not be left without a current cell.
    grid.Table().SetRowCount(2);
    EXPECT_TRUE(grid.currentIndex().isValid());
    EXPECT_LT(grid.CurrentRow(), 2);
}

TEST_F(StringGridTest, SettingTheCurrentCellMakesItTheWholeSelection)
{
    grid.SetSelection({0, 0, 3, 4});
    grid.SetCurrentRow(3);
    // The column is read back, since this test does not settle where SetSelection leaves the
    // current cell; what counts is that the 4 by 5 range shrinks to a single cell.
    EXPECT_EQ(grid.Selection(), CellAlone(grid.CurrentCol(), 3));
    grid.SetCurrentCol(2);
    EXPECT_EQ(grid.Selection(), CellAlone(2, 3));
    EXPECT_EQ(grid.CurrentRow(), 3);
}

struct IndexCase {
    const char* name;
    int fixedRows;
    // Takes the grid rather than its table, because the current cell is set through the view.
    std::function<void(TStringGrid&)> action;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class CurrentCellIndexCheck : public ::testing::TestWithParam<IndexCase> {
protected:
    TStringGrid grid;
    ModelChecker checker{&grid.Table()};
};

// A refused index must leave the current cell as it was. It starts at column 1, row 2, which none
// of the cases tries to set, so a value stored before the check would show up.
TEST_P(CurrentCellIndexCheck, RefusesIndicesOutsideTheBody)
{
    Fill(grid.Table(), NamedGrid());
    if (GetParam().fixedRows > 0)
        grid.Table().SetFixedRows(GetParam().fixedRows);
    grid.SetCurrentRow(2);
    grid.SetCurrentCol(1);
    EXPECT_EQ(ErrorMessage<EGridError>([&] { GetParam().action(grid); }), "Grid index out of range.");
    EXPECT_EQ(grid.CurrentCol(), 1);
    EXPECT_EQ(grid.CurrentRow(), 2);
}

// The grid has rows 0 to 4 and columns 0 to 3, so 5 and 4 are the first indices past the end. Row
// 0 is a valid row without a header and is refused once it is fixed.
INSTANTIATE_TEST_SUITE_P(
    Grid, CurrentCellIndexCheck,
    ::testing::Values(IndexCase{"RowNegative", 0, [](TStringGrid& g) { g.SetCurrentRow(-1); }},
                      IndexCase{"RowAtRowCount", 0, [](TStringGrid& g) { g.SetCurrentRow(5); }},
                      IndexCase{"RowInTheHeader", 1, [](TStringGrid& g) { g.SetCurrentRow(0); }},
                      IndexCase{"ColNegative", 0, [](TStringGrid& g) { g.SetCurrentCol(-1); }},
                      IndexCase{"ColAtColCount", 0, [](TStringGrid& g) { g.SetCurrentCol(4); }}),
    [](const ::testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

// --- the header row ------------------------------------------------------------------------

TEST_F(StringGridTest, HeaderIsShownExactlyWhileARowIsFixed)
{
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
    grid.Table().SetFixedRows(1);
    EXPECT_FALSE(grid.horizontalHeader()->isHidden());
    // Deleting the fixed row lowers the fixed count to 0 instead of turning the next row into a
    // header, and the view has to hide its header in response.
    grid.Table().DeleteRow(0); // the header row itself goes
    EXPECT_EQ(grid.Table().FixedRows(), 0);
    EXPECT_TRUE(grid.horizontalHeader()->isHidden());
}

TEST_F(StringGridTest, SettingFixedRowsMovesTheCurrentCellToRowFixedRows)
{
    grid.SetCurrentRow(3);
    grid.SetCurrentCol(2);
    // Row 3 still exists below the new header, yet the current cell goes to row 1: the row is
    // reset, the column is kept, and the selection shrinks to that cell.
    grid.Table().SetFixedRows(1);
    EXPECT_EQ(grid.CurrentRow(), 1);
    EXPECT_EQ(grid.CurrentCol(), 2);
    EXPECT_EQ(grid.Selection(), CellAlone(2, 1));

    grid.SetCurrentRow(4);
    grid.Table().SetFixedRows(0);
    EXPECT_EQ(grid.CurrentRow(), 0);
    EXPECT_EQ(grid.CurrentCol(), 2);
}

// --- column widths -------------------------------------------------------------------------

struct WidthCase {
    const char* name;
    std::function<void(TGridTable&)> action;
    // The widths expected after the action, one for each column then present.
    std::vector<int> widths;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class ColumnWidths : public ::testing::TestWithParam<WidthCase> {
protected:
    TStringGrid grid;
    ModelChecker checker{&grid.Table()};
};

TEST_P(ColumnWidths, TravelWithTheirColumns)
{
    Fill(grid.Table(), NamedGrid());
    // Differs from the four widths set below, so a column that gets the default width can be told
    // from one that kept or took over another's.
    grid.SetDefaultColWidth(77);
    const std::vector<int> start{11, 22, 33, 44};
    for (int col = 0; col < 4; ++col)
        grid.SetColWidths(col, start[col]);

    GetParam().action(grid.Table());

    std::vector<int> widths;
    // Runs to the column count after the action, so a missing or surplus column fails the
    // comparison too: 3 widths after the deletion, 5 after the insertion.
    for (int col = 0; col < grid.Table().ColCount(); ++col)
        widths.push_back(grid.ColWidths(col));
    EXPECT_EQ(widths, GetParam().widths);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, ColumnWidths,
    ::testing::Values(
        WidthCase{"MoveForward", [](TGridTable& t) { t.MoveColumn(0, 2); }, {22, 33, 11, 44}},
        WidthCase{"MoveBackward", [](TGridTable& t) { t.MoveColumn(3, 1); }, {11, 44, 22, 33}},
        WidthCase{"MoveUnderHeader",
                  [](TGridTable& t) {
                      // Fixing a row brings up the horizontal header, so here the widths must
                      // survive that change as well as the move: 22 goes from column 1 to 3, and
                      // 33 and 44 each step left.
                      t.SetFixedRows(1);
                      t.MoveColumn(1, 3);
                  },
                  {11, 33, 44, 22}},
        WidthCase{"Delete", [](TGridTable& t) { t.DeleteColumn(1); }, {11, 33, 44}},
        WidthCase{"Insert", [](TGridTable& t) { t.InsertColumn(1); }, {11, 77, 22, 33, 44}}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

// --- selection -----------------------------------------------------------------------------

struct ClipCase {
    const char* name;
    int fixedRows;
    TCellRange assigned;
    TCellRange expected;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class SelectionClipping : public ::testing::TestWithParam<ClipCase> {
protected:
    TStringGrid grid;
    ModelChecker checker{&grid.Table()};
};

// Each bound is cut to the nearest cell allowed, and a range reaching outside is not refused as an
// index of the current cell is.
TEST_P(SelectionClipping, KeepsItInsideTheGridAndBelowTheHeader)
{
    Fill(grid.Table(), NamedGrid()); // 4 columns, 5 rows
    if (GetParam().fixedRows > 0)
        grid.Table().SetFixedRows(GetParam().fixedRows);
    grid.SetSelection(GetParam().assigned);
    EXPECT_EQ(grid.Selection(), GetParam().expected) << Describe(grid.Selection());
}

// Without a header, {2, 3, 9, 9} is cut to {2, 3, 3, 4}, the last column and row. With one fixed
// row the top may not be less than 1, so {1, -5, 1, 50} becomes {1, 1, 1, 4}.
INSTANTIATE_TEST_SUITE_P(
    Grid, SelectionClipping,
    ::testing::Values(ClipCase{"Inside", 0, {1, 1, 2, 3}, {1, 1, 2, 3}},
                      ClipCase{"OneCell", 0, {3, 4, 3, 4}, {3, 4, 3, 4}},
                      ClipCase{"PastRightAndBottom", 0, {2, 3, 9, 9}, {2, 3, 3, 4}},
                      ClipCase{"BeforeLeftAndTop", 0, {-3, -2, 1, 1}, {0, 0, 1, 1}},
                      ClipCase{"WholeAndMore", 0, {-1, -1, 99, 99}, {0, 0, 3, 4}},
                      ClipCase{"IntoTheHeaderRow", 1, {0, 0, 2, 2}, {0, 1, 2, 2}},
                      ClipCase{"AllRowsUnderHeader", 1, {1, -5, 1, 50}, {1, 1, 1, 4}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST_F(StringGridTest, SelectionIsTheCurrentCellUntilARangeIsSet)
{
    grid.SetCurrentRow(2);
    grid.SetCurrentCol(3);
    EXPECT_EQ(grid.Selection(), CellAlone(3, 2));
}

// --- loading into the view -----------------------------------------------------------------

TEST_F(StringGridTest, NewTableStartsWithItsFirstCellCurrent)
{
    // Starts away from the first cell, on a row the two-row table loaded below does not have, so a
    // current cell kept from the old table cannot pass.
    grid.SetCurrentRow(4);
    grid.SetCurrentCol(3);
    csv::TRowList rows(2);
    for (csv::TCSVRow& row : rows)
        row.GrowToCell(1);
    rows[1].PutTextAt(1, "x");
    grid.Table().AdoptRows(std::move(rows), 2);
    EXPECT_EQ(grid.CurrentCol(), 0);
    EXPECT_EQ(grid.CurrentRow(), 0);
    EXPECT_EQ(grid.Table().Cells(1, 1), "x");
}


// --- under a row filter ---------------------------------------------------------------------

// A header and seven rows; the filter shows those tagged "x": table rows 1, 3, 5 and 7.
struct FilteredFollowCase {
    const char* name;
    std::function<void(TGridTable&)> action;
    // A row number of the table, not a place among the shown rows: "e" is the third row shown but
    // is table row 5.
    int expectedRow;
};

void PrintTo(const FilteredFollowCase& c, std::ostream* os) { *os << c.name; }

class CurrentCellUnderAFilter : public ::testing::TestWithParam<FilteredFollowCase> {
protected:
    TStringGrid grid;
    // Two checkers, since each action changes the table and the filter model has to pass the
    // change on to the view in its own numbering of the shown rows.
    ModelChecker tableChecker{&grid.Table()};
    ModelChecker filterChecker{&grid.Filter()};
};

// The current cell on "e" (table row 5) stays with its row through the changes that leave
// the rows where they stand, as it does without a filter; a sort keeps it on its table row
// (or the next one shown), as rows keep their places and take other texts.
TEST_P(CurrentCellUnderAFilter, StaysOnItsRow)
{
    Fill(grid.Table(), {{"name", "tag"}, {"a", "x"}, {"b", ""}, {"c", "x"}, {"d", ""}, {"e", "x"}, {"f", ""},
                        {"g", "x"}});
    grid.Table().SetFixedRows(1);
    grid.Filter().SetRowFilter(grid::TRowFilter{"x", 1});
    grid.SetCurrentRow(5);
    grid.SetCurrentCol(1);

    GetParam().action(grid.Table());

    EXPECT_EQ(grid.CurrentCol(), 1);
    EXPECT_EQ(grid.CurrentRow(), GetParam().expectedRow);
    // Guards against a cell whose number is right but whose row the filter hides.
    EXPECT_TRUE(grid.Filter().IsRowShown(grid.CurrentRow()));
}

// Hidden rows count as well: deleting row 2 or row 3 takes "e" from 5 to 4 alike, although only
// row 3 was shown. In the first sort the rotation by one leaves an untagged text in row 5 and a
// tagged one in row 6, so the current cell goes on to 6.
INSTANTIATE_TEST_SUITE_P(
    Grid, CurrentCellUnderAFilter,
    ::testing::Values(
        FilteredFollowCase{"ShownRowRemovedAboveIt", [](TGridTable& t) { t.DeleteRow(3); }, 4},
        FilteredFollowCase{"HiddenRowRemovedAboveIt", [](TGridTable& t) { t.DeleteRow(2); }, 4},
        FilteredFollowCase{"ShownRowRemovedBelowIt", [](TGridTable& t) { t.DeleteRow(7); }, 5},
        FilteredFollowCase{"ShownRowInsertedAboveIt",
                           [](TGridTable& t) { t.DuplicateLine(grid::TAxis::Rows, 1, 2); }, 6},
        FilteredFollowCase{"EmptyRowInsertedAboveIt", [](TGridTable& t) { t.InsertRow(1); }, 6},
        FilteredFollowCase{"MovedRowCarriesIt", [](TGridTable& t) { t.MoveRow(5, 1); }, 1},
        FilteredFollowCase{"RowMovedPastIt", [](TGridTable& t) { t.MoveRow(1, 6); }, 4},
        FilteredFollowCase{"SortHidingItsRowMovesItToTheNextShown",
                           [](TGridTable& t) { t.PermuteRows(1, {1, 2, 3, 4, 5, 6, 0}); }, 6},
        // "c" no longer passes once edited; it stays shown until the sort filters again.
        FilteredFollowCase{"SortDroppingAnEditedRowAboveIt",
                           [](TGridTable& t) {
                               t.SetCells(1, 3, "");
                               // Swaps the last two rows, so "g" lands in row 6 and the rows shown
                               // go from 1, 3, 5, 7 to 1, 5, 6. The current cell must stay on row
                               // 5; keeping its place as third of the shown rows would put it on
                               // row 6.
                               t.PermuteRows(1, {0, 1, 2, 3, 4, 6, 5});
                           },
                           5}),
    [](const ::testing::TestParamInfo<FilteredFollowCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillon::view
