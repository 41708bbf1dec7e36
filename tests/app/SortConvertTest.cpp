// --convert --sort gives the window's order: the file the window would save after opening IN
// and sorting it with the Sort dialog's keys, byte for byte, on seeded random tables full of
// ties, in memory and left on disk (its runs merged from temporary files); rows equal in
// every key keep their order, and with --header the first row stays first. Keys the file
// cannot have are refused with the file named, and nothing is written.

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "csv/CSVDocument.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/sort/RowSort.h"
#include "grid/files/TableOnDisk.h"
#include "grid/model/GridTable.h"
#include "tests/app/RandomTables.h"
#include "tests/support/TestFiles.h"

namespace quillon::app {
namespace {

using quillon::app::testing::CsvText;
using quillon::app::testing::RandomRows;
using quillon::app::testing::TCells;
using quillon::testing::EnvironmentGuard;
using quillon::testing::ErrorMessage;
using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::Visible;
using quillon::testing::WriteWholeFile;

// The columns: letters in both cases, texts with delimiters, quotes and line breaks, numbers
// (decimal marks, signs, none), file names for the natural order; the last is the row's
// place in IN, to tell that ties kept their order.
const std::vector<std::vector<std::string>> Pools = {
    {"a", "A", "b", "B", "", "ab", "Ab", "\xC3\xA9"},
    {"x,y", "x", "\"q\"", "line\r\nbreak", "X", ""},
    {"10", "9", "-2.5", "1e3", "", "x", "007", "1.5", "10.0"},
    {"file10", "file2", "File1", "file02", "", "file1"},
};
const std::vector<std::string> Header = {"Last name", "Note", "Amount", "File", "Place"};
constexpr int PlaceColumn = 4;

TCells RandomTable(std::mt19937& engine, bool header)
{
    TCells rows = RandomRows(engine, Pools, static_cast<int>(engine() % 40) + 2);
    for (std::size_t row = 0; row < rows.size(); ++row)
        rows[row].push_back(std::to_string(row));
    if (header)
        rows.insert(rows.begin(), Header);
    return rows;
}

struct SortCase {
    const char* name;
    std::vector<std::string> keys; // each after a --sort
    bool header;
    grid::TSortKeys windowKeys;   // what the Sort dialog is given for them
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

using grid::TSortKind;

const SortCase SortCases[] = {
    {"TextByDefault", {"1"}, false, {{0, true, TSortKind::Text}}},
    {"TextDescending", {"2:desc"}, false, {{1, false, TSortKind::Text}}},
    {"TextAscendingSaidSo", {"1:text:asc"}, true, {{0, true, TSortKind::Text}}},
    {"NumberAscending", {"3:number"}, false, {{2, true, TSortKind::Number}}},
    {"NumberDescending", {"3:number:desc"}, true, {{2, false, TSortKind::Number}}},
    {"Natural", {"4:natural"}, false, {{3, true, TSortKind::Natural}}},
    {"NaturalDescendingByHeader", {"File:natural:desc"}, true, {{3, false, TSortKind::Natural}}},
    {"HeaderTextWithASpace", {"Last name"}, true, {{0, true, TSortKind::Text}}},
    {"ThreeKeys", {"1", "3:number:desc", "4:natural"}, false,
     {{0, true, TSortKind::Text}, {2, false, TSortKind::Number}, {3, true, TSortKind::Natural}}},
    {"ThreeKeysByHeader", {"Note:desc", "Last name", "Amount:number"}, true,
     {{1, false, TSortKind::Text}, {0, true, TSortKind::Text}, {2, true, TSortKind::Number}}},
};

// In memory, or left on disk with the runs of the merge this many rows long.
struct SortWhere {
    const char* name;
    bool onDisk;
    std::uint64_t runRows;
};

void PrintTo(const SortWhere& w, std::ostream* os) { *os << w.name; }

const SortWhere Wheres[] = {{"InMemory", false, grid::SortRunRows}, {"OnDiskInRunsOf5", true, 5}, {"OnDiskInOneRun", true, 1000}};

class ConvertSorted : public ::testing::TestWithParam<std::tuple<SortCase, SortWhere>> {};

// The window's way: open, sort with the dialog's keys (below the header row), save.
std::string WindowSorted(const std::string& in, const SortCase& c, bool onDisk, const std::string& saved)
{
    grid::TGridTable table;
    (void)grid::OpenGridFile(table, in, std::nullopt, std::nullopt);
    EXPECT_EQ(table.Rows().OnFile(), onDisk);
    const int first = c.header ? 1 : 0;
    table.PermuteRows(first, grid::SortedRowOrder(table.Rows(), first, c.windowKeys));
    (void)grid::SaveGridToFile(table, ',', saved);
    return ReadWholeFile(saved);
}

TCells ReadCells(const std::string& file)
{
    csv::TCSVDocument document;
    document.ReadFromFile(file);
    TCells rows;
    for (int row = 0; row < document.RowTotal(); ++row) {
        auto& cells = rows.emplace_back();
        for (int col = 0; col < document.RowWidth(row); ++col)
            cells.emplace_back(document.Rows()[static_cast<std::size_t>(row)].TextView(col));
    }
    return rows;
}

TEST_P(ConvertSorted, GivesTheWindowsOrderAndKeepsTiesInTheirOrder)
{
    const auto& [c, where] = GetParam();
    TempFolder dir;
    const EnvironmentGuard tmpDir("TMPDIR", dir.Path().string());
    std::optional<grid::TLeaveOnDisk> onDisk;
    if (where.onDisk)
        onDisk.emplace(1);
    std::mt19937 engine(11);
    const std::string in = dir.File("in.csv");
    const std::string out = dir.File("out.csv");
    std::vector<std::string> arguments{"--convert", in, out};
    if (c.header)
        arguments.push_back("--header");
    for (const std::string& key : c.keys) {
        arguments.push_back("--sort");
        arguments.push_back(key);
    }
    const TCommandLine command = ParseCommandLine(arguments);
    for (int round = 0; round < 25; ++round) {
        const TCells table = RandomTable(engine, c.header);
        WriteWholeFile(in, CsvText(table, ','));
        RunConvert(command, exports::THtmlLook(), where.runRows);
        ASSERT_EQ(Visible(ReadWholeFile(out)), Visible(WindowSorted(in, c, where.onDisk, dir.File("window.csv"))))
            << "round " << round;

        // The rows are IN's rows, the header first; rows whose key cells are the same bytes
        // come in their order in IN.
        const TCells sorted = ReadCells(out);
        ASSERT_EQ(sorted.size(), table.size());
        EXPECT_EQ(std::multiset<std::vector<std::string>>(sorted.begin(), sorted.end()),
                  std::multiset<std::vector<std::string>>(table.begin(), table.end()));
        if (c.header)
            EXPECT_EQ(sorted.front(), Header);
        const std::size_t first = c.header ? 1 : 0;
        for (std::size_t row = first + 1; row < sorted.size(); ++row) {
            const bool tie = std::all_of(c.windowKeys.begin(), c.windowKeys.end(), [&](const grid::TSortKey& key) {
                return sorted[row - 1][static_cast<std::size_t>(key.Col)] == sorted[row][static_cast<std::size_t>(key.Col)];
            });
            if (tie)
                EXPECT_LT(std::stoi(sorted[row - 1][PlaceColumn]), std::stoi(sorted[row][PlaceColumn]))
                    << "round " << round << ", row " << row;
        }
    }
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"in.csv", "out.csv", "window.csv"})) << "a run's file was left";
}

