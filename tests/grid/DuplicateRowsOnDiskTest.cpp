// Remove duplicate rows on a table left in its file: hashed in the file's order, the pairs
// sorted in runs and merged, each hash's rows compared in full. The rows found are those the
// in-memory set finds, with runs and merges made tiny, rows of different widths, hidden rows,
// and hashes forced to collide.

#include <limits>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "tests/support/RecordingProgress.h"
#include "io/Cancelled.h"
#include "grid/DuplicateRows.h"
#include "grid/DuplicateRowsOnDisk.h"
#include "grid/files/GridFile.h"
#include "grid/files/TableOnDisk.h"

namespace quillon::grid {
namespace {

using testing_support::TempFolder;
using testing_support::TShownSet;
using testing_support::WriteWholeFile;

struct TRandomTable {
    const char* Name;
    int Rows;
    int MaxWidth;
    int Texts; // cell texts drawn from "", "v0" .. this many: few make many duplicates
    bool Filtered;
    std::uint64_t RunPairs;
};

void PrintTo(const TRandomTable& c, std::ostream* os)
{
    *os << c.Name;
}

// Rows of 1 .. MaxWidth cells, some ending in empty cells, so that a short row and the same
// row padded with empty cells meet.
csv::TRowList RandomRows(const TRandomTable& c, std::mt19937& random)
{
    csv::TRowList rows(static_cast<std::size_t>(c.Rows));
    std::uniform_int_distribution<int> width(1, c.MaxWidth);
    std::uniform_int_distribution<int> text(0, c.Texts);
    for (csv::TCSVRow& row : rows) {
        const int cells = width(random);
        for (int col = 0; col < cells; ++col) {
            const int t = text(random);
            row.AppendNewCell(t == 0 ? std::string() : "v" + std::to_string(t));
        }
    }
    return rows;
}

std::set<int> EveryOtherOf(int rows, std::mt19937& random)
{
    std::set<int> shown;
    std::bernoulli_distribution show(0.6);
    for (int row = 0; row < rows; ++row)
        if (show(random))
            shown.insert(row);
    return shown;
}

class DuplicatesOnDisk : public ::testing::TestWithParam<TRandomTable> {};

TEST_P(DuplicatesOnDisk, AreThoseTheSetInMemoryFinds)
{
    const TRandomTable& c = GetParam();
    std::mt19937 random(20270105U + static_cast<unsigned>(c.Rows));
    TGridTable table;
    table.AdoptRows(RandomRows(c, random), c.MaxWidth, text::TTextFormat{text::TTextEncoding::Utf8(false)});
    const TShownSet filter(EveryOtherOf(c.Rows, random));
    const IShownRows& shown = c.Filtered ? static_cast<const IShownRows&>(filter) : AllRowsShown();

    const std::vector<int> expected = DuplicateRows(table, 1, shown);
    ASSERT_FALSE(expected.empty()); // the table is made to hold duplicates
    EXPECT_EQ(DuplicateRowsOnDisk(table, 1, shown, io::NoProgress(), c.RunPairs), expected);
    // Every row's hash alike, and then one that many distinct rows share: only the cells decide.
    EXPECT_EQ(DuplicateRowsOnDisk(table, 1, shown, io::NoProgress(), c.RunPairs,
                                  [](const csv::TCSVRow&, int) { return std::uint64_t{7}; }),
              expected);
    EXPECT_EQ(DuplicateRowsOnDisk(table, 1, shown, io::NoProgress(), c.RunPairs,
                                  [](const csv::TCSVRow& row, int) { return std::uint64_t{row.TextView(0).size()}; }),
              expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, DuplicatesOnDisk,
                         ::testing::Values(TRandomTable{"OneRunInMemory", 300, 3, 3, false, 1'000'000},
                                           TRandomTable{"RunsOfSeven", 500, 4, 3, false, 7},
                                           TRandomTable{"RunsOfOne", 120, 2, 2, false, 1},
                                           TRandomTable{"HiddenRowsRunsOfFive", 600, 3, 2, true, 5},
                                           TRandomTable{"WideRowsFewDuplicates", 400, 6, 4, true, 11}),
                         [](const ::testing::TestParamInfo<TRandomTable>& info) { return info.param.Name; });

// The hash alone would take "a,b" for "b,a" when it collides: the rows are compared.
TEST(DuplicatesOnDisk, RowsThatOnlyShareAHashBothStay)
{
    TGridTable table;
    testing_support::Fill(table, {{"h", "h"}, {"a", "b"}, {"b", "a"}, {"a", "b"}, {"b", "a"}, {"c", ""}});
    const auto collide = [](const csv::TCSVRow&, int) { return std::uint64_t{1}; };
    EXPECT_EQ(DuplicateRowsOnDisk(table, 1, AllRowsShown(), io::NoProgress(), 2, collide), (std::vector<int>{3, 4}));
}

// A table left in its file goes this way, read in its order, and finds what the same file
// read into memory does; the work is reported up to its total and can be cancelled.
TEST(DuplicatesOnDisk, ATableLeftInItsFileFindsWhatTheLoadedOneDoes)
{
    std::string text = "id,name\r\n";
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 40);
    for (int row = 0; row < 3000; ++row) {
        const int v = pick(random);
        text += std::to_string(v % 9) + (v % 3 == 0 ? "" : ",n" + std::to_string(v)) + "\r\n";
    }
    TempFolder folder;
    const std::string path = folder.File("rows.csv");
    WriteWholeFile(path, text);
    TGridTable loaded;
    TGridTable onDisk;
    OpenGridFile(loaded, path, ',', std::nullopt);
    {
        const TLeaveOnDisk leave(0);
        OpenGridFile(onDisk, path, ',', std::nullopt);
    }
    ASSERT_FALSE(loaded.Rows().OnFile());
    ASSERT_TRUE(onDisk.Rows().OnFile());
    const std::vector<int> expected = DuplicateRows(loaded, 1);
    ASSERT_FALSE(expected.empty());
    quillon::testing::TRecordingProgress progress;
    EXPECT_EQ(DuplicateRows(onDisk, 1, AllRowsShown(), progress), expected);
    EXPECT_TRUE(quillon::testing::RanToItsTotal(progress.Reports()));
    EXPECT_EQ(DuplicateRowsOnDisk(onDisk, 1, AllRowsShown(), io::NoProgress(), 13), expected);

    quillon::testing::TRecordingProgress cancelling(2);
    EXPECT_THROW((void)DuplicateRows(onDisk, 1, AllRowsShown(), cancelling), io::ECancelled);
}

} // namespace
} // namespace quillon::grid
