// The packed row: every operation checked against a plain vector of strings.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CsvTestSupport.h"
#include "csv/CSVRow.h"

namespace quillon::csv {
namespace {

using namespace std::string_literals;
using Cells = std::vector<std::string>;

// Builds the row through AppendNewCell one cell at a time, so it may hold spare room when it comes
// back; a case that needs an exactly full row passes it through Full first.
TCSVRow MakeRow(const Cells& cells)
{
    TCSVRow row;
    for (const auto& c : cells)
        row.AppendNewCell(c);
    return row;
}

// Reads through Width and TextAt, so a comparison with the result checks the number of cells as
// well as their text. A row without cells gives an empty vector, which differs from the vector
// with one empty string that a single empty cell gives.
Cells CellsOf(const TCSVRow& row)
{
    Cells cells;
    for (int i = 0; i < row.Width(); ++i)
        cells.push_back(row.TextAt(i));
    return cells;
}

std::size_t TotalBytes(const Cells& cells)
{
    // The start value sets the type of the running sum: a plain 0 would add up the sizes in an
    // int.
    return std::accumulate(cells.begin(), cells.end(), std::size_t{0},
                           [](std::size_t n, const std::string& s) { return n + s.size(); });
}

// One change to a row and the cells it must leave. Every entry runs through the same test body, so
// a new case needs just a table entry.
struct RowCase {
    // Ends up in the test's name, so it may hold only letters, digits and underscores and must be
    // unique within its table.
    const char* name;
    Cells start;
    // Changes the row in place. It may make several calls where the case needs the row in a
    // certain state first, such as truncated or exactly full.
    std::function<void(TCSVRow&)> op;
    Cells expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of RowCase. Without it the parameter would be shown as raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RowOperations : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowOperations, LeaveTheExpectedCells)
{
    const RowCase& c = GetParam();
    TCSVRow row = MakeRow(c.start);
    c.op(row);
    EXPECT_EQ(CellsOf(row), c.expected);
    // Counts the text of the present cells alone: text that was replaced, deleted or truncated
    // must no longer be in the sum. For put_middle_shorter that is 3 + 1 + 1 = 5 bytes.
    EXPECT_EQ(row.TextBytes(), TotalBytes(c.expected));
    // Trimming the spare room must not change any cell either.
    row.ShrinkToFit();
    EXPECT_EQ(CellsOf(row), c.expected);
    // A shrunk row takes 4 bytes a cell plus its text and nothing more. put_middle_longer ends
    // with 3 cells and 7 bytes of text, so 3 * 4 + 7 = 19; a row left without cells must come to
    // 0.
    EXPECT_EQ(row.HeapBytes(), c.expected.size() * 4 + TotalBytes(c.expected));
}

// A row whose storage is exactly full, so that any growth moves it.
TCSVRow& Full(TCSVRow& row)
{
    row.ShrinkToFit();
    // Returning the row lets a case shrink it and change it in one expression.
    return row;
}

// The tables below and kSource copy this text while they are being initialised, which happens in
// order of definition within a file, so it has to stay above them.
const std::string kLong(100, 'L');

// PutTextAt replaces a cell or, past the end, first fills the gap with empty cells: index 3 in a
// row of one cell gives four cells. The put after Truncate must not bring back any of the dropped
// "bbbb". Texts with NUL need the s suffix, since a plain literal would be cut at its first NUL.
const RowCase kPut[] = {
    {"put_middle_longer", {"a", "bb", "c"}, [](TCSVRow& r) { r.PutTextAt(1, "xxxxx"); }, {"a", "xxxxx", "c"}},
    {"put_middle_shorter", {"aaa", "bbbb", "c"}, [](TCSVRow& r) { r.PutTextAt(1, "b"); }, {"aaa", "b", "c"}},
    {"put_middle_empty", {"aaa", "bbbb", "c"}, [](TCSVRow& r) { r.PutTextAt(1, ""); }, {"aaa", "", "c"}},
    {"put_first", {"a", "b"}, [](TCSVRow& r) { r.PutTextAt(0, "zz"); }, {"zz", "b"}},
    {"put_last_filled", {"a", "b"}, [](TCSVRow& r) { r.PutTextAt(1, "yyy"); }, {"a", "yyy"}},
    {"put_last_empty", {"a", ""}, [](TCSVRow& r) { r.PutTextAt(1, "z"); }, {"a", "z"}},
    {"put_empty_before_empty_last", {"a", "", ""}, [](TCSVRow& r) { r.PutTextAt(1, "m"); }, {"a", "m", ""}},
    {"put_beyond_end_grows", {"a"}, [](TCSVRow& r) { r.PutTextAt(3, "d"); }, {"a", "", "", "d"}},
    {"put_on_empty_row", {}, [](TCSVRow& r) { r.PutTextAt(0, "x"); }, {"x"}},
    {"put_nul_bytes", {"a", "b"}, [](TCSVRow& r) { r.PutTextAt(0, "\0\0"s); }, {"\0\0"s, "b"}},
    {"put_after_truncate_reuses_tail", {"a", "bbbb", "c"}, [](TCSVRow& r) { r.Truncate(1); r.PutTextAt(1, "n"); }, {"a", "n"}},
    {"grow_to_cell", {"a"}, [](TCSVRow& r) { r.GrowToCell(2); }, {"a", "", ""}},
    {"grow_to_existing_cell", {"a", "b"}, [](TCSVRow& r) { r.GrowToCell(0); }, {"a", "b"}},
    {"append_after_full", {"a"}, [](TCSVRow& r) { Full(r).AppendNewCell("b"); }, {"a", "b"}},
    {"append_empty", {"a"}, [](TCSVRow& r) { r.AppendNewCell(""); }, {"a", ""}},
};

// MoveCell's second index is the cell's place in the finished row: moving 0 to 2 in a b c d takes
// out a, leaving b c d, and puts it back at index 2, giving b c a d. An insert past the end pads
// up to its index. Deletes and moves with an index outside the row change nothing, a negative
// Truncate empties the row, and one beyond the width keeps it.
const RowCase kStructure[] = {
    {"insert_at_start", {"a", "b"}, [](TCSVRow& r) { r.InsertCell(0, "x"); }, {"x", "a", "b"}},
    {"insert_in_middle", {"a", "b", "c"}, [](TCSVRow& r) { r.InsertCell(1, "xy"); }, {"a", "xy", "b", "c"}},
    {"insert_at_width_appends", {"a", "b"}, [](TCSVRow& r) { r.InsertCell(2, "x"); }, {"a", "b", "x"}},
    {"insert_beyond_width_pads", {"a", "b"}, [](TCSVRow& r) { r.InsertCell(4, "x"); }, {"a", "b", "", "", "x"}},
    {"insert_empty_in_middle", {"a", "b"}, [](TCSVRow& r) { r.InsertCell(1, ""); }, {"a", "", "b"}},
    {"insert_into_full_row", {"aa", "bb"}, [](TCSVRow& r) { Full(r).InsertCell(1, kLong); }, {"aa", kLong, "bb"}},
    {"insert_into_empty_row", {}, [](TCSVRow& r) { r.InsertCell(0, "x"); }, {"x"}},
    {"delete_first", {"a", "bb", "c"}, [](TCSVRow& r) { r.DeleteCell(0); }, {"bb", "c"}},
    {"delete_middle", {"a", "bb", "c"}, [](TCSVRow& r) { r.DeleteCell(1); }, {"a", "c"}},
    {"delete_last", {"a", "bb", "c"}, [](TCSVRow& r) { r.DeleteCell(2); }, {"a", "bb"}},
    {"delete_only_cell", {"abc"}, [](TCSVRow& r) { r.DeleteCell(0); }, {}},
    {"delete_out_of_range", {"a", "b"}, [](TCSVRow& r) { r.DeleteCell(2); r.DeleteCell(-1); }, {"a", "b"}},
    {"move_forward", {"a", "b", "c", "d"}, [](TCSVRow& r) { r.MoveCell(0, 2); }, {"b", "c", "a", "d"}},
    {"move_to_end", {"a", "b", "c", "d"}, [](TCSVRow& r) { r.MoveCell(1, 3); }, {"a", "c", "d", "b"}},
    {"move_backward", {"a", "b", "c", "d"}, [](TCSVRow& r) { r.MoveCell(3, 1); }, {"a", "d", "b", "c"}},
    {"move_to_start", {"a", "bb", "ccc"}, [](TCSVRow& r) { r.MoveCell(2, 0); }, {"ccc", "a", "bb"}},
    {"move_same_index", {"a", "b"}, [](TCSVRow& r) { r.MoveCell(1, 1); }, {"a", "b"}},
    {"move_out_of_range", {"a", "b"}, [](TCSVRow& r) { r.MoveCell(0, 2); r.MoveCell(-1, 0); }, {"a", "b"}},
    {"truncate_shorter", {"a", "bb", "c"}, [](TCSVRow& r) { r.Truncate(2); }, {"a", "bb"}},
    {"truncate_to_zero", {"a", "bb"}, [](TCSVRow& r) { r.Truncate(0); }, {}},
    {"truncate_negative", {"a"}, [](TCSVRow& r) { r.Truncate(-1); }, {}},
    {"truncate_longer_keeps", {"a", "b"}, [](TCSVRow& r) { r.Truncate(5); }, {"a", "b"}},
    {"truncate_then_append", {"a", "bb", "c"}, [](TCSVRow& r) { r.Truncate(1); r.AppendNewCell("z"); }, {"a", "z"}},
    {"clear_then_put", {"a", "b"}, [](TCSVRow& r) { r.Clear(); r.PutTextAt(1, "q"); }, {"", "q"}},
    {"shrink_then_grow", {"a", "b"}, [](TCSVRow& r) { Full(r).PutTextAt(0, kLong); }, {kLong, "b"}},
};

// Spans, as the grid's column operations use them; `kSource` is another row.
const TCSVRow kSource = MakeRow({"s0", "", "s22", kLong});

// Argument order differs between the calls: InsertCellsFrom takes place, source, first source
// cell, count; ReplaceCellsFrom takes place, count, source, first source cell. MoveCells takes
// first, count and the block's start in the finished row: (0, 2, 3) on five cells ends at 3 + 2 =
// 5 and fits, while (0, 2, 2) on three cells would end at 4 and does nothing. DropEmptyTail stops
// at the given width or at the last cell with text, whichever is wider.
const RowCase kSpans[] = {
    {"erase_middle_span", {"a", "bb", "c", "d"}, [](TCSVRow& r) { r.EraseCells(1, 2); }, {"a", "d"}},
    {"erase_to_end", {"a", "bb", "c"}, [](TCSVRow& r) { r.EraseCells(1, 2); }, {"a"}},
    {"erase_span_past_end_erases_what_the_row_has", {"a", "b"}, [](TCSVRow& r) { r.EraseCells(1, 2); }, {"a"}},
    {"erase_beyond_end_does_nothing", {"a", "b"}, [](TCSVRow& r) { r.EraseCells(2, 3); }, {"a", "b"}},
    {"append_span_past_source_end_pads_with_empty_cells", {"a"}, [](TCSVRow& r) { r.AppendCellsFrom(kSource, 3, 3); }, {"a", kLong, "", ""}},
    {"append_span_beyond_source_end", {}, [](TCSVRow& r) { r.AppendCellsFrom(kSource, 9, 2); }, {"", ""}},
    {"drop_empty_tail_keeps_the_given_width", {"a", "", "b", "", ""}, [](TCSVRow& r) { r.DropEmptyTail(4); }, {"a", "", "b", ""}},
    {"drop_empty_tail_stops_at_text", {"a", "", "b", "", ""}, [](TCSVRow& r) { r.DropEmptyTail(0); }, {"a", "", "b"}},
    {"insert_empty_span_in_middle", {"a", "b"}, [](TCSVRow& r) { Full(r).InsertEmptyCells(1, 3); }, {"a", "", "", "", "b"}},
    {"insert_empty_span_at_end", {"a"}, [](TCSVRow& r) { r.InsertEmptyCells(1, 2); }, {"a", "", ""}},
    {"insert_empty_span_into_empty_row", {}, [](TCSVRow& r) { r.InsertEmptyCells(0, 2); }, {"", ""}},
    {"insert_span_from_source", {"a", "b"}, [](TCSVRow& r) { Full(r).InsertCellsFrom(1, kSource, 1, 3); }, {"a", "", "s22", kLong, "b"}},
    {"insert_span_at_start", {"a"}, [](TCSVRow& r) { r.InsertCellsFrom(0, kSource, 0, 2); }, {"s0", "", "a"}},
    {"append_span_from_source", {"a"}, [](TCSVRow& r) { r.AppendCellsFrom(kSource, 2, 2); }, {"a", "s22", kLong}},
    {"append_span_of_empty_cells", {}, [](TCSVRow& r) { r.AppendCellsFrom(kSource, 1, 1); }, {""}},
    {"replace_span_longer", {"a", "b", "c"}, [](TCSVRow& r) { Full(r).ReplaceCellsFrom(0, 2, kSource, 2); }, {"s22", kLong, "c"}},
    {"replace_span_shorter", {"aaaa", "bbbb", "c"}, [](TCSVRow& r) { r.ReplaceCellsFrom(1, 2, kSource, 0); }, {"aaaa", "s0", ""}},
    {"move_span_forward", {"a", "b", "c", "d", "e"}, [](TCSVRow& r) { r.MoveCells(0, 2, 3); }, {"c", "d", "e", "a", "b"}},
    {"move_span_backward", {"a", "bb", "ccc", "d", "e"}, [](TCSVRow& r) { r.MoveCells(2, 2, 0); }, {"ccc", "d", "a", "bb", "e"}},
    {"move_span_by_one", {"", "b", "", "d"}, [](TCSVRow& r) { r.MoveCells(1, 2, 2); }, {"", "d", "b", ""}},
    {"move_span_past_end_does_nothing", {"a", "b", "c"}, [](TCSVRow& r) { r.MoveCells(0, 2, 2); }, {"a", "b", "c"}},
};

// The text argument points into the row itself, which the change may move or overwrite.
const RowCase kAliasing[] = {
    {"put_later_into_earlier", {"a", "bbbbbbbbbb", "c"}, [](TCSVRow& r) { r.PutTextAt(0, r.TextView(1)); }, {"bbbbbbbbbb", "bbbbbbbbbb", "c"}},
    {"put_earlier_into_later", {"abcdefgh", "x", "y"}, [](TCSVRow& r) { r.PutTextAt(2, r.TextView(0)); }, {"abcdefgh", "x", "abcdefgh"}},
    {"put_self", {"a", "bbb", "c"}, [](TCSVRow& r) { r.PutTextAt(1, r.TextView(1)); }, {"a", "bbb", "c"}},
    {"put_own_substring", {"a", "0123456789"}, [](TCSVRow& r) { r.PutTextAt(1, r.TextView(1).substr(3, 4)); }, {"a", "3456"}},
    {"put_beyond_end_of_full_row", {kLong, "b"}, [](TCSVRow& r) { Full(r).PutTextAt(40, r.TextView(0)); },
     [] { Cells c(41); c[0] = kLong; c[1] = "b"; c[40] = kLong; return c; }()},
    {"put_into_last_empty_of_full_row", {kLong, ""}, [](TCSVRow& r) { Full(r).PutTextAt(1, r.TextView(0)); }, {kLong, kLong}},
    {"insert_own_cell_at_start", {"a", "b", kLong}, [](TCSVRow& r) { Full(r).InsertCell(0, r.TextView(2)); }, {kLong, "a", "b", kLong}},
    {"insert_own_cell_beyond_end", {kLong}, [](TCSVRow& r) { Full(r).InsertCell(3, r.TextView(0)); }, {kLong, "", "", kLong}},
    {"append_own_cell", {kLong}, [](TCSVRow& r) { Full(r).AppendNewCell(r.TextView(0)); }, {kLong, kLong}},
};

// Names each test after its case instead of its index, so adding an entry in the middle of a table
// renames no other test.
auto RowCaseName = [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); };

// The prefixes keep the four tables apart in the test names, as in
// Put/RowOperations.LeaveTheExpectedCells/put_first.
INSTANTIATE_TEST_SUITE_P(Put, RowOperations, ::testing::ValuesIn(kPut), RowCaseName);
INSTANTIATE_TEST_SUITE_P(Structure, RowOperations, ::testing::ValuesIn(kStructure), RowCaseName);
INSTANTIATE_TEST_SUITE_P(Spans, RowOperations, ::testing::ValuesIn(kSpans), RowCaseName);
INSTANTIATE_TEST_SUITE_P(Aliasing, RowOperations, ::testing::ValuesIn(kAliasing), RowCaseName);

TEST(Row, AssignCellsMakesTheCellsAtTheirExactSize)
{
    // Each number in `ends` is where a cell stops in the joined text, and the next cell starts
    // there. With 1, 3, 3, 4 over "abcd" the cells are bytes 0-1, 1-3, 3-3 and 3-4: "a", "bc", ""
    // and "d". The numbers must therefore never fall. A comma or NUL in the text is an ordinary
    // byte here.
    const struct {
        std::vector<std::uint32_t> ends;
        std::string text;
        Cells cells;
    } cases[] = {
        {{}, "", {}},
        {{0}, "", {""}},
        {{3}, "abc", {"abc"}},
        {{0, 0}, "", {"", ""}},
        {{1, 3, 3, 4}, "abcd", {"a", "bc", "", "d"}},
        {{0, 1, 1}, "x", {"", "x", ""}},
        {{3, 6}, "a,bc\0d"s, {"a,b", "c\0d"s}},
    };
    for (const auto& c : cases) {
        // The row starts with other cells, so any that survived the assignment would show up in
        // the comparison.
        TCSVRow row = MakeRow({"old", "cells", "here"});
        // In the first case the count is 0 and data() of the empty vector may be null, so the
        // pointer must not be read then.
        row.AssignCells(c.ends.data(), static_cast<std::uint32_t>(c.ends.size()), c.text.data());
        EXPECT_EQ(CellsOf(row), c.cells) << c.text;
        EXPECT_EQ(row.HeapBytes(), c.cells.size() * 4 + TotalBytes(c.cells)) << c.text;
        // Still a row like any other: it grows when a cell is added.
        row.AppendNewCell("more");
        // The new cell's index depends on the case: it is 0 after the one that assigns no cells.
        EXPECT_EQ(row.TextAt(row.Width() - 1), "more");
    }
}

// Reads differ from writes here: PutTextAt past the end widens the row, while TextAt and TextView
// give empty text and leave the width alone.
TEST(Row, ReadingOutsideTheRowGivesEmptyTextAndNeverGrows)
{
    TCSVRow row = MakeRow({"a", "b"});
    EXPECT_FALSE(row.CellInRange(-1));
    EXPECT_TRUE(row.CellInRange(1));
    EXPECT_FALSE(row.CellInRange(2));
    EXPECT_EQ(row.TextAt(2), "");
    EXPECT_EQ(row.TextAt(-1), "");
    EXPECT_EQ(row.TextView(7), "");
    EXPECT_EQ(row.Cell(1).Text, "b");
    EXPECT_EQ(row.Width(), 2);

    TCSVRow empty;
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.TextAt(0), "");
    // A row that never held a cell owns no heap block.
    EXPECT_EQ(empty.HeapBytes(), 0u);
}

