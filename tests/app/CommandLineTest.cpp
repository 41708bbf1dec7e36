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

// An accepted command line and what parsing must make of it. The cases below fill it by position,
// so a field moved or inserted here shifts the values in all of them.
struct ParseCase {
    // Becomes part of the test's name, so GoogleTest needs it to be unique within the suite and
    // made of letters, digits and underscores.
    const char* name;
    Args arguments;
    TMode mode;
    // The plain arguments in the order given; for --convert the input comes first, then the
    // output. Options and the words that are their values do not belong here.
    Args files;
    // The character itself, not its name: "semicolon" on the command line is ';' here.
    // std::nullopt stands for a line without --delimiter.
    std::optional<char> delimiter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

// A refusal needs no check of its own here: an ECommandLineError that escapes the body fails the
// test.
TEST_P(CommandLineParse, GivesModeFilesAndDelimiter)
{
    const ParseCase& c = GetParam();
    // The arguments start after the program's name, which a caller with argv has to leave out.
    const TCommandLine command = ParseCommandLine(c.arguments);
    // Expectations rather than assertions, so that one run shows whether the mode, the files or
    // the delimiter went wrong, or several at once.
    EXPECT_EQ(command.Mode, c.mode);
    EXPECT_EQ(command.Files, c.files);
    EXPECT_EQ(command.Delimiter, c.delimiter);
}

// Options may stand before or after the mode and the files. In DelimiterBeforeMode "tab" is taken
// as the value of --delimiter, which leaves in.tsv as the one file. A value is a name or a single
// character, so "x" and "-" both pass, and a repeated --delimiter replaces the earlier one: comma,
// then colon, gives ':'.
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

// A command line that must be refused. It carries no expected text, since the test checks just the
// form of the message.
struct RefuseCase {
    const char* name;
    Args arguments;
};

void PrintTo(const RefuseCase& c, std::ostream* os) { *os << c.name; }

// A fixture apart from CommandLineParse, because a fixture class is bound to one parameter type.
class CommandLineRefused : public ::testing::TestWithParam<RefuseCase> {};

// Passes when an ECommandLineError arrives with a message that is neither empty nor broken over
// lines. An exception of another type is not caught here and fails the test as well.
TEST_P(CommandLineRefused, ThrowsACommandLineErrorWithOneLine)
{
    try {
        (void)ParseCommandLine(GetParam().arguments);
        // Reached when parsing returned normally, which is the failure this test looks for.
        FAIL() << "accepted";
    } catch (const ECommandLineError& error) {
        const std::string message = error.what();
        EXPECT_FALSE(message.empty());
        // The case "--a\nb" is the hard one: a message that repeats the argument must not carry
        // its line feed along.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// Some cases are wrong in themselves, such as an unknown name or an option without its value.
// Others join valid words that do not fit together: "tab" is a good delimiter, but the editor
// takes none, and --dump takes one file where --convert takes two. A repeated mode is refused even
// when it is the same one, unlike a repeated --delimiter.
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
                      RefuseCase{"EncodingForTheEditor", {"a.csv", "--encoding", "UTF-8"}},
                      RefuseCase{"UnknownFormat", {"--convert", "a", "b", "--to", "pdf"}},
                      RefuseCase{"FormatWithoutValue", {"--convert", "a", "b", "--to"}},
                      RefuseCase{"FormatForDump", {"--dump", "a", "--to", "xml"}},
                      // Never a CSV file under a name that says something else.
                      RefuseCase{"UnknownOutputExtension", {"--convert", "in.csv", "out.pdf"}},
                      RefuseCase{"EmptyOutputExtension", {"--convert", "in.csv", "out."}}),
    [](const ::testing::TestParamInfo<RefuseCase>& info) { return std::string(info.param.name); });

// The first command sets the conversion options together, the second none of them, so that both
// the parsed values and the defaults are pinned down.
TEST(CommandLineConvert, TakesEncodingsLineEndingAndHowToReadTheInput)
{
    const TCommandLine command = ParseCommandLine({"--convert", "in.csv", "out.csv", "--encoding", "utf-16le bom",
                                                   "--line-ending", "lf", "--in-delimiter", "comma", "--in-encoding",
                                                   "cp1252"});
    // An assertion, because the lines below dereference both optionals and must not run when
    // either is empty.
    ASSERT_TRUE(command.Encoding && command.InEncoding);
    // The label is the canonical spelling, not the user's: "utf-16le bom" differs from it in case
    // and in a space and is still recognised.
    EXPECT_EQ(command.Encoding->Label(), "UTF-16 LE BOM");
    // An alias resolves to the encoding's own label, so cp1252 reads back as Windows-1252.
    EXPECT_EQ(command.InEncoding->Label(), "Windows-1252");
    EXPECT_EQ(command.InDelimiter, ',');
    EXPECT_EQ(command.LineEnding, text::TLineEnding::Lf);

    const TCommandLine plain = ParseCommandLine({"--convert", "in.csv", "out.csv"});
    // These stay empty when not given, so later code can tell "not asked for" from a chosen value.
    // One of them being set is enough to fail the line.
    EXPECT_FALSE(plain.Encoding || plain.InEncoding || plain.InDelimiter);
    // The line ending has a default instead of an empty state: CR LF.
    EXPECT_EQ(plain.LineEnding, text::TLineEnding::CrLf);
}

// A --convert command line and the output format it must select.
struct FormatCase {
    const char* name;
    Args arguments;
    TCommandLine::TFormat format;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class CommandLineFormat : public ::testing::TestWithParam<FormatCase> {};

// With --to the extension has no say: out.xls with --to xml gives Xml. Without it the extension
// decides.
TEST_P(CommandLineFormat, ChosenByToOrElseByTheOutputsExtension)
{
    // Format can be empty, and an empty one equals none of the expected formats, so a conversion
    // left without a format fails here.
    EXPECT_EQ(ParseCommandLine(GetParam().arguments).Format, GetParam().format);
}

using F = TCommandLine::TFormat;

// Extensions match in either case, and txt, tab and tsv all mean Csv. The extension is looked for
// in the last part of the path: in a.b/out the dot belongs to the folder, and in a/.table it
// begins the name, so neither counts as one.
INSTANTIATE_TEST_SUITE_P(
    App, CommandLineFormat,
    ::testing::Values(FormatCase{"XlsInCapitals", {"--convert", "in.csv", "out.XLS"}, F::Xls},
                      FormatCase{"Htm", {"--convert", "in.csv", "out.htm"}, F::Html},
                      FormatCase{"Ods", {"--convert", "in.csv", "out.ods"}, F::Ods},
                      FormatCase{"Xlsx", {"--convert", "in.csv", "out.xlsx"}, F::Xlsx},
                      FormatCase{"XlsxInCapitals", {"--convert", "in.csv", "OUT.XLSX"}, F::Xlsx},
                      FormatCase{"Txt", {"--convert", "in.csv", "out.txt"}, F::Csv},
                      FormatCase{"Tab", {"--convert", "in.csv", "out.tab"}, F::Csv},
                      FormatCase{"Tsv", {"--convert", "in.csv", "out.tsv"}, F::Csv},
                      // A name without an extension is a CSV file, a dot in a folder's name
                      // or a leading dot notwithstanding.
                      FormatCase{"NoExtension", {"--convert", "in.csv", "out"}, F::Csv},
                      FormatCase{"DotInTheFolderOnly", {"--convert", "in.csv", "a.b/out"}, F::Csv},
                      FormatCase{"LeadingDotOnly", {"--convert", "in.csv", "a/.table"}, F::Csv},
                      FormatCase{"ToBeforeTheExtension", {"--convert", "in.csv", "out.xls", "--to", "xml"}, F::Xml},
                      FormatCase{"ToCsvOverXml", {"--convert", "in.csv", "out.xml", "--to", "csv"}, F::Csv},
                      FormatCase{"ToXlsx", {"--convert", "in.csv", "out.bin", "--to", "xlsx"}, F::Xlsx},
                      // --to decides where the extension names no format.
                      FormatCase{"ToCsvOverAnUnknownExtension", {"--convert", "in.csv", "out.pdf", "--to", "csv"}, F::Csv}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// A plain test that shares the fixture's name but not its parameters. The parameterised tests run
// under App/CommandLineFormat, so the two suites stay apart.
TEST(CommandLineFormat, NoneWithoutConvert)
{
    EXPECT_EQ(ParseCommandLine({"--dump", "in.csv"}).Format, std::nullopt);
}

// Looks for the offending word rather than the whole sentence, so the wording can change without
// breaking the test.
TEST(CommandLineMessages, NameTheOffendingArgument)
{
    // Gives the refusal's text, or an empty string when the command line was accepted. Nothing is
    // found in an empty string, so a wrongly accepted line fails the checks below too.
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
    // The quotation marks are part of what is looked for: the file name has to stand quoted in the
    // message.
    EXPECT_NE(message({"--convert", "in.csv", "report.json"}).find("\"report.json\""), std::string::npos);
}

} // namespace
} // namespace quillon::app
