// The real quillon binary run from the command line: --convert, --dump, --help and refused
// command lines, checked by exit status and the exact bytes of files and output streams.
// Every run has QT_QPA_PLATFORM and DISPLAY removed, which proves the batch modes need no
// display at all.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/e2e/QuillonProcess.h"
#include "tests/support/FifoFeeder.h"
#include "tests/support/PythonCodec.h"
#include "tests/support/TestFiles.h"

namespace quillon::e2e {
namespace {

using namespace std::string_literals;
using quillon::testing::EnvironmentGuard;
using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::Visible;
using quillon::testing::WriteWholeFile;
using quillon::testing_support::EncodedByPython;

const std::string Bom = "\xEF\xBB\xBF";

struct RunResult {
    int status = -1; // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Where a run's standard output goes, and the file size limit it runs under.
struct RunSetup {
    std::string stdoutPath{}; // empty: a file in the test's folder, read back into RunResult::out
    int stdoutFd = -1;      // instead, this descriptor (the write end of a pipe)
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

// Runs the binary with `arguments`, stdin from /dev/null, without any display variables, and
// waits for it.
RunResult RunQuillon(const std::vector<std::string>& arguments, const TempFolder& dir, const RunSetup& setup = {})
{
    const std::string outName = setup.stdoutPath.empty() ? dir.File(".stdout") : setup.stdoutPath;
    const std::string errName = dir.File(".stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (setup.stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, setup.stdoutFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child takes the limit with it; this process has it only while starting the child.
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    limit.rlim_cur = setup.fileSizeLimit;
    if (setup.fileSizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::runtime_error("cannot lower the file size limit");
    pid_t pid = 0;
    try {
        pid = StartQuillon(arguments, actions);
    } catch (...) {
        ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        posix_spawn_file_actions_destroy(&actions);
        throw;
    }
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    posix_spawn_file_actions_destroy(&actions);
    int wait = 0;
    while (::waitpid(pid, &wait, 0) < 0 && errno == EINTR) {
    }

    RunResult result;
    result.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    if (setup.stdoutPath.empty() && setup.stdoutFd < 0) {
        result.out = ReadWholeFile(outName);
        std::filesystem::remove(outName);
    }
    result.err = ReadWholeFile(errName);
    std::filesystem::remove(errName);
    return result;
}

// The failure a run must end with: status 2 and exactly this one line on standard error.
void ExpectFailure(const RunResult& run, const std::string& line)
{
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Visible(run.err), Visible("quillon: " + line + "\n"));
}

// --- --convert -----------------------------------------------------------------------------

struct ConvertCase {
    const char* name;
    std::string input;
    std::vector<std::string> options; // after IN and OUT
    std::string expected;
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class Convert : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(Convert, WritesTheTableWithTheChosenDelimiter)
{
    const ConvertCase& c = GetParam();
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), c.input);
    std::vector<std::string> arguments{"--convert", dir.File("in.csv"), dir.File("out.csv")};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    const RunResult run = RunQuillon(arguments, dir);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(std::filesystem::exists(dir.File("out.csv")));
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("out.csv"))), Visible(c.expected));
}

// The second row holds every other candidate delimiter in one cell, so each output shows
// that only the chosen delimiter forces quotes.
const std::string Mixed = "h1,h2,h3\r\n\"a,b\",c d,p|q*r:s$t;u\tv\r\n";

INSTANTIATE_TEST_SUITE_P(
    E2e, Convert,
    ::testing::Values(
        ConvertCase{"QuotedLineBreaksKept", "\"x\r\ny\",b\r\nc,\"1\r\n\r\n2\"\r\n", {}, "\"x\r\ny\",b\r\nc,\"1\r\n\r\n2\"\r\n"},
        ConvertCase{"QuotedLoneLineFeedsBecomeCrLf", "\"x\ny\",b\n", {}, "\"x\r\ny\",b\r\n"},
        ConvertCase{"ByteOrderMarkKept", Bom + "\"a,b\",c\r\nd,e\r\n", {}, Bom + "\"a,b\",c\r\nd,e\r\n"},
        ConvertCase{"ByteOrderMarkKeptWithNewDelimiter", Bom + "\"a,b\",c\r\n", {"--delimiter", "semicolon"}, Bom + "a,b;c\r\n"},
        ConvertCase{"NoByteOrderMarkAdded", "a,b\r\n", {}, "a,b\r\n"},
        ConvertCase{"EmptyFileStaysEmpty", "", {}, ""},
        ConvertCase{"RaggedRowsEvened", "a,b,c\r\nd\r\n", {}, "a,b,c\r\nd,,\r\n"},
        ConvertCase{"ToComma", Mixed, {"--delimiter", "comma"}, "h1,h2,h3\r\n\"a,b\",c d,p|q*r:s$t;u\tv\r\n"},
        ConvertCase{"ToSemicolon", Mixed, {"--delimiter", "semicolon"}, "h1;h2;h3\r\na,b;c d;\"p|q*r:s$t;u\tv\"\r\n"},
        ConvertCase{"ToPipe", Mixed, {"--delimiter", "pipe"}, "h1|h2|h3\r\na,b|c d|\"p|q*r:s$t;u\tv\"\r\n"},
        ConvertCase{"ToAsterisk", Mixed, {"--delimiter", "asterisk"}, "h1*h2*h3\r\na,b*c d*\"p|q*r:s$t;u\tv\"\r\n"},
        ConvertCase{"ToColon", Mixed, {"--delimiter", "colon"}, "h1:h2:h3\r\na,b:c d:\"p|q*r:s$t;u\tv\"\r\n"},
        ConvertCase{"ToDollar", Mixed, {"--delimiter", "dollar"}, "h1$h2$h3\r\na,b$c d$\"p|q*r:s$t;u\tv\"\r\n"},
        ConvertCase{"ToTab", Mixed, {"--delimiter", "tab"}, "h1\th2\th3\r\na,b\tc d\t\"p|q*r:s$t;u\tv\"\r\n"},
        ConvertCase{"ToOneCharacter", "a,b\r\n", {"--delimiter", "~"}, "a~b\r\n"},
        // Without --delimiter the file is written with the delimiter it was read with.
        ConvertCase{"DefaultIsTheGuessedSemicolon", "a;b;c\r\nd,e;f;g\r\n", {}, "a;b;c\r\nd,e;f;g\r\n"},
        ConvertCase{"DefaultIsTheGuessedTab", "a\tb\r\n\"c\td\"\te\r\n", {}, "a\tb\r\n\"c\td\"\te\r\n"},
        ConvertCase{"DefaultIsTheGuessedPipe", "x|y|z\r\n1|2,5|3\r\n", {}, "x|y|z\r\n1|2,5|3\r\n"}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

TEST(ConvertOutput, ReplacesAnExistingFile)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "a,b\r\n");
    WriteWholeFile(dir.File("out.csv"), "an older and longer file\r\nwith two lines\r\n");
    const RunResult run = RunQuillon({"--convert", dir.File("in.csv"), dir.File("out.csv"), "--delimiter", "tab"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(dir.File("out.csv")), "a\tb\r\n");
}

// A named pipe can be read only once: it is read once, well past the first MiB that the
// recognising looks at, into a copy in the temporary folder that the passes read and that is
// gone afterwards; rows wider than the first take the two passes a file takes.
TEST(ConvertInput, ANamedPipeIsReadOnce)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.Path() / "tmp");
    const EnvironmentGuard tmpDir("TMPDIR", dir.File("tmp"));
    std::string table = "name;city\r\n";
    for (int row = 1; row <= 60000; ++row)
        table.append("row ").append(std::to_string(row)).append(";M\xC3\xBCnchen\r\n");
    table.append("last;row;wider\r\n");
    ASSERT_GT(table.size(), 1024u * 1024u);
    const quillon::testing::TFifoFeeder pipe(dir.File("in.csv"), table);
    const RunResult run = RunQuillon({"--convert", dir.File("in.csv"), dir.File("out.csv")}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(pipe.Fed());
    std::string expected = table;
    for (std::size_t at = expected.find("\r\n"); at != std::string::npos; at = expected.find("\r\n", at + 3))
        expected.insert(at, ";");
    expected.erase(expected.size() - 3, 1); // the widest row itself needs no padding
    EXPECT_TRUE(ReadWholeFile(dir.File("out.csv")) == expected) << "the table written differs from the pipe's";
    EXPECT_TRUE(dir.Names("tmp").empty());
}

// The copy of a pipe needs room in the temporary folder: a folder that cannot take it is named,
// and OUT stays as it was.
TEST(ConvertInput, ATemporaryFolderThatCannotTakeAPipesCopyIsNamed)
{
    TempFolder dir;
    const std::string missing = dir.File("missing");
    const EnvironmentGuard tmpDir("TMPDIR", missing);
    WriteWholeFile(dir.File("out.csv"), "kept\r\n");
    const quillon::testing::TFifoFeeder pipe(dir.File("in.csv"), "a,b\r\n");
    const RunResult run = RunQuillon({"--convert", dir.File("in.csv"), dir.File("out.csv")}, dir);
    ExpectFailure(run, "Unable to write the conversion's temporary file in \"" + missing + "\"");
    EXPECT_EQ(ReadWholeFile(dir.File("out.csv")), "kept\r\n");
}

// Every export from the command line, read back by an independent reader where there is one.
TEST(ConvertOutput, ExportsByTheOutputsExtensionWithoutADisplay)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "Name,Qty\r\nM\xC3\xBCller,007\r\n");
    for (const char* out : {"out.xls", "out.ods", "out.xlsx", "out.xml", "out.html"}) {
        const RunResult run = RunQuillon({"--convert", dir.File("in.csv"), dir.File(out)}, dir);
        EXPECT_EQ(run.status, 0) << out << ": " << run.err;
    }
    const std::string script = std::string(
        "import sys, xlrd, json\n"
        "from openpyxl import load_workbook\n"
        "from odf.opendocument import load\n"
        "from odf.table import TableRow, TableCell\n"
        "from odf import teletype\n"
        "book = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
        "xls = [[book.cell_value(r, c) for c in range(book.ncols)] for r in range(book.nrows)]\n"
        "doc = load(sys.argv[2])\n"
        "ods = [[teletype.extractText(c) for c in r.getElementsByType(TableCell)] for r in doc.spreadsheet.getElementsByType(TableRow)]\n"
        "sheet = load_workbook(sys.argv[3], read_only=True).worksheets[0]\n"
        "xlsx = [[c.value for c in r] for r in sheet.iter_rows()]\n"
        "print(json.dumps([xls, ods, xlsx]))\n");
    WriteWholeFile(dir.File("read.py"), script);
    const std::string command = std::string("/usr/bin/python3 ") + dir.File("read.py") + " " + dir.File("out.xls") + " "
        + dir.File("out.ods") + " " + dir.File("out.xlsx") + " > " + dir.File("read.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadWholeFile(dir.File("read.txt"));
    EXPECT_EQ(ReadWholeFile(dir.File("read.txt")),
              "[[[\"Name\", \"Qty\"], [\"M\\u00fcller\", \"007\"]], [[\"Name\", \"Qty\"], [\"M\\u00fcller\", \"007\"]], "
              "[[\"Name\", \"Qty\"], [\"M\\u00fcller\", \"007\"]]]\n");
    EXPECT_EQ(std::system(std::string("xmllint --noout ").append(dir.File("out.xml")).c_str()), 0);
    EXPECT_NE(ReadWholeFile(dir.File("out.html")).find("<title>Quillon v1.0 export: in.csv</title>"), std::string::npos);
}