TEST(Row, CopiesAreIndependent)
{
    TCSVRow original = MakeRow({"a", "", kLong, "\0z"s});
    TCSVRow copy(original);
    EXPECT_EQ(CellsOf(copy), CellsOf(original));
    // One change to an existing cell and one that adds a cell: if the two rows shared storage,
    // either could show through in the original.
    copy.PutTextAt(0, "changed");
    copy.AppendNewCell("more");
    EXPECT_EQ(CellsOf(original), (Cells{"a", "", kLong, "\0z"s}));

    TCSVRow assigned = MakeRow({"old", "cells", "here"});
    assigned = original;
    EXPECT_EQ(CellsOf(assigned), CellsOf(original));
    // The other direction: the source of an assignment changes afterwards and the assigned row
    // must keep all four cells.
    original.DeleteCell(0);
    EXPECT_EQ(CellsOf(assigned), (Cells{"a", "", kLong, "\0z"s}));

    // Copying an empty row and a row of only empty cells.
    assigned = TCSVRow();
    EXPECT_EQ(assigned.Width(), 0);
    // Cells without any text: the copy has no text bytes to take but must still carry the three
    // cells.
    const TCSVRow blanks = MakeRow({"", "", ""});
    TCSVRow blanksCopy(blanks);
    EXPECT_EQ(CellsOf(blanksCopy), (Cells{"", "", ""}));
}

