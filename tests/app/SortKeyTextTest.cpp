// --sort KEY read from the command line: a column number or a header text, its kind and
// direction; and the command lines of --sort, --header, --keep-line-endings and --find that
// are refused, each with its message.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/SortKeyText.h"

namespace quillon::app {
namespace {

using grid::TSortKind;

// A key is read as either a column or a header text. With a leading number, column holds it as
// typed, counted from 1, and header is empty. Otherwise column is nullopt and header is what
// remains once the known suffixes are off the end.
struct KeyCase {
    const char* name;
    std::string text;
    std::optional<int> column;
    std::string header;
    TSortKind kind;
    bool ascending;
};

// GoogleTest finds this through argument-dependent lookup and prints a failing case by its name.
// Without it the case would be shown as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class SortKeyParse : public ::testing::TestWithParam<KeyCase> {};

// Each field is compared on its own with EXPECT, so one wrong part of a key does not hide the
// others.
TEST_P(SortKeyParse, GivesColumnKindAndDirection)
{
    const KeyCase& c = GetParam();
    const TSortKeyText key = ParseSortKey(c.text);
    // Given stays the whole text, suffixes included: for "3:number:desc" it is that string, while
    // Column is 3, Kind is Number and Ascending is false.
    EXPECT_EQ(key.Given, c.text);
    EXPECT_EQ(key.Column, c.column);
    EXPECT_EQ(key.Name, c.header);
    EXPECT_EQ(key.Kind, c.kind);
    EXPECT_EQ(key.Ascending, c.ascending);
}

// Suffixes come off from the end and only while they are known words after a colon.
// "time:local:natural" loses ":natural" and stops at ":local", so the header is "time:local";
// "number:desc" loses ":desc", and "number" has no colon before it, so it is the header. Digits
// are read as decimal, so "012" is column 12. A kind not given is Text, a direction not given is
// ascending.
INSTANTIATE_TEST_SUITE_P(
    App, SortKeyParse,
    ::testing::Values(KeyCase{"ColumnAlone", "3", 3, "", TSortKind::Text, true},
                      KeyCase{"ColumnWithLeadingZero", "012", 12, "", TSortKind::Text, true},
                      KeyCase{"NumberDescending", "3:number:desc", 3, "", TSortKind::Number, false},
                      KeyCase{"NaturalAscending", "1:natural:asc", 1, "", TSortKind::Natural, true},
                      KeyCase{"TextSaidSo", "2:text", 2, "", TSortKind::Text, true},
                      KeyCase{"DirectionAlone", "2:desc", 2, "", TSortKind::Text, false},
                      KeyCase{"HeaderText", "Last name", std::nullopt, "Last name", TSortKind::Text, true},
                      KeyCase{"HeaderTextWithSuffixes", "Price:number:desc", std::nullopt, "Price", TSortKind::Number, false},
                      KeyCase{"HeaderTextWithAColon", "time:local", std::nullopt, "time:local", TSortKind::Text, true},
                      KeyCase{"HeaderTextWithAColonAndASuffix", "time:local:natural", std::nullopt, "time:local",
                              TSortKind::Natural, true},
                      // A header text that is a suffix's word stays a header text.
                      KeyCase{"HeaderTextThatIsASuffixWord", "number:desc", std::nullopt, "number", TSortKind::Text, false},
                      KeyCase{"HeaderTextEndingInAColon", "a:", std::nullopt, "a:", TSortKind::Text, true}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The message is compared whole, so a change of wording in the parser has to be made here as well.
struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class SortAndFindRefused : public ::testing::TestWithParam<RefusedCase> {};

// A try block stands here in place of EXPECT_THROW because the message is checked, not just the
// type. An exception of another type is not caught here, and GoogleTest then reports the test as
// failed.
TEST_P(SortAndFindRefused, SaysWhy)
{
    try {
        (void)ParseCommandLine(GetParam().arguments);
        // Reached when the parser returns normally; without this line an accepted command line
        // would pass the test unnoticed.
        FAIL() << "accepted";
    } catch (const ECommandLineError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

// Appended straight after a closing quote mark, hence the leading space. It has to be a
// std::string, since two string literals cannot be joined with +.
const std::string Hint = " (use :text, :number or :natural, then :asc or :desc)";

// After a number an unknown suffix is an error, as in "3:numeric", though the same form after a
// text, "time:local", is part of the header. EmptyKey and OnlySuffixes pass --header so that the
// refusal is about the missing column and not about the missing option. A line break in a key is
// shown as \x0a, which keeps the message on one line. The names a and b stand for no real files:
// parsing alone must refuse.
INSTANTIATE_TEST_SUITE_P(
    App, SortAndFindRefused,
    ::testing::Values(
        RefusedCase{"AFourthKey", {"--convert", "a", "b", "--sort", "1", "--sort", "2", "--sort", "3", "--sort", "4"},
                    "--sort takes at most 3 keys"},
        RefusedCase{"UnknownSuffix", {"--convert", "a", "b", "--sort", "3:numeric"},
                    "unknown suffix \":numeric\" in --sort \"3:numeric\"" + Hint},
        RefusedCase{"SuffixWithALineBreak", {"--convert", "a", "b", "--sort", "3:\n"},
                    "unknown suffix \":\\x0a\" in --sort \"3:\\x0a\"" + Hint},
        RefusedCase{"EmptySuffix", {"--convert", "a", "b", "--sort", "3:"}, "unknown suffix \":\" in --sort \"3:\"" + Hint},
        RefusedCase{"TwoKinds", {"--convert", "a", "b", "--sort", "3:number:text"},
                    "--sort \"3:number:text\" gives its suffixes more than once or out of order" + Hint},
        RefusedCase{"TwoDirections", {"--convert", "a", "b", "--sort", "3:asc:desc"},
                    "--sort \"3:asc:desc\" gives its suffixes more than once or out of order" + Hint},
        RefusedCase{"DirectionBeforeKind", {"--convert", "a", "b", "--sort", "3:desc:number"},
                    "--sort \"3:desc:number\" gives its suffixes more than once or out of order" + Hint},
        RefusedCase{"ColumnZero", {"--convert", "a", "b", "--sort", "0"}, "--sort \"0\" names no column (columns count from 1)"},
        RefusedCase{"EmptyKey", {"--convert", "a", "b", "--header", "--sort", ""}, "--sort \"\" names no column (columns count from 1)"},
        RefusedCase{"OnlySuffixes", {"--convert", "a", "b", "--header", "--sort", ":desc"},
                    "--sort \":desc\" names no column (columns count from 1)"},
        RefusedCase{"HeaderTextWithoutHeader", {"--convert", "a", "b", "--sort", "Last name"},
                    "--sort \"Last name\" names a header text, which needs --header (or give a column number counted from 1)"},
        RefusedCase{"SortWithoutValue", {"--convert", "a", "b", "--sort"}, "--sort needs a value"},
        RefusedCase{"SortForDump", {"--dump", "a", "--sort", "1"}, "--sort goes with --convert"},
        RefusedCase{"HeaderWithoutSort", {"--convert", "a", "b", "--header"}, "--header goes with --sort"},
        RefusedCase{"KeepLineEndingsForFind", {"--find", "x", "a", "--keep-line-endings"}, "--keep-line-endings goes with --convert"},
        RefusedCase{"KeepLineEndingsAndLineEnding", {"--convert", "a", "b", "--keep-line-endings", "--line-ending", "lf"},
                    "--keep-line-endings and --line-ending do not go together"},
        RefusedCase{"FindWithoutText", {"--find"}, "--find needs a value"},
        RefusedCase{"FindWithoutFile", {"--find", "x"}, "--find needs TEXT and one FILE"},
        RefusedCase{"FindWithTwoFiles", {"--find", "x", "a", "b"}, "--find needs TEXT and one FILE"},
        RefusedCase{"FindAndConvert", {"--find", "x", "a", "--convert", "b", "c"},
                    "only one of --dump, --convert and --find may be given"},
        RefusedCase{"RegexForConvert", {"--convert", "a", "b", "--regex"}, "--regex goes with --find"},
        RefusedCase{"MatchCaseForTheEditor", {"a", "--match-case"}, "--match-case goes with --find"},
        RefusedCase{"WholeCellForDump", {"--dump", "a", "--whole-cell"}, "--whole-cell goes with --find"},
        RefusedCase{"SortForFind", {"--find", "x", "a", "--sort", "1"}, "--sort goes with --convert"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The first --regex is taken as the value of --find and the second as the option, so both must be
// given for FindText and Regex to be set together.
TEST(FindCommandLine, TakesTextFileAndHowCellsAreCompared)
{
    // The text is the value after --find, whatever it looks like.
    const TCommandLine command =
        ParseCommandLine({"--find", "--regex", "in.csv", "--whole-cell", "--match-case", "--regex", "--delimiter", "tab"});
    EXPECT_EQ(command.Mode, TCommandLine::TMode::Find);
    EXPECT_EQ(command.FindText, "--regex");
    EXPECT_EQ(command.Files, std::vector<std::string>{"in.csv"});
    EXPECT_TRUE(command.WholeCell);
    EXPECT_TRUE(command.MatchCase);
    EXPECT_TRUE(command.Regex);
    // The word tab on the command line stands for the single tab character.
    EXPECT_EQ(command.Delimiter, '\t');
    const TCommandLine plain = ParseCommandLine({"--find", "x", "in.csv"});
    EXPECT_FALSE(plain.WholeCell || plain.MatchCase || plain.Regex);
    // No value means that no delimiter was asked for, which differs from asking for a comma.
    EXPECT_EQ(plain.Delimiter, std::nullopt);
}

// The first --sort comes before --convert and the second after --header, so whether options go
// together can be decided only once the whole line is read.
TEST(SortCommandLine, KeepsTheKeysInTheirOrder)
{
    const TCommandLine command =
        ParseCommandLine({"--sort", "2:number:desc", "--convert", "a", "b", "--header", "--sort", "Name", "--keep-line-endings"});
    // ASSERT ends the test on a wrong count; the lines below would otherwise index past the end of
    // the vector.
    ASSERT_EQ(command.SortKeys.size(), 2u);
    EXPECT_EQ(command.SortKeys[0], ParseSortKey("2:number:desc"));
    EXPECT_EQ(command.SortKeys[1], ParseSortKey("Name"));
    EXPECT_TRUE(command.Header);
    EXPECT_TRUE(command.KeepLineEndings);
}

} // namespace
} // namespace quillon::app