// --- encodings -----------------------------------------------------------------------------

TEST(ConvertEncoding, ReadsAsTheEditorDoesAndWritesInTheEncodingAndLineEndingAsked)
{
    TempFolder dir;
    const std::string utf8 = "Stadt;Land\r\nMünchen;Deutschland\r\nМосква;Россия\r\n";
    WriteWholeFile(dir.File("in.csv"), "\xFF\xFE" + EncodedByPython(utf8, "utf-16-le"));

    // By default the output is in the input's encoding, with its mark.
    ASSERT_EQ(RunQuillon({"--convert", dir.File("in.csv"), dir.File("same.csv")}, dir).status, 0);
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("same.csv"))), Visible(ReadWholeFile(dir.File("in.csv"))));

    ASSERT_EQ(RunQuillon({"--convert", dir.File("in.csv"), dir.File("out.csv"), "--encoding", "UTF-8", "--line-ending",
                          "lf", "--delimiter", "comma"},
                         dir)
                  .status,
              0);
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("out.csv"))),
              Visible("Stadt,Land\nMünchen,Deutschland\nМосква,Россия\n"));

}

TEST(ConvertEncoding, InDelimiterAndInEncodingOverrideWhatIsRecognised)
{
    TempFolder dir;
    // More colons than commas in its first line: guessed as colon-separated.
    WriteWholeFile(dir.File("times.csv"), "start 10:00:00,end 12:30:00\r\na,b\r\n");
    ASSERT_EQ(RunQuillon({"--convert", dir.File("times.csv"), dir.File("guessed.csv"), "--delimiter", "tab"}, dir).status, 0);
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("guessed.csv"))), Visible("start 10\t00\t00,end 12\t30\t00\r\na,b\t\t\t\t\r\n"));
    ASSERT_EQ(RunQuillon({"--convert", dir.File("times.csv"), dir.File("told.csv"), "--delimiter", "tab",
                          "--in-delimiter", "comma"},
                         dir)
                  .status,
              0);
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("told.csv"))), Visible("start 10:00:00\tend 12:30:00\r\na\tb\r\n"));

    // Read in the encoding given, written back in it.
    WriteWholeFile(dir.File("euro.csv"), EncodedByPython("Preis,Ware\r\n10 €,Œuvre\r\n", "iso8859-15"));
    ASSERT_EQ(RunQuillon({"--convert", dir.File("euro.csv"), dir.File("utf8.csv"), "--in-encoding", "ISO-8859-15",
                          "--encoding", "UTF-8"},
                         dir)
                  .status,
              0);
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("utf8.csv"))), Visible("Preis,Ware\r\n10 €,Œuvre\r\n"));
}