// A row that takes one row after another keeps its room while they fit, and stays apart
// from each row it took.
TEST(Row, AssignInRoomReusesTheRoomWhereTheCellsFit)
{
    TCSVRow target;
    TCSVRow source = MakeRow({"first", kLong, "third"});
    target.AssignInRoom(source);
    EXPECT_EQ(CellsOf(target), CellsOf(source));
    // Room and address are noted after the first assignment; the loop below compares against both
    // to show that the block is kept.
    const std::size_t room = target.HeapBytes();
    const char* storage = target.CellBytes();
    // The target must hold its own bytes, so a later change to the source does not reach it.
    source.PutTextAt(1, "changed");
    EXPECT_EQ(target.TextView(1), kLong);

    for (const Cells& cells : {Cells{"a", "\0b"s}, Cells{}, Cells{"", ""}, Cells{"x", "y", "z"}}) {
        const TCSVRow smaller = MakeRow(cells);
        target.AssignInRoom(smaller);
        EXPECT_EQ(CellsOf(target), cells);
        // HeapBytes measures the block and not the cells in use: x, y, z would need 3 * 4 + 3 = 15
        // bytes, yet the room stays what the first, much longer row required.
        EXPECT_EQ(target.HeapBytes(), room);
        if (!cells.empty())
            EXPECT_EQ(target.CellBytes(), storage);
    }
    // More cells or more text than the room holds: a new block.
    const TCSVRow wider = MakeRow({"1", "2", "3", "4", "5", "6", "7", "8"});
    // Eight one-byte cells come to 8 * 4 + 8 = 40 bytes, less than the first row's 3 * 4 + 110 =
    // 122, so it is the number of cells that is put to the test here.
    target.AssignInRoom(wider);
    EXPECT_EQ(CellsOf(target), CellsOf(wider));
    const TCSVRow longer = MakeRow({kLong + kLong});
    // The opposite shape: a single cell, but 200 bytes of text.
    target.AssignInRoom(longer);
    EXPECT_EQ(CellsOf(target), CellsOf(longer));
}

