// --convert --keep-line-endings writes rows and the line breaks in cells as IN has them, as
// the window saves with Keep line endings on: an unchanged file converts byte for byte,
// streamed or sorted. Without it every line break becomes CR LF, as before.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"
#include "tests/support/TestFiles.h"

namespace quillon::app {
namespace {

using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::Visible;
using quillon::testing::WriteWholeFile;

struct KeepCase {
    const char* name;
    std::string bytes; // rows already in order by their first column
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

// The window's save of the file with Keep line endings on.
std::string WindowKept(const std::string& in, const std::string& out)
{
    grid::TGridTable table;
    const grid::TOpenedFile opened = grid::OpenGridFile(table, in, std::nullopt, std::nullopt, io::NoProgress(), true);
    (void)grid::SaveGridToFile(table, opened.Delimiter, out, table.Format());
    return ReadWholeFile(out);
}

// Streamed, and loaded and sorted (into the order it has).
class KeepLineEndings : public ::testing::TestWithParam<std::tuple<KeepCase, bool>> {};

TEST_P(KeepLineEndings, ConvertsAnUnchangedFileByteForByte)
{
    const auto& [c, sorted] = GetParam();
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, c.bytes);
    std::vector<std::string> arguments{"--convert", in, dir.File("out.csv"), "--keep-line-endings"};
    if (sorted)
        arguments.insert(arguments.end(), {"--sort", "1"});
    RunConvert(ParseCommandLine(arguments), exports::THtmlLook());
    const std::string out = ReadWholeFile(dir.File("out.csv"));
    EXPECT_EQ(Visible(out), Visible(c.bytes));
    EXPECT_EQ(Visible(out), Visible(WindowKept(in, dir.File("window.csv"))));
}

const std::string Bom = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    App, KeepLineEndings,
    ::testing::Combine(
        ::testing::Values(KeepCase{"LfRowsLfInCells", "a,\"x\ny\"\nb,\"\n\"\nc,d\n"},
                          KeepCase{"LfRowsCrLfInCells", "a,\"x\r\ny\"\nb,c\n"},
                          KeepCase{"LfRowsCrInCells", "a,\"x\ry\"\nb,c\n"},
                          KeepCase{"CrLfRowsLfInCells", "a,\"x\ny\"\r\nb,c\r\n"},
                          KeepCase{"CrLfRowsCrInCells", "a,\"x\ry\"\r\nb,c\r\n"},
                          KeepCase{"CrLfRowsCrLfInCells", "a,\"x\r\ny\"\r\nb,c\r\n"},
                          // The first line break outside quotes says how rows end, not one in a cell.
                          KeepCase{"EveryBreakInOneCellBeforeTheFirstRowEnd", "\"a\r1\n2\r\n3\n\r4\",b\nc,d\n"},
                          KeepCase{"SemicolonsAndAMark", Bom + "a;\"x\ny;z\"\nb;c\n"}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<KeepCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Sorted" : "_Streamed");
    });

// Rows ending in a lone CR end in CR LF, as the window saves them (TLineEnding knows LF and
// CR LF only); the line breaks in cells stay.
TEST(KeepLineEndingsRows, ALoneCrBetweenRowsBecomesCrLfAsTheWindowWritesIt)
{
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, "a,\"x\ry\ny\"\rb,c\r");
    RunConvert(ParseCommandLine({"--convert", in, dir.File("out.csv"), "--keep-line-endings"}), exports::THtmlLook());
    const std::string out = ReadWholeFile(dir.File("out.csv"));
    EXPECT_EQ(Visible(out), Visible("a,\"x\ry\ny\"\r\nb,c\r\n"));
    EXPECT_EQ(Visible(out), Visible(WindowKept(in, dir.File("window.csv"))));
}

TEST(KeepLineEndingsRows, WithoutItEveryLineBreakBecomesCrLf)
{
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, "a,\"x\ny\ry\"\nb,c\n");
    for (const bool sorted : {false, true}) {
        std::vector<std::string> arguments{"--convert", in, dir.File("out.csv")};
        if (sorted)
            arguments.insert(arguments.end(), {"--sort", "1"});
        RunConvert(ParseCommandLine(arguments), exports::THtmlLook());
        EXPECT_EQ(Visible(ReadWholeFile(dir.File("out.csv"))), Visible("a,\"x\r\ny\r\ny\"\r\nb,c\r\n")) << sorted;
    }
}

} // namespace
} // namespace quillon::app