TEST(ConvertEncoding, AnEncodingThatCannotCarryACellFailsAndNamesIt)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "a,b\r\nc,Жук\r\n");
    WriteWholeFile(dir.File("old.csv"), "kept\r\n");
    const RunResult run = RunQuillon({"--convert", dir.File("in.csv"), dir.File("old.csv"), "--encoding", "Windows-1252"}, dir);
    ExpectFailure(run, "The cell in row 2, column 2 holds characters that cannot be written in Windows-1252.");
    EXPECT_EQ(ReadWholeFile(dir.File("old.csv")), "kept\r\n");
}

// --- refused runs --------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    std::vector<std::string> arguments; // "@" stands for the test's folder
    std::string fragment;               // expected somewhere in the one line on stderr
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failures, ExitWithStatusTwoAndOneLineOnStandardError)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "a,b\r\n");
    WriteWholeFile(dir.File("old.csv"), "kept\r\n");
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments)
        arguments.push_back(argument.starts_with("@/") ? dir.File(argument.substr(2)) : argument);

    const RunResult run = RunQuillon(arguments, dir);

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << Visible(run.err);
    EXPECT_NE(run.err.find(GetParam().fragment), std::string::npos) << run.err;
    EXPECT_EQ(ReadWholeFile(dir.File("old.csv")), "kept\r\n");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"in.csv", "old.csv"})) << "a file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    E2e, Failures,
    ::testing::Values(
        FailureCase{"ConvertMissingInput", {"--convert", "@/missing.csv", "@/out.csv"}, "Unable to open file"},
        FailureCase{"ConvertFolderAsInput", {"--convert", "@/", "@/out.csv"}, "Unable to open file"},
        FailureCase{"ConvertMissingInputOverOldFile", {"--convert", "@/missing.csv", "@/old.csv"}, "Unable to open file"},
        FailureCase{"ConvertIntoMissingFolder", {"--convert", "@/in.csv", "@/nowhere/out.csv"}, "Unable to create file"},
        FailureCase{"ConvertOntoAFolder", {"--convert", "@/in.csv", "@/"}, "Unable to create file"},
        FailureCase{"OdsOntoAFolder", {"--convert", "@/in.csv", "@/", "--to", "ods"}, "Unable to create file"},
        // The name's line break is shown as \\n: the message stays one line.
        FailureCase{"DumpMissingFileWithALineBreakInItsName", {"--dump", "@/two\nlines.csv"}, "two\\nlines.csv"},
        FailureCase{"DumpMissingFile", {"--dump", "@/missing.csv"}, "Unable to open file"},
        FailureCase{"UnknownOption", {"--frobnicate"}, "unknown option"},
        FailureCase{"UnknownOptionWithConvert", {"--convert", "@/in.csv", "@/out.csv", "-q"}, "unknown option"},
        FailureCase{"UnknownDelimiter", {"--convert", "@/in.csv", "@/out.csv", "--delimiter", "space"}, "unknown delimiter"},
        FailureCase{"LineFeedDelimiter", {"--convert", "@/in.csv", "@/out.csv", "--delimiter", "\n"}, "unknown delimiter"},
        FailureCase{"ConvertWithOneFile", {"--convert", "@/in.csv"}, "--convert"},
        // Neither --to nor an extension says the format: no CSV file under that name.
        FailureCase{"ConvertToAnUnknownExtension", {"--convert", "@/in.csv", "@/out.pdf"}, "no format is known"},
        FailureCase{"SortByAColumnPastTheLast", {"--convert", "@/in.csv", "@/out.csv", "--sort", "3"}, "has 2 columns"},
        FailureCase{"SortByAFourthKey", {"--convert", "@/in.csv", "@/out.csv", "--sort", "1", "--sort", "1", "--sort", "1", "--sort", "2"},
                    "--sort takes at most 3 keys"},
        FailureCase{"SortWithABadSuffix", {"--convert", "@/in.csv", "@/out.csv", "--sort", "1:up"}, "unknown suffix \":up\""},
        FailureCase{"SortByAnUnknownHeader", {"--convert", "@/in.csv", "@/old.csv", "--header", "--sort", "c"},
                    "has the header \"c\""},
        FailureCase{"FindWithABadRegex", {"--find", "a(", "@/in.csv", "--regex"}, "The regular expression is not valid"},
        FailureCase{"FindInAMissingFile", {"--find", "a", "@/missing.csv"}, "Unable to open file"},
        FailureCase{"FindInAFolder", {"--find", "a", "@/"}, "Unable to open file"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// --- --find and --sort ---------------------------------------------------------------------

// Exit status 0 with the cells found, 1 with none; nothing on standard error either way.
TEST(Find, PrintsTheCellsFoundAndExitsZeroOrOneWhenNone)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "Name;Note\r\nAnna;\"x;\r\nanna\"\r\nbob;ANNA\r\n");

    const RunResult found = RunQuillon({"--find", "anna", dir.File("in.csv")}, dir);
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, "[2, 1]\n[2, 2]\n[3, 2]\n");
    EXPECT_EQ(found.err, "");

    const RunResult whole = RunQuillon({"--find", "Anna", dir.File("in.csv"), "--whole-cell", "--match-case"}, dir);
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.out, "[2, 1]\n");

    const RunResult none = RunQuillon({"--find", "carl", dir.File("in.csv")}, dir);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "");
}