TEST(Row, SelfAssignmentKeepsTheCells)
{
    TCSVRow row = MakeRow({"a", "bb"});
    TCSVRow& alias = row;
    // An assignment that released the old storage before copying would lose the cells here. Going
    // through a reference avoids the warning some compilers give for a plain row = row.
    row = alias;
    EXPECT_EQ(CellsOf(row), (Cells{"a", "bb"}));
}

TEST(Row, MoveTakesTheStorageAndLeavesAnEmptyRow)
{
    TCSVRow source = MakeRow({"a", "bb"});
    // Taken before the move, to be compared with the target's address afterwards.
    const char* storage = source.TextView(1).data();
    TCSVRow target(std::move(source));
    EXPECT_EQ(CellsOf(target), (Cells{"a", "bb"}));
    EXPECT_EQ(target.TextView(1).data(), storage); // no copy: views into a moved row stay valid
    EXPECT_EQ(source.Width(), 0); // NOLINT(bugprone-use-after-move): the moved-from state is defined
    // A moved-from row must work like a new one, so it has to be left without any hold on the
    // storage it gave away.
    source.AppendNewCell("reuse");
    EXPECT_EQ(CellsOf(source), (Cells{"reuse"}));

    // Move assignment, unlike the construction above, meets a row that already has a cell, which
    // must be gone afterwards.
    TCSVRow other = MakeRow({"x"});
    other = std::move(target);
    EXPECT_EQ(CellsOf(other), (Cells{"a", "bb"}));
    EXPECT_EQ(target.Width(), 0); // NOLINT(bugprone-use-after-move)
}

