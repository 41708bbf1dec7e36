// View > Column profile: the side panel's figures for a small table, the most frequent values
// and the histogram; following the current column, the filter and edits; Cancel; no work
// while hidden; a table on disk.

#include <numeric>

#include <QDockWidget>
#include <QPushButton>

#include "CellPassTestSupport.h"
#include "UiTestSupport.h"
#include "grid/files/TableOnDisk.h"
#include "grid/search/RowFilter.h"

namespace quillon::ui {
namespace {

using namespace testing_support;
using TRows = std::vector<TFigureRow>;

// Switches the column profile on through its menu item, changes the grid under it and reads the
// panel back. The fixture loads five data rows below a fixed header row and puts the current cell
// on the first price. A pass runs between the window's events, so ProfilePanel() first runs those
// events until the controller is idle. Tests that look at a pass under way ask Profile() directly,
// after lowering the number of cells walked at once.
const std::string Prices = "item,price,note\r\npear,3,x\r\nfig,1.2,\r\nplum,2,x\r\nkiwi,,y\r\nlime,9,x\r\n";

class ColumnProfile : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Load(MakeFile("prices.csv", Prices));
        // Makes the first line a fixed header row; the figures below count five cells a column, so
        // "price" itself must not be among them.
        Trigger("MenuItemToggleLabel");
        ASSERT_EQ(Table().FixedRows(), 1);
        m_form.StringGrid1().SetCurrentRow(1);
        m_form.StringGrid1().SetCurrentCol(1);
    }
    TColumnProfileController& Profile() { return m_form.ColumnProfile(); }
    // Not a plain getter: it runs events until the pass is over, so it cannot show a state in
    // between. The assertion in Settle returns from Settle alone, so after a failure there the
    // panel is still handed out.
    TColumnProfilePanel& ProfilePanel()
    {
        Settle(Profile());
        return Profile().Panel();
    }
    std::uint64_t HistogramTotal()
    {
        const auto& bars = ProfilePanel().Histogram().Bars();
        // The 64-bit start value sets the type of the sum; a plain 0 would add up in int.
        return std::accumulate(bars.begin(), bars.end(), std::uint64_t{0},
                               [](std::uint64_t sum, const THistogramView::TBar& bar) { return sum + bar.Count; });
    }
};

TEST_F(ColumnProfile, ShowsTheCurrentColumnsFiguresAndHistogram)
{
    Trigger("MenuItemColumnProfile");
    EXPECT_TRUE(Checked("MenuItemColumnProfile"));
    EXPECT_FALSE(Profile().Dock().isHidden());
    TColumnProfilePanel& panel = ProfilePanel();
    EXPECT_EQ(panel.Column(), "price");
    EXPECT_EQ(panel.State(), "");
    // The prices are 3, 1.2, 2 and 9 with one cell empty. The mean leaves the empty cell out, 15.2
    // / 4 = 3.8, and the median lies halfway between the middle two, (2 + 3) / 2 = 2.5.
    EXPECT_EQ(panel.Figures(), (TRows{{"Cells", "5"},
                                      {"Empty cells", "1"},
                                      {"Distinct values", "4"},
                                      {"Looks like", "numbers"},
                                      {"Numbers", "4"},
                                      {"Minimum", "1.2"},
                                      {"Maximum", "9"},
                                      {"Mean", "3.8"},
                                      {"Median", "2.5"}}));
    // Each value occurs once, and the tie is listed by value, not in file order, where 3 comes
    // first.
    EXPECT_EQ(panel.Top(), (TRows{{"1.2", "1"}, {"2", "1"}, {"3", "1"}, {"9", "1"}}));
    EXPECT_TRUE(panel.Histogram().Upright());
    EXPECT_EQ(panel.Histogram().Bars().size(), 20U);
    EXPECT_EQ(HistogramTotal(), 4U);
    EXPECT_FALSE(panel.CancelButton().isEnabled());

    Trigger("MenuItemColumnProfile");
    EXPECT_TRUE(Profile().Dock().isHidden());
}

TEST_F(ColumnProfile, FollowsTheCurrentColumnTheFilterAndEdits)
{
    Trigger("MenuItemColumnProfile");
    ASSERT_EQ(ProfilePanel().Column(), "price");

    m_form.StringGrid1().SetCurrentCol(2);
    EXPECT_EQ(ProfilePanel().Column(), "note");
    EXPECT_EQ(ProfilePanel().Figure("Looks like"), "text");
    EXPECT_EQ(ProfilePanel().Figure("Numbers"), "");
    EXPECT_EQ(ProfilePanel().Top(), (TRows{{"x", "3"}, {"y", "1"}}));
    EXPECT_FALSE(ProfilePanel().Histogram().Upright());
    // Stops the test here on a wrong size, since the next line reads the first bar.
    ASSERT_EQ(ProfilePanel().Histogram().Bars().size(), 2U);
    EXPECT_EQ(ProfilePanel().Histogram().Bars()[0].Label, "x");
    EXPECT_EQ(HistogramTotal(), 4U);

    // A new filter puts the current cell back at the top left; the panel follows it there.
    m_form.StringGrid1().Filter().SetRowFilter(grid::TRowFilter{"x", 2});
    EXPECT_EQ(ProfilePanel().Column(), "item (shown rows)");
    m_form.StringGrid1().SetCurrentCol(1);
    EXPECT_EQ(ProfilePanel().Column(), "price (shown rows)");
    EXPECT_EQ(ProfilePanel().Figure("Cells"), "3");
    // The filter leaves pear, plum and lime: (3 + 2 + 9) / 3 = 4.67.
    EXPECT_EQ(ProfilePanel().Figure("Mean"), "4.67");

    m_form.StringGrid1().Filter().SetRowFilter(std::nullopt);
    m_form.StringGrid1().SetCurrentCol(1);
    // Row 4 is kiwi, the one row without a price. Filled in, the prices sort to 1.2, 2, 3, 4, 9,
    // so the median is now the middle value itself.
    Table().SetCells(1, 4, "4");
    EXPECT_EQ(ProfilePanel().Column(), "price");
    EXPECT_EQ(ProfilePanel().Figure("Empty cells"), "0");
    EXPECT_EQ(ProfilePanel().Figure("Median"), "3");
}