// Cells a regular expression gave up on are told on standard error, as the window's Find tells
// them; the status still says whether a cell was found.
TEST(Find, SaysWhichCellsItCouldNotSearch)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), std::string(60, 'a') + "!,b\r\n");
    const RunResult run = RunQuillon({"--find", "(a|aa)+$", dir.File("in.csv"), "--regex"}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quillon: 1 cell could not be searched to the end (the expression backtracks too much).\n");
}

TEST(ConvertSort, WritesTheRowsInTheKeysOrderBelowTheHeader)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), "Name,Size\nb,10\na,9\nc,10\n");
    const RunResult run = RunQuillon({"--convert", dir.File("in.csv"), dir.File("out.csv"), "--header", "--sort",
                                      "Size:number:desc", "--sort", "1:desc", "--keep-line-endings"},
                                     dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("out.csv"))), Visible("Name,Size\nc,10\nb,10\na,9\n"));
}

// --- writes that fail --------------------------------------------------------------------------

// Rows of text deflate cannot shrink much, so that every format's file outgrows the limit.
std::string NoisyRows()
{
    std::string bytes;
    unsigned state = 7;
    for (int row = 0; row < 20000; ++row) {
        for (int col = 0; col < 3; ++col) {
            bytes.append(col > 0 ? "," : "");
            for (int i = 0; i < 12; ++i) {
                state = state * 1103515245u + 12345u;
                bytes.push_back(static_cast<char>('a' + (state >> 16) % 26));
            }
        }
        bytes.append("\r\n");
    }
    return bytes;
}