TEST(Row, ShrinkToFitGivesBackTheSpareRoom)
{
    TCSVRow row;
    for (int i = 0; i < 10; ++i)
        row.AppendNewCell("abc");
    // Ten cells of 3 bytes need 10 * 4 + 30 = 70 bytes. Growing cell by cell may leave spare room,
    // hence at least; after ShrinkToFit the figure must be exact.
    EXPECT_GE(row.HeapBytes(), 10u * 4 + 30);
    row.ShrinkToFit();
    EXPECT_EQ(row.HeapBytes(), 10u * 4 + 30);
    EXPECT_EQ(row.TextBytes(), 30u);
    row.Truncate(0);
    row.ShrinkToFit();
    // Shrinking a row without cells gives back the whole block.
    EXPECT_EQ(row.HeapBytes(), 0u);
    EXPECT_EQ(row.Width(), 0);
}

// Cells are counted as int, and the count of their room shares its word with a flag: room for
// more is refused before anything is allocated, and the row stays as it was.
TEST(Row, RoomForMoreCellsThanAnIntCountsIsRefused)
{
    TCSVRow row = MakeRow({"a", "b"});
    // 2^31 is one more than the largest int. The cast matters: 1 << 31 in a 32-bit int would not
    // give this positive value.
    EXPECT_THROW(row.ReserveMore(std::size_t(1) << 31, 0), std::length_error);
    // This request alone would fit in an int, but with the two cells already there it makes 2^31
    // again, so the limit has to apply to the sum.
    EXPECT_THROW(row.ReserveMore((std::size_t(1) << 31) - 2, 0), std::length_error);
    EXPECT_EQ(CellsOf(row), (Cells{"a", "b"}));
}