INSTANTIATE_TEST_SUITE_P(App, ConvertSorted, ::testing::Combine(::testing::ValuesIn(SortCases), ::testing::ValuesIn(Wheres)),
                         [](const ::testing::TestParamInfo<std::tuple<SortCase, SortWhere>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A key the file cannot have is refused once the file is read, naming it; OUT is not written.
struct RefusedKeyCase {
    const char* name;
    std::vector<std::string> options;
    std::string message; // "@" stands for IN's name
};

void PrintTo(const RefusedKeyCase& c, std::ostream* os) { *os << c.name; }

class ConvertSortRefused : public ::testing::TestWithParam<RefusedKeyCase> {};

TEST_P(ConvertSortRefused, NamesTheFileAndWritesNothing)
{
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, "Name,Age\r\nb,2\r\na,1,extra\r\n");
    std::vector<std::string> arguments{"--convert", in, dir.File("out.csv")};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    std::string expected = GetParam().message;
    expected.replace(expected.find('@'), 1, in);

    EXPECT_EQ(ErrorMessage<ECommandLineError>([&] { RunConvert(ParseCommandLine(arguments), exports::THtmlLook()); }),
              expected);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"in.csv"});
}

INSTANTIATE_TEST_SUITE_P(
    App, ConvertSortRefused,
    ::testing::Values(
        // The widest row makes the table's columns, as in the window: 3 is there, 4 is not.
        RefusedKeyCase{"ColumnPastTheLast", {"--sort", "3", "--sort", "4:number"}, "--sort \"4:number\": \"@\" has 3 columns"},
        RefusedKeyCase{"HeaderTextNotInTheHeader", {"--header", "--sort", "Age", "--sort", "name"},
                       "--sort \"name\": no column of \"@\" has the header \"name\""},
        RefusedKeyCase{"HeaderTextOfALaterRow", {"--header", "--sort", "extra"},
                       "--sort \"extra\": no column of \"@\" has the header \"extra\""}),
    [](const ::testing::TestParamInfo<RefusedKeyCase>& info) { return std::string(info.param.name); });