constexpr rlim_t OutputLimit = 64 * 1024;

class ConvertWriteFailure : public ::testing::TestWithParam<const char*> {};

// The file size limit stands for a full disk: the write fails half way, the run says so in one
// line, and the old output file is as it was, with no temporary file beside it or in the
// temporary folder.
TEST_P(ConvertWriteFailure, KeepsTheOldOutputAndSaysSo)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.Path() / "tmp");
    const EnvironmentGuard tmpDir("TMPDIR", dir.File("tmp"));
    WriteWholeFile(dir.File("in.csv"), NoisyRows());
    const std::string out = std::string("old.").append(GetParam());
    WriteWholeFile(dir.File(out), "kept\r\n");

    const RunResult run = RunQuillon({"--convert", dir.File("in.csv"), dir.File(out)}, dir, {.fileSizeLimit = OutputLimit});

    ExpectFailure(run, "Stream write error: File too large (" + dir.File(out) + ")");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadWholeFile(dir.File(out)), "kept\r\n");
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"in.csv", out, "tmp"}));
    EXPECT_TRUE(dir.Names("tmp").empty());
}

INSTANTIATE_TEST_SUITE_P(E2e, ConvertWriteFailure, ::testing::Values("csv", "html", "xml", "ods", "xls", "xlsx"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A dump whose output cannot be written fails in one line instead of passing for a table.
TEST(DumpWriteFailure, FullDeviceFileSizeLimitAndClosedPipeEachFailInOneLine)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), NoisyRows());
    const std::vector<std::string> dump{"--dump", dir.File("in.csv")};

    ExpectFailure(RunQuillon(dump, dir, {.stdoutPath = "/dev/full"}), "cannot write the output");

    const RunResult limited = RunQuillon(dump, dir, {.fileSizeLimit = OutputLimit});
    ExpectFailure(limited, "cannot write the output");
    EXPECT_LE(limited.out.size(), OutputLimit);

    // The reader has gone before the dump starts: nothing holds the pipe's other end.
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    ::close(pipe[0]);
    const RunResult closed = RunQuillon(dump, dir, {.stdoutFd = pipe[1]});
    ::close(pipe[1]);
    ExpectFailure(closed, "cannot write the output");

    ExpectFailure(RunQuillon({"--help"}, dir, {.stdoutPath = "/dev/full"}), "cannot write the output");
}