// Random sequences of every operation against the vector model; the text argument is often
// taken from the row itself to catch aliasing, and the storage is often exactly full.
class RowModel : public ::testing::TestWithParam<unsigned> {};

// Each step applies one operation to the row and its plain equivalent to the model, then compares
// them. The row is never rebuilt from the model, so the effects of earlier operations on its
// storage carry over into later steps.
TEST_P(RowModel, RandomOperationsMatchAVectorOfStrings)
{
    std::mt19937 rng(GetParam());
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto randomText = [&] {
        // About one text in ten is 100 to 400 bytes long, enough to outgrow the room of a row of
        // short cells; the rest have 0 to 6 bytes, so empty cells are common.
        const int len = pick(0, 9) == 0 ? pick(100, 400) : pick(0, 6);
        std::string s(static_cast<std::size_t>(len), '\0');
        for (char& c : s)
            c = static_cast<char>(pick(0, 255));
        return s;
    };

    TCSVRow row;
    Cells model;
    for (int step = 0; step < 1500; ++step) {
        // Has to come before the argument is chosen: shrinking may move the storage, and a view
        // taken earlier would then dangle.
        if (pick(0, 4) == 0)
            row.ShrinkToFit();
        const int width = static_cast<int>(model.size());
        // The argument: fresh text, or a view into the row (whole cell or part of one).
        std::string fresh = randomText();
        // Views `fresh`, which therefore has to live until the end of the step.
        std::string_view arg = fresh;
        // The width check also keeps pick's range valid, since an empty row would ask for a number
        // from 0 to -1.
        if (width > 0 && pick(0, 2) == 0) {
            const int j = pick(0, width - 1);
            arg = row.TextView(j);
            if (!arg.empty() && pick(0, 1) == 0) {
                const auto from = static_cast<std::size_t>(pick(0, static_cast<int>(arg.size()) - 1));
                // The length may be 0 and never runs past the cell: from offset 3 of 5 bytes it is
                // 0 to 2.
                arg = arg.substr(from, static_cast<std::size_t>(pick(0, static_cast<int>(arg.size() - from))));
            }
        }
        // The model needs its own copy taken before the operation, because afterwards `arg` may
        // point at bytes that were moved, overwritten or freed.
        const std::string argCopy(arg);

        std::string what;
        // Eleven equally likely numbers; put, insert and move have two each and so come up twice
        // as often as the others.
        switch (pick(0, 10)) {
        case 0:
        case 1: {
            const int i = pick(0, width + 3);
            what = "PutTextAt " + std::to_string(i);
            row.PutTextAt(i, arg);
            // Writing to index i needs i + 1 cells, the gap being filled with empty ones.
            if (i >= static_cast<int>(model.size()))
                model.resize(static_cast<std::size_t>(i) + 1);
            model[static_cast<std::size_t>(i)] = argCopy;
            break;
        }
        case 2: {
            what = "AppendNewCell";
            row.AppendNewCell(arg);
            model.push_back(argCopy);
            break;
        }
        case 3:
        case 4: {
            const int i = pick(0, width + 2);
            what = "InsertCell " + std::to_string(i);
            row.InsertCell(i, arg);
            // Pads to i cells, not i + 1, because the insert itself adds the last: index 4 in a
            // row of 2 pads to 4 and ends with 5.
            if (i > static_cast<int>(model.size()))
                model.resize(static_cast<std::size_t>(i));
            model.insert(model.begin() + i, argCopy);
            break;
        }
        case 5: {
            // Both -1 and width lie just outside the row, and the model then stays as it is.
            const int i = pick(-1, width);
            what = "DeleteCell " + std::to_string(i);
            row.DeleteCell(i);
            if (i >= 0 && i < width)
                model.erase(model.begin() + i);
            break;
        }
        case 6:
        case 7: {
            const int from = pick(-1, width);
            const int to = pick(-1, width);
            what = "MoveCell " + std::to_string(from) + " " + std::to_string(to);
            row.MoveCell(from, to);
            if (from != to && from >= 0 && from < width && to >= 0 && to < width) {
                std::string moved = model[static_cast<std::size_t>(from)];
                model.erase(model.begin() + from);
                // `to` counts in the vector after the erase. Moving 1 to 3 in a b c d leaves a c
                // d, and inserting at 3 appends b; `to` is at most width - 1, so the iterator is
                // valid.
                model.insert(model.begin() + to, moved);
            }
            break;
        }
        case 8: {
            const int w = pick(-1, width + 1);
            what = "Truncate " + std::to_string(w);
            row.Truncate(w);
            // The model is cut but never widened, and -1 counts as 0.
            if (w < width)
                model.resize(static_cast<std::size_t>(std::max(w, 0)));
            break;
        }
        case 9: {
            const int i = pick(0, width + 2);
            what = "GrowToCell " + std::to_string(i);
            row.GrowToCell(i);
            if (i >= static_cast<int>(model.size()))
                model.resize(static_cast<std::size_t>(i) + 1);
            break;
        }
        case 10: {
            what = "copy and move back";
            // Copying, emptying and moving back must leave the cells as they were, so the model is
            // not touched unless Clear follows.
            TCSVRow copy(row);
            row = TCSVRow();
            row = std::move(copy);
            // Clear comes up in one step of 11 * 21 = 231, about six times a run; were it
            // frequent, the rows would seldom grow long.
            if (pick(0, 20) == 0) {
                what = "Clear";
                row.Clear();
                model.clear();
            }
            break;
        }
        }
        // Stops at the first difference, since later steps would build on a row that no longer
        // matches; the message names the step and the operation.
        ASSERT_EQ(CellsOf(row), model) << "after step " << step << ": " << what;
        // The row's text size must agree with the model after each step, so a wrong count shows at
        // the operation that caused it even when the cells still read correctly.
        ASSERT_EQ(row.TextBytes(), TotalBytes(model)) << "after step " << step << ": " << what;
    }
}

// Each seed is a test of its own, named by its position in this list, so a seed added at the end
// leaves the other names unchanged.
INSTANTIATE_TEST_SUITE_P(Row, RowModel, ::testing::Values(1u, 2u, 3u, 42u, 2024u, 90210u));

} // namespace
} // namespace quillon::csv
