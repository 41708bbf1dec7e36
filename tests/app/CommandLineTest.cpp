// The command line: which mode it asks for, with which files and delimiter, and which
// command lines are refused.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace quillon::app {
namespace {

using TMode = TCommandLine::TMode;
using Args = std::vector<std::string>;

struct ParseCase {
    const char* name;
    Args arguments;
    TMode mode;
    Args files;
    std::optional<char> delimiter;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, GivesModeFilesAndDelimiter)
{
    const ParseCase& c = GetParam();
    const TCommandLine command = ParseCommandLine(c.arguments);
    EXPECT_EQ(command.Mode, c.mode);
    EXPECT_EQ(command.Files, c.files);
    EXPECT_EQ(command.Delimiter, c.delimiter);
}

INSTANTIATE_TEST_SUITE_P(
    App, CommandLineParse,
    ::testing::Values(
        ParseCase{"Nothing", {}, TMode::Editor, {}, std::nullopt},
        ParseCase{"OneFileOpensIt", {"table.csv"}, TMode::Editor, {"table.csv"}, std::nullopt},
        ParseCase{"LongHelp", {"--help"}, TMode::Help, {}, std::nullopt},
        ParseCase{"ShortHelp", {"-h"}, TMode::Help, {}, std::nullopt},
        ParseCase{"Dump", {"--dump", "in.csv"}, TMode::Dump, {"in.csv"}, std::nullopt},
        ParseCase{"DumpWithDelimiter", {"--dump", "in.csv", "--delimiter", "semicolon"}, TMode::Dump, {"in.csv"}, ';'},
        ParseCase{"DelimiterBeforeMode", {"--delimiter", "tab", "--dump", "in.tsv"}, TMode::Dump, {"in.tsv"}, '\t'},
        ParseCase{"FileBeforeMode", {"in.csv", "--dump"}, TMode::Dump, {"in.csv"}, std::nullopt},
        ParseCase{"Convert", {"--convert", "in.csv", "out.csv"}, TMode::Convert, {"in.csv", "out.csv"}, std::nullopt},
        ParseCase{"ConvertWithDelimiter", {"--convert", "a", "b", "--delimiter", "pipe"}, TMode::Convert, {"a", "b"}, '|'},
        ParseCase{"FileNamedLikeADash", {"--dump", "-"}, TMode::Dump, {"-"}, std::nullopt},
        ParseCase{"NameComma", {"--dump", "f", "--delimiter", "comma"}, TMode::Dump, {"f"}, ','},
        ParseCase{"NameSemicolon", {"--dump", "f", "--delimiter", "semicolon"}, TMode::Dump, {"f"}, ';'},
        ParseCase{"NamePipe", {"--dump", "f", "--delimiter", "pipe"}, TMode::Dump, {"f"}, '|'},
        ParseCase{"NameAsterisk", {"--dump", "f", "--delimiter", "asterisk"}, TMode::Dump, {"f"}, '*'},
        ParseCase{"NameColon", {"--dump", "f", "--delimiter", "colon"}, TMode::Dump, {"f"}, ':'},
        ParseCase{"NameDollar", {"--dump", "f", "--delimiter", "dollar"}, TMode::Dump, {"f"}, '$'},
        ParseCase{"NameTab", {"--dump", "f", "--delimiter", "tab"}, TMode::Dump, {"f"}, '\t'},
        ParseCase{"SingleLetter", {"--dump", "f", "--delimiter", "x"}, TMode::Dump, {"f"}, 'x'},
        ParseCase{"SingleSemicolon", {"--dump", "f", "--delimiter", ";"}, TMode::Dump, {"f"}, ';'},
        ParseCase{"SingleTabCharacter", {"--dump", "f", "--delimiter", "\t"}, TMode::Dump, {"f"}, '\t'},
        // A lone dash is a character, not an option.
        ParseCase{"SingleDash", {"--convert", "a", "b", "--delimiter", "-"}, TMode::Convert, {"a", "b"}, '-'},
        ParseCase{"LastDelimiterWins", {"--dump", "f", "--delimiter", "comma", "--delimiter", "colon"}, TMode::Dump, {"f"}, ':'}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

struct RefuseCase {
    const char* name;
    Args arguments;
};

void PrintTo(const RefuseCase& c, std::ostream* os) { *os << c.name; }

class CommandLineRefused : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(CommandLineRefused, ThrowsACommandLineErrorWithOneLine)
{
    try {
        (void)ParseCommandLine(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const ECommandLineError& error) {
        const std::string message = error.what();
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    App, CommandLineRefused,
    ::testing::Values(RefuseCase{"UnknownLongOption", {"--frobnicate"}},
                      RefuseCase{"UnknownShortOption", {"-x", "f.csv"}},
                      RefuseCase{"UnknownOptionAfterMode", {"--dump", "f.csv", "--verbose"}},
                      RefuseCase{"UnknownOptionWithALineBreak", {"--a\nb"}},
                      RefuseCase{"DelimiterWithoutValue", {"--dump", "f.csv", "--delimiter"}},
                      RefuseCase{"UnknownDelimiterName", {"--dump", "f.csv", "--delimiter", "space"}},
                      RefuseCase{"EmptyDelimiter", {"--dump", "f.csv", "--delimiter", ""}},
                      RefuseCase{"TwoCharacterDelimiter", {"--dump", "f.csv", "--delimiter", ";;"}},
                      RefuseCase{"QuoteAsDelimiter", {"--dump", "f.csv", "--delimiter", "\""}},
                      RefuseCase{"LineFeedAsDelimiter", {"--dump", "f.csv", "--delimiter", "\n"}},
                      RefuseCase{"CarriageReturnAsDelimiter", {"--dump", "f.csv", "--delimiter", "\r"}},
                      RefuseCase{"DumpWithoutFile", {"--dump"}},
                      RefuseCase{"DumpWithTwoFiles", {"--dump", "a", "b"}},
                      RefuseCase{"ConvertWithOneFile", {"--convert", "a"}},
                      RefuseCase{"ConvertWithThreeFiles", {"--convert", "a", "b", "c"}},
                      RefuseCase{"DumpAndConvert", {"--dump", "a", "--convert", "b", "c"}},
                      RefuseCase{"DumpTwice", {"--dump", "a", "--dump"}},
                      RefuseCase{"EditorWithTwoFiles", {"a.csv", "b.csv"}},
                      RefuseCase{"DelimiterForTheEditor", {"a.csv", "--delimiter", "tab"}},
                      RefuseCase{"UnknownEncoding", {"--convert", "a", "b", "--encoding", "klingon"}},
                      RefuseCase{"MarkOnAnEightBitEncoding", {"--convert", "a", "b", "--encoding", "Windows-1252 BOM"}},
                      RefuseCase{"EncodingWithoutValue", {"--convert", "a", "b", "--in-encoding"}},
                      RefuseCase{"UnknownLineEnding", {"--convert", "a", "b", "--line-ending", "cr"}},
                      RefuseCase{"InDelimiterForDump", {"--dump", "a", "--in-delimiter", "comma"}},
                      RefuseCase{"EncodingForTheEditor", {"a.csv", "--encoding", "UTF-8"}}),
    [](const ::testing::TestParamInfo<RefuseCase>& info) { return std::string(info.param.name); });

TEST(CommandLineConvert, TakesEncodingsLineEndingAndHowToReadTheInput)
{
    const TCommandLine command = ParseCommandLine({"--convert", "in.csv", "out.csv", "--encoding", "utf-16le bom",
                                                   "--line-ending", "lf", "--in-delimiter", "comma", "--in-encoding",
                                                   "cp1252"});
    ASSERT_TRUE(command.Encoding && command.InEncoding);
    EXPECT_EQ(command.Encoding->Label(), "UTF-16 LE BOM");
    EXPECT_EQ(command.InEncoding->Label(), "Windows-1252");
    EXPECT_EQ(command.InDelimiter, ',');
    EXPECT_EQ(command.LineEnding, text::TLineEnding::Lf);

    const TCommandLine plain = ParseCommandLine({"--convert", "in.csv", "out.csv"});
    EXPECT_FALSE(plain.Encoding || plain.InEncoding || plain.InDelimiter);
    EXPECT_EQ(plain.LineEnding, text::TLineEnding::CrLf);
}

TEST(CommandLineFormat, ChosenByToOrElseByTheOutputsExtension)
{
    using F = TCommandLine::TFormat;
    const auto format = [](std::vector<std::string> arguments) { return ParseCommandLine(arguments).Format; };
    EXPECT_EQ(format({"--convert", "in.csv", "out.XLS"}), F::Xls);
    EXPECT_EQ(format({"--convert", "in.csv", "out.htm"}), F::Html);
    EXPECT_EQ(format({"--convert", "in.csv", "out.ods"}), F::Ods);
    EXPECT_EQ(format({"--convert", "in.csv", "a.b/out"}), F::Csv);
    EXPECT_EQ(format({"--convert", "in.csv", "out.txt"}), F::Csv);
    EXPECT_EQ(format({"--convert", "in.csv", "out.xls", "--to", "xml"}), F::Xml);
    EXPECT_EQ(format({"--convert", "in.csv", "out.xml", "--to", "csv"}), F::Csv);
    EXPECT_EQ(format({"--dump", "in.csv"}), std::nullopt);
    EXPECT_THROW((void)ParseCommandLine({"--convert", "a", "b", "--to", "pdf"}), ECommandLineError);
    EXPECT_THROW((void)ParseCommandLine({"--dump", "a", "--to", "xml"}), ECommandLineError);
    EXPECT_THROW((void)ParseCommandLine({"--convert", "a", "b", "--to"}), ECommandLineError);
}

TEST(CommandLineMessages, NameTheOffendingArgument)
{
    const auto message = [](const Args& arguments) {
        try {
            (void)ParseCommandLine(arguments);
        } catch (const ECommandLineError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_NE(message({"--frobnicate"}).find("--frobnicate"), std::string::npos);
    EXPECT_NE(message({"--dump", "f", "--delimiter", "space"}).find("space"), std::string::npos);
}

} // namespace
} // namespace quillon::app
