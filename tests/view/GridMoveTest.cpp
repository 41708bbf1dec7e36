// Where each movement key takes the current cell among the shown rows and columns.

#include <gtest/gtest.h>

#include "view/GridMove.h"

namespace quillon::view {
namespace {

// Checks MovedCell as plain arithmetic on cells, with no grid widget: each case passes a starting
// cell and a move with the shared extent, and compares the cell returned. A separate test brings
// its own extent to reach the limit of int.
struct TMoveCase {
    const char* Name;
    TGridCell From;
    EGridMove Move;
    TGridCell To;
};

// 4 columns (column 2 hidden), 100 rows, pages of 10 rows.
const TGridExtent Extent{4, 100, 10, [](int col) { return col == 2; }};

class GridMove : public ::testing::TestWithParam<TMoveCase> {};

TEST_P(GridMove, LandsOnTheCellAKeyWould)
{
    EXPECT_EQ(MovedCell(GetParam().From, GetParam().Move, Extent), GetParam().To);
}

// Rows and columns count from 0, so the last cell is {3, 99}. Page down from row 95 would reach
// 105 and stops at 99; Next from {3, 99} wraps instead.
const TMoveCase MoveCases[] = {
    {"down_at_the_last_row_stays", {0, 99}, EGridMove::Down, {0, 99}},
    {"up_at_the_first_row_stays", {3, 0}, EGridMove::Up, {3, 0}},
    {"page_down_stops_at_the_last_row", {1, 95}, EGridMove::PageDown, {1, 99}},
    {"page_up_moves_a_page", {1, 55}, EGridMove::PageUp, {1, 45}},
    {"right_steps_over_a_hidden_column", {1, 5}, EGridMove::Right, {3, 5}},
    {"left_steps_over_a_hidden_column", {3, 5}, EGridMove::Left, {1, 5}},
    {"right_at_the_last_column_stays", {3, 5}, EGridMove::Right, {3, 5}},
    {"tab_at_the_row_end_goes_to_the_next_row", {3, 5}, EGridMove::Next, {0, 6}},
    {"tab_at_the_last_cell_wraps_to_the_first", {3, 99}, EGridMove::Next, {0, 0}},
    {"shift_tab_at_the_first_cell_wraps_to_the_last", {0, 0}, EGridMove::Previous, {3, 99}},
    {"shift_tab_at_a_row_start_goes_to_the_row_above", {0, 7}, EGridMove::Previous, {3, 6}},
    {"home_and_end_stay_in_the_row", {1, 40}, EGridMove::End, {3, 40}},
    {"ctrl_end_goes_to_the_last_cell", {1, 40}, EGridMove::Last, {3, 99}},
    {"ctrl_home_goes_to_the_first_cell", {1, 40}, EGridMove::First, {0, 0}},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, GridMove, ::testing::ValuesIn(MoveCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GridMoveAtAnyRowCount, PageDownNearTheLargestRowCountDoesNotOverflow)
{
    const TGridExtent huge{2, 2'147'483'647, 1'000'000, {}};
    // 2,147,000,000 + 1,000,000 is past the largest 32-bit int, 2,147,483,647; the expected row is
    // the count less one.
    EXPECT_EQ(MovedCell({0, 2'147'000'000}, EGridMove::PageDown, huge), (TGridCell{0, 2'147'483'646}));
}

} // namespace
} // namespace quillon::view
