// A column overlay reads as a plain map from file row to text through any series of patches,
// gives back exactly what each patch covered (so the same exchange takes it back), keeps a
// fill as one run however many rows it covers, and joins a sorted table's rows again.

#include <map>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "grid/ondisk/ColumnOverlay.h"

namespace quillon::grid {
namespace {

using TModel = std::map<std::uint32_t, std::string>;
// The comparisons look at file rows 0 to 119 only, so spans checked against the model must end by
// row 120.
constexpr std::uint32_t Rows = 120;

// No value means the overlay leaves the row to the file, which differs from an overlaid empty
// text.
std::optional<std::string> TextOf(const TColumnOverlay& overlay, std::uint32_t row)
{
    std::string_view text;
    if (!overlay.Find(row, text))
        return std::nullopt;
    return std::string(text);
}

// Rows that the model lacks are checked too, so a text left in a gap fails. The assertion returns
// from this helper alone: it stops at the first wrong row and the calling test goes on.
void ExpectReadsAs(const TColumnOverlay& overlay, const TModel& model, const std::string& when)
{
    for (std::uint32_t row = 0; row < Rows; ++row) {
        const auto found = model.find(row);
        const std::optional<std::string> expected =
            found == model.end() ? std::nullopt : std::optional<std::string>(found->second);
        ASSERT_EQ(TextOf(overlay, row), expected) << when << ", file row " << row;
    }
}

// One span of file rows written: `text`, or none (the file's own cells again).
struct TSpan {
    std::uint32_t First;
    std::uint32_t Count;
    std::optional<std::string> Text;
};

// Each span with a text appends its own cell, and its run holds that cell's index. Spans "c", none
// and "d" get 0, FileText and 1.
TColumnOverlay::TPatch PatchOf(const std::vector<TSpan>& spans)
{
    TColumnOverlay::TPatch patch;
    for (const TSpan& span : spans) {
        std::uint32_t text = TColumnOverlay::FileText;
        if (span.Text) {
            // The width before the append is the index the new cell will have.
            text = static_cast<std::uint32_t>(patch.Texts.Width());
            patch.Texts.AppendNewCell(*span.Text);
        }
        patch.Runs.push_back({span.First, span.Count, text});
    }
    return patch;
}

// The plain version of an exchange: later spans overwrite earlier ones, and a span without text
// erases its rows.
void Write(TModel& model, const std::vector<TSpan>& spans)
{
    for (const TSpan& span : spans)
        for (std::uint32_t row = span.First; row < span.First + span.Count; ++row) {
            if (span.Text)
                model[row] = *span.Text;
            else
                model.erase(row);
        }
}

// Before goes onto an empty overlay, then Patch on top of it; RunsAfter is the number of runs left
// after both.
struct TExchangeCase {
    const char* Name;
    std::vector<TSpan> Before;
    std::vector<TSpan> Patch;
    std::size_t RunsAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const TExchangeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class OverlayExchange : public ::testing::TestWithParam<TExchangeCase> {};

TEST_P(OverlayExchange, ReadsAsTheCellsWrittenAndTheSameExchangeTakesItBack)
{
    const TExchangeCase& c = GetParam();
    TColumnOverlay overlay;
    TModel model;
    TColumnOverlay::TPatch before = PatchOf(c.Before);
    overlay.Exchange(before);
    Write(model, c.Before);
    const TModel was = model;
    ExpectReadsAs(overlay, model, "before");

    TColumnOverlay::TPatch patch = PatchOf(c.Patch);
    overlay.Exchange(patch);
    Write(model, c.Patch);
    ExpectReadsAs(overlay, model, "patched");
    EXPECT_EQ(overlay.RunCount(), c.RunsAfter);

    // The exchange above left in patch what it had covered, so the same object goes in again
    // without being rebuilt. Each call swaps once more, and the third restores the patched state.
    overlay.Exchange(patch);
    ExpectReadsAs(overlay, was, "taken back");
    overlay.Exchange(patch);
    ExpectReadsAs(overlay, model, "made again");
}

// The run counts follow from cutting and joining. In OverTheEndsOfTwoRuns, "c" on rows 20 to 59
// leaves "a" on 0 to 19 and "b" on 60 to 79, so three runs. In SeveralSpansAtOnce the runs are 0
// to 4, 5 to 14, 30 to 34, 40 to 59 and 70 to 72, so five.
INSTANTIATE_TEST_SUITE_P(
    Overlay, OverlayExchange,
    ::testing::Values(
        TExchangeCase{"IntoAnEmptyOverlay", {}, {{10, 50, "x"}}, 1},
        TExchangeCase{"InsideARunCutsItInThree", {{0, 100, "a"}}, {{40, 10, "b"}}, 3},
        TExchangeCase{"TheFileAgainInsideARun", {{0, 100, "a"}}, {{40, 10, std::nullopt}}, 2},
        TExchangeCase{"OverTheEndsOfTwoRuns", {{0, 30, "a"}, {50, 30, "b"}}, {{20, 40, "c"}}, 3},
        TExchangeCase{"OverRunsAndTheGapsBetween", {{5, 5, "a"}, {20, 5, "b"}, {40, 5, "a"}}, {{0, 60, ""}}, 1},
        TExchangeCase{"SeveralSpansAtOnce", {{0, 10, "a"}, {30, 30, "b"}}, {{5, 10, "c"}, {35, 5, std::nullopt}, {70, 3, "d"}}, 5},
        TExchangeCase{"TheSameTextBesideARunJoinsIt", {{0, 10, "a"}}, {{10, 10, "a"}}, 1},
        TExchangeCase{"EveryRunOfTheOverlayRemoved", {{0, 10, "a"}, {50, 10, "b"}}, {{0, Rows, std::nullopt}}, 0},
        TExchangeCase{"ARowAtTheLastRow", {{0, 10, "a"}}, {{Rows - 1, 1, "z"}}, 2}),
    [](const ::testing::TestParamInfo<TExchangeCase>& info) { return std::string(info.param.Name); });

TEST(OverlayExchange, RandomPatchesReadAsAMapOfRows)
{
    std::mt19937 random(5);
    TColumnOverlay overlay;
    TModel model;
    std::vector<std::pair<TColumnOverlay::TPatch, TModel>> undo;
    for (int step = 0; step < 300; ++step) {
        std::vector<TSpan> spans;
        std::uint32_t at = random() % 10;
        while (at < Rows && spans.size() < 4) {
            // Capped so that the span ends at row 119 at the latest.
            const std::uint32_t count = 1 + random() % std::min<std::uint32_t>(30, Rows - at);
            const unsigned kind = random() % 4;
            // Kind 0 gives the file's cells back; 1 to 3 write "t", "tt" or "ttt". With so few
            // texts, neighbouring runs often have the same one.
            spans.push_back({at, count, kind == 0 ? std::nullopt : std::optional<std::string>(std::string(kind, 't'))});
            // The gap of 0 to 19 rows keeps the spans ascending and apart; a gap of 0 makes them
            // touch.
            at += count + random() % 20;
        }
        TColumnOverlay::TPatch patch = PatchOf(spans);
        const TModel was = model;
        overlay.Exchange(patch);
        Write(model, spans);
        ExpectReadsAs(overlay, model, "step " + std::to_string(step));
        // By now patch holds what the step covered, and is stored with the model from before it.
        undo.emplace_back(std::move(patch), was);
    }
    // Newest first, since each patch holds the rows as they were just before its own step.
    for (std::size_t i = undo.size(); i-- > 0;) {
        overlay.Exchange(undo[i].first);
        ExpectReadsAs(overlay, undo[i].second, "undoing step " + std::to_string(i));
    }
    // Rows handed back to the file must leave no run behind.
    EXPECT_TRUE(overlay.empty());
}

// A fill down a hundred million rows is one run of a few bytes, not an entry a row.
TEST(OverlayPatchBuilder, AFillDownAHundredMillionRowsIsOneRun)
{
    constexpr std::uint32_t Many = 100'000'000;
    TOverlayPatchBuilder builder;
    for (std::uint32_t row = 0; row < Many; ++row)
        builder.Add(row, "filled");
    TColumnOverlay::TPatch patch = builder.Finish();
    ASSERT_EQ(patch.Runs.size(), 1U);
    // The run count alone would not notice a text stored again for each row; the size does.
    EXPECT_LT(patch.HeapBytes(), 64U);
    TColumnOverlay overlay;
    overlay.Exchange(patch);
    EXPECT_EQ(TextOf(overlay, Many - 1), "filled");
    // Row Many is the first one past the fill.
    EXPECT_EQ(TextOf(overlay, Many), std::nullopt);
    EXPECT_LT(overlay.HeapBytes(), 64U);
    EXPECT_LT(patch.HeapBytes(), 64U) << "what it gave back: the file's cells, one run";
}

// Rows of a sorted table come in any order; those that meet in the file with one text join
// again, and different texts stay apart.
TEST(OverlayPatchBuilder, RowsInAnyOrderJoinWhereTheyMeetWithOneText)
{
    TOverlayPatchBuilder builder;
    // In file order these are rows 3 to 7, 20 and 21. Row 21 has the text of 3 to 7 but does not
    // touch them, so it stays a run of its own.
    for (const std::uint32_t row : {7u, 3u, 5u, 4u, 6u, 20u, 21u})
        builder.Add(row, row == 20 ? "other" : "same");
    const TColumnOverlay::TPatch patch = builder.Finish();
    ASSERT_EQ(patch.Runs.size(), 3U);
    EXPECT_EQ(patch.Runs[0].First, 3U);
    EXPECT_EQ(patch.Runs[0].Count, 5U);
    EXPECT_EQ(patch.Runs[1].First, 20U);
    EXPECT_EQ(patch.Runs[2].First, 21U);
}

} // namespace
} // namespace quillon::grid
