// --find prints the cells a plain search of every cell finds, in the file's order, on seeded
// random tables whose quoted cells hold delimiters, quotes and line breaks: by text with and
// without case, whole cells, and regular expressions; with the delimiter recognised or given.

#include <algorithm>
#include <cctype>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "tests/app/RandomTables.h"
#include "tests/support/TestFiles.h"

namespace quillon::app {
namespace {

using quillon::app::testing::CsvText;
using quillon::app::testing::RandomRows;
using quillon::app::testing::TCells;
using quillon::testing::TempFolder;
using quillon::testing::WriteWholeFile;

// ASCII only, so that case is simple to fold here; line breaks inside cells as the window
// reads them when it does not keep them as read (CR LF).
const std::vector<std::string> Pool = {"abc",   "ABC", "xAbCx", "a,b", "a;b",  "line\r\nbreak", "\"q\"", "",
                                       "Ab",    "b1",  "B2",    "ab ab", "c",  "a\"b",          "ca",    "bc"};

struct FindCase {
    const char* name;
    std::string text;
    std::vector<std::string> options;
    bool matchCase;
    bool wholeCell;
    bool regex;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The plain search: every cell on its own, compared as the options say.
bool PlainMatch(const FindCase& c, const std::string& cell)
{
    if (c.regex) {
        const std::regex pattern(c.text, c.matchCase ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase);
        return c.wholeCell ? std::regex_match(cell, pattern) : std::regex_search(cell, pattern);
    }
    const std::string a = c.matchCase ? cell : Lower(cell);
    const std::string b = c.matchCase ? c.text : Lower(c.text);
    return !b.empty() && (c.wholeCell ? a == b : a.find(b) != std::string::npos);
}

std::string PlainSearch(const FindCase& c, const TCells& rows)
{
    std::string lines;
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t col = 0; col < rows[row].size(); ++col)
            if (PlainMatch(c, rows[row][col]))
                lines += "[" + std::to_string(row + 1) + ", " + std::to_string(col + 1) + "]\n";
    return lines;
}

// Comma files (recognised) and semicolon files (given).
class FindInFile : public ::testing::TestWithParam<std::tuple<FindCase, char>> {};

TEST_P(FindInFile, PrintsTheCellsAPlainSearchFinds)
{
    const auto& [c, delimiter] = GetParam();
    TempFolder dir;
    const std::string file = dir.File("in.csv");
    std::vector<std::string> arguments{"--find", c.text, file};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    if (delimiter == ';') {
        arguments.push_back("--delimiter");
        arguments.push_back("semicolon");
    }
    const TCommandLine command = ParseCommandLine(arguments);
    std::mt19937 engine(5);
    int foundIn = 0;
    for (int round = 0; round < 30; ++round) {
        // The first row names the delimiter for the guess; rows are ragged.
        TCells rows{{"h1", "h2", "h3"}};
        for (const auto& row : RandomRows(engine, {Pool, Pool, Pool, Pool}, static_cast<int>(engine() % 30)))
            rows.emplace_back(row.begin(), row.begin() + 1 + static_cast<std::ptrdiff_t>(engine() % row.size()));
        WriteWholeFile(file, CsvText(rows, delimiter));
        std::ostringstream out;
        const bool found = RunFind(command, out).Found;
        const std::string expected = PlainSearch(c, rows);
        ASSERT_EQ(out.str(), expected) << "round " << round;
        EXPECT_EQ(found, !expected.empty());
        foundIn += found ? 1 : 0;
    }
    EXPECT_GT(foundIn, 0) << "the case finds nothing in any table";
}

const FindCase FindCases[] = {
    {"IgnoringCase", "ab", {}, false, false, false},
    {"MatchingCase", "Ab", {"--match-case"}, true, false, false},
    {"TheDelimiterInACell", "a,b", {}, false, false, false},
    {"AQuoteInACell", "\"", {}, false, false, false},
    {"WholeCellIgnoringCase", "abc", {"--whole-cell"}, false, true, false},
    {"WholeCellMatchingCase", "ABC", {"--whole-cell", "--match-case"}, true, true, false},
    {"ALineBreakCellByItsWords", "e\r\nb", {}, false, false, false},
    {"Regex", "b[0-9]", {"--regex"}, false, false, true},
    {"RegexMatchingCase", "^[A-Z]b", {"--regex", "--match-case"}, true, false, true},
    {"RegexWholeCell", "a|c|ab", {"--regex", "--whole-cell"}, false, true, true},
    {"RegexAlternativesInACell", "x|ca", {"--regex"}, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(App, FindInFile, ::testing::Combine(::testing::ValuesIn(FindCases), ::testing::Values(',', ';')),
                         [](const ::testing::TestParamInfo<std::tuple<FindCase, char>>& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == ',' ? "_Comma" : "_Semicolon");
                         });

// Found again in a row's later cells, and in a cell past a wider row's end: every match, not
// the first of a row.
TEST(FindInFileRows, GivesEveryMatchingCellOfARowAndRowsOfAnyWidth)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "k,x,k\r\nk\r\n\"k\r\n\",y,z,K\r\n");
    std::ostringstream out;
    EXPECT_TRUE(RunFind(ParseCommandLine({"--find", "k", dir.File("in.csv")}), out).Found);
    EXPECT_EQ(out.str(), "[1, 1]\n[1, 3]\n[2, 1]\n[3, 1]\n[3, 4]\n");
}

TEST(FindInFileRows, AnEmptyTextOrAnEmptyFileFindsNothing)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "a,,b\r\n");
    WriteWholeFile(dir.File("empty.csv"), "");
    std::ostringstream out;
    EXPECT_FALSE(RunFind(ParseCommandLine({"--find", "", dir.File("in.csv")}), out).Found);
    EXPECT_FALSE(RunFind(ParseCommandLine({"--find", "a", dir.File("empty.csv")}), out).Found);
    EXPECT_EQ(out.str(), "");
}

// An expression that backtracks without end gives up on a cell as the window's Find does:
// the cell counts as no match, the count says so, and the cells past it are searched.
TEST(FindInFileRows, CountsTheCellsAnExpressionGaveUpOn)
{
    TempFolder dir;
    const std::string backtracking = std::string(60, 'a') + "!";
    WriteWholeFile(dir.File("in.csv"), backtracking + ",aa\r\nb," + backtracking + "\r\n");
    std::ostringstream out;
    const TFindOutcome outcome = RunFind(ParseCommandLine({"--find", "(a|aa)+$", dir.File("in.csv"), "--regex"}), out);
    EXPECT_TRUE(outcome.Found);
    EXPECT_EQ(outcome.CellsGivenUp, 2u);
    EXPECT_EQ(out.str(), "[1, 2]\n");
    EXPECT_EQ(RunFind(ParseCommandLine({"--find", "a+", dir.File("in.csv"), "--regex"}), out).CellsGivenUp, 0u);
}

} // namespace
} // namespace quillon::app