// --- --dump and --help ---------------------------------------------------------------------

struct DumpCase {
    const char* name;
    std::string input;
    std::vector<std::string> options;
    std::string expected;
};

void PrintTo(const DumpCase& c, std::ostream* os) { *os << c.name; }

class Dump : public ::testing::TestWithParam<DumpCase> {};

TEST_P(Dump, PrintsOneJsonArrayPerRow)
{
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), GetParam().input);
    std::vector<std::string> arguments{"--dump", dir.File("in.csv")};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    const RunResult run = RunQuillon(arguments, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Visible(run.out), Visible(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    E2e, Dump,
    ::testing::Values(
        DumpCase{"SmallTable",
                 "a,\"b\"\"c\"\r\n\"x\r\ny\",\xC3\xA9\xFF\r\nlast\r\n",
                 {},
                 "[\"a\",\"b\\\"c\"]\n"
                 "[\"x\\u000d\\u000ay\",\"\xC3\xA9\\u00ff\"]\n"
                 "[\"last\",\"\"]\n"},
        DumpCase{"EmptyFile", "", {}, ""},
        DumpCase{"SemicolonDelimiter", "a;b,c\r\n", {"--delimiter", "semicolon"}, "[\"a\",\"b,c\"]\n"},
        // The dump shows the bytes as read: a byte-order mark is part of the first cell.
        DumpCase{"ByteOrderMarkShownAsRead", Bom + "a\r\n", {}, "[\"\xEF\xBB\xBF" "a\"]\n"}),
    [](const ::testing::TestParamInfo<DumpCase>& info) { return std::string(info.param.name); });

TEST(Help, PrintsUsageAndSucceeds)
{
    TempFolder dir;
    for (const char* option : {"--help", "-h"}) {
        const RunResult run = RunQuillon({option}, dir);
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_TRUE(run.out.starts_with("Usage: quillon")) << run.out;
        EXPECT_NE(run.out.find("--convert"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

} // namespace
} // namespace quillon::e2e