TEST_F(ColumnProfile, CancelStopsThePassAndNothingStartsItAgain)
{
    // Five cells are more than one, so the pass goes in slices and is still running when Trigger
    // returns.
    const TSlicedFrom sliced(1);
    Trigger("MenuItemColumnProfile");
    ASSERT_TRUE(Profile().Running());
    // Read without ProfilePanel(), which would run the pass to its end.
    EXPECT_EQ(Profile().Panel().State(), "Profiling... 0%");
    EXPECT_TRUE(Profile().Panel().CancelButton().isEnabled());

    Profile().Panel().CancelButton().click();
    EXPECT_FALSE(Profile().Running());
    // Settling here gives a restart the chance to show itself; the state must still be the
    // cancelled one afterwards.
    EXPECT_EQ(ProfilePanel().State(), "Cancelled.");
    EXPECT_TRUE(ProfilePanel().Figures().empty());
    EXPECT_TRUE(ProfilePanel().Histogram().Bars().empty());
    EXPECT_FALSE(ProfilePanel().CancelButton().isEnabled());

    // The next change profiles again, in slices, to the end.
    m_form.StringGrid1().SetCurrentCol(2);
    EXPECT_EQ(ProfilePanel().State(), "");
    EXPECT_EQ(ProfilePanel().Figure("Cells"), "5");
}

TEST_F(ColumnProfile, AChangeDropsThePassUnderWay)
{
    const TSlicedFrom sliced(1);
    Trigger("MenuItemColumnProfile");
    ASSERT_TRUE(Profile().Running());
    // Takes out three rows from row 1 on, leaving kiwi with no price and lime with 9.
    Table().DeleteLines(grid::TAxis::Rows, 1, 3);
    // Checked before any events run: the edit itself ends the old pass, and the figures come from
    // a later one over the two rows left.
    EXPECT_FALSE(Profile().Running());
    EXPECT_EQ(ProfilePanel().Figures(), (TRows{{"Cells", "2"},
                                               {"Empty cells", "1"},
                                               {"Distinct values", "1"},
                                               {"Looks like", "numbers"},
                                               {"Numbers", "1"},
                                               {"Minimum", "9"},
                                               {"Maximum", "9"},
                                               {"Mean", "9"},
                                               {"Median", "9"}}));
}

TEST_F(ColumnProfile, HiddenPanelDoesNoWorkAndItsCloseButtonUnchecksTheItem)
{
    Trigger("MenuItemColumnProfile");
    Settle(Profile());
    Profile().Dock().close();
    EXPECT_FALSE(Checked("MenuItemColumnProfile"));
    Table().SetCells(1, 1, "100");
    m_form.StringGrid1().SetCurrentCol(2);
    EXPECT_FALSE(Profile().Busy());
    // Still the column profiled before closing, although the current one is now "note".
    EXPECT_EQ(Profile().Panel().Column(), "price");
}

TEST_F(ColumnProfile, ProfilesATableOnDisk)
{
    std::string text = "n,word\r\n";
    for (int row = 1; row <= 3000; ++row)
        text += std::to_string(row) + ",w" + std::to_string(row % 3) + "\r\n";
    {
        // Scoped to the load alone; the assertion after it makes sure that the rows did stay on
        // file.
        const grid::TLeaveOnDisk always(0);
        Load(MakeFile("big.csv", text));
    }
    ASSERT_TRUE(Table().Rows().OnFile());
    const TSlicedFrom sliced(100);
    m_form.StringGrid1().SetCurrentCol(0);
    Trigger("MenuItemColumnProfile");
    EXPECT_TRUE(Profile().Running());
    // The numbers run from 1 to 3000, so mean and median are both (1 + 3000) / 2 = 1500.5.
    EXPECT_EQ(ProfilePanel().Figures(), (TRows{{"Cells", "3,000"},
                                               {"Empty cells", "0"},
                                               {"Distinct values", "3,000"},
                                               {"Looks like", "numbers"},
                                               {"Numbers", "3,000"},
                                               {"Minimum", "1"},
                                               {"Maximum", "3,000"},
                                               {"Mean", "1,500.5"},
                                               {"Median", "1,500.5"}}));
    EXPECT_EQ(HistogramTotal(), 3000U);
    m_form.StringGrid1().SetCurrentCol(1);
    // Row 1 holds w1, yet w0 leads: equal counts are again ordered by value.
    EXPECT_EQ(ProfilePanel().Top(), (TRows{{"w0", "1,000"}, {"w1", "1,000"}, {"w2", "1,000"}}));
}

} // namespace
} // namespace quillon::ui