// A header text may hold a colon and look like a suffix's start: only the known suffixes at
// its end are taken off.
TEST(ConvertSortByHeader, TakesTheFirstColumnOfThatTextAndColonsInIt)
{
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, "id,time:local,time:local\r\n1,10:30,a\r\n2,09:15,b\r\n3,10:05,c\r\n");
    RunConvert(ParseCommandLine({"--convert", in, dir.File("out.csv"), "--header", "--sort", "time:local:desc"}),
               exports::THtmlLook());
    EXPECT_EQ(ReadWholeFile(dir.File("out.csv")), "id,time:local,time:local\r\n1,10:30,a\r\n3,10:05,c\r\n2,09:15,b\r\n");
}

// A cell the encoding asked for cannot carry fails with its place in the sorted table, as
// the streamed conversion names it, and nothing is written.
TEST(ConvertSortEncoding, ACellTheEncodingCannotCarryIsNamed)
{
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, "Name\r\n\xC4\x81\r\na\r\n");
    EXPECT_EQ(ErrorMessage<grid::EGridError>([&] {
                  RunConvert(ParseCommandLine({"--convert", in, dir.File("out.csv"), "--header", "--sort", "1",
                                               "--encoding", "Windows-1252"}),
                             exports::THtmlLook());
              }),
              grid::GridMessages::CellNotInEncoding(2, 0, "Windows-1252"));
    EXPECT_EQ(dir.Names(), std::set<std::string>{"in.csv"});
}

// An export is of the sorted table too.
TEST(ConvertSortExport, ExportsTheRowsInTheirNewOrder)
{
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, "Name\r\nfile10\r\nfile9\r\n");
    RunConvert(ParseCommandLine({"--convert", in, dir.File("out.html"), "--header", "--sort", "Name:natural"}),
               exports::THtmlLook());
    const std::string page = ReadWholeFile(dir.File("out.html"));
    ASSERT_NE(page.find("file9"), std::string::npos) << page;
    EXPECT_LT(page.find("Name"), page.find("file9"));
    EXPECT_LT(page.find("file9"), page.find("file10"));
}

} // namespace
} // namespace quillon::app
