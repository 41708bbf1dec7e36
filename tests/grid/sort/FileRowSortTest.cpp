// The sort of a file's rows left on disk gives the very order the loaded table's sort gives,
// by any keys, in runs of any size merged from temporary files, ties, letter case, numbers
// and their marks included; its
// temporary files leave nothing behind, and a temporary folder that cannot take them is named.

#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "io/Cancelled.h"
#include "csv/CSVParser.h"
#include "io/StreamErrors.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/ondisk/RowStore.h"
#include "grid/sort/FileRowSort.h"
#include "grid/sort/RowSort.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/sort/RowSort.h"
#include "grid/model/GridTable.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TestFiles.h"

namespace quillon::grid {
namespace {

using quillon::testing::EnvironmentGuard;
using quillon::testing::ErrorMessage;
using quillon::testing::TempFolder;
using quillon::testing::TRecordingProgress;
using quillon::testing::WriteWholeFile;

// Few distinct keys, in both cases, empty ones, quoted ones with line breaks, rows of
// different widths: many ties, for the order they keep.
std::string RandomFile(std::mt19937& engine)
{
    using namespace std::string_view_literals;
    static const std::string_view Keys[] = {"a"sv,       "A"sv,     "b"sv,    "B"sv,         ""sv,   "ab"sv,   "Ab"sv,
                                            "\xC3\xA9"sv, "\"x\r\ny\""sv, "\"\"\"\""sv, "10"sv,   "9"sv,  "-2.5"sv, "\"1,5\""sv,
                                            "file10"sv,  "file2"sv, "a\tb"sv,  "1e3"sv, "\"1.234,5\""sv, "007"sv, "a\0b"sv, "a\0"sv, "\0"sv};
    std::uniform_int_distribution<int> key(0, static_cast<int>(std::size(Keys)) - 1);
    std::uniform_int_distribution<int> width(1, 4);
    std::uniform_int_distribution<int> height(0, 60);
    std::string bytes;
    for (int row = height(engine); row > 0; --row) {
        for (int col = width(engine); col > 0; --col) {
            bytes += Keys[key(engine)];
            if (col > 1)
                bytes += ',';
        }
        bytes += "\r\n";
    }
    return bytes;
}

// One text key of each column that may hold one and of none, both ways, and a few random
// sets of one to three keys of every kind.
std::vector<TSortKeys> KeysToTry(std::mt19937& engine)
{
    std::vector<TSortKeys> sets;
    for (const int col : {0, 1, 4})
        for (const bool ascending : {true, false})
            sets.push_back({{col, ascending, TSortKind::Text}});
    const TSortKind kinds[] = {TSortKind::Text, TSortKind::Number, TSortKind::Natural};
    for (int set = 0; set < 6; ++set) {
        TSortKeys keys;
        for (int key = static_cast<int>(engine() % 3); key >= 0; --key)
            keys.push_back({static_cast<int>(engine() % 5), engine() % 2 == 0, kinds[engine() % 3]});
        sets.push_back(keys);
    }
    return sets;
}

std::string Named(const TSortKeys& keys)
{
    std::string names;
    for (const TSortKey& key : keys)
        names += std::to_string(key.Col) + (key.Ascending ? "+" : "-") + std::to_string(static_cast<int>(key.Kind)) + " ";
    return names;
}

TEST(FileRowSort, GivesTheLoadedTablesOrderInRunsOfAnySize)
{
    std::mt19937 engine(3);
    TempFolder dir;
    const EnvironmentGuard tmpDir("TMPDIR", dir.Path().string());
    const std::string file = dir.File("in.csv");
    for (int round = 0; round < 60; ++round) {
        WriteWholeFile(file, RandomFile(engine));
        TGridTable table;
        LoadGridFromFile(table, file, ',');
        const auto index = std::make_shared<TFileRowIndex>(file, csv::TCSVParser(), 0);
        ASSERT_EQ(index->RowCount(), static_cast<std::uint64_t>(table.RowCount()));
        const TRowStore onFile(index, table.ColCount());
        for (const int first : {0, 1}) {
            if (first > table.RowCount())
                continue;
            for (const TSortKeys& keys : KeysToTry(engine)) {
                const std::vector<int> expected = SortedRowOrder(table.Rows(), first, keys);
                for (const std::uint64_t runRows : {1, 3, 7, 1000})
                    ASSERT_EQ(SortedRowOrder(onFile, first, keys, io::NoProgress(), runRows), expected)
                        << "round " << round << ", first " << first << ", keys " << Named(keys) << ", runs of " << runRows;
            }
        }
    }
    EXPECT_EQ(dir.Names(), std::set<std::string>{"in.csv"});
}

TEST(FileRowSort, ATemporaryFolderThatCannotTakeTheRunsIsNamed)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "c\r\nb\r\na\r\n");
    const TRowStore onFile(std::make_shared<TFileRowIndex>(dir.File("in.csv"), csv::TCSVParser(), 0), 1);
    const TSortKeys byText{{0, true, TSortKind::Text}};
    const std::string missing = dir.File("missing");
    const EnvironmentGuard tmpDir("TMPDIR", missing);
    EXPECT_EQ(ErrorMessage<io::EStreamError>([&] { (void)SortedRowOrder(onFile, 0, byText, io::NoProgress(), 2); }),
              GridMessages::SortTemporaryFilesFailed(missing));
    // One run needs no temporary file.
    EXPECT_EQ(SortedRowOrder(onFile, 0, byText, io::NoProgress(), 3), (std::vector<int>{2, 1, 0}));
}

TEST(FileRowSort, ReportsItsRowsToTheTotalAndACancelStopsIt)
{
    TempFolder dir;
    std::string bytes;
    for (int row = 0; row < 5000; ++row) {
        bytes += std::to_string((row * 7919) % 5000);
        bytes += "\r\n";
    }
    WriteWholeFile(dir.File("in.csv"), bytes);
    const EnvironmentGuard tmpDir("TMPDIR", dir.Path().string());
    const TRowStore onFile(std::make_shared<TFileRowIndex>(dir.File("in.csv"), csv::TCSVParser(), 0), 1);
    const TSortKeys byText{{0, true, TSortKind::Text}};
    TRecordingProgress progress;
    const std::vector<int> order = SortedRowOrder(onFile, 0, byText, progress, 1000);
    ASSERT_EQ(order.size(), 5000U);
    EXPECT_TRUE(quillon::testing::RanToItsTotal(progress.Reports()));
    const int reports = static_cast<int>(progress.Reports().size());
    for (const int cancelAt : {1, reports / 2, reports}) {
        TRecordingProgress cancelling(cancelAt);
        EXPECT_THROW((void)SortedRowOrder(onFile, 0, byText, cancelling, 1000), io::ECancelled) << cancelAt;
    }
    EXPECT_EQ(dir.Names(), std::set<std::string>{"in.csv"});
}

} // namespace
} // namespace quillon::grid
