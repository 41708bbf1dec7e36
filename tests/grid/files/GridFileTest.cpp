// Loading a file into the grid and saving the grid to a file: the shapes a file can have,
// line breaks inside cells, the UTF-8 byte-order mark, delimiters, exact saved bytes, the
// round trip, guessing the delimiter, and what a load tells the view.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "io/FileFaults.h"
#include "io/StreamErrors.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"
#include "text/SeparatorGuess.h"

namespace quillon::grid {
namespace {

using namespace std::string_literals;
using testing_support::ErrorMessage;
using testing_support::Fill;
using testing_support::HasByteOrderMark;
using testing_support::ModelChecker;
using testing_support::ReadWholeFile;
using testing_support::SignalLog;
using testing_support::StepLog;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::TempFolder;
using testing_support::Visible;
using testing_support::WriteWholeFile;

// Being a std::string, it can be joined to literals with + in the case lists, which two literals
// cannot. Its size, 3, also enters the offsets of the boundary test.
const std::string Bom = "\xEF\xBB\xBF";
// The boundary test computes its offsets from this number, 262144. It is written out here, so a
// change of the real buffer would leave those cases passing without touching a boundary.
constexpr std::size_t FileBuffer = 256 * 1024; // the file stream's read buffer

// --- loading -------------------------------------------------------------------------------

struct LoadCase {
    const char* name;
    std::string bytes;
    // Handed to the load as it stands, so no case here depends on guessing a delimiter.
    char delimiter;
    // Rows must all have the same width, as the table evens them; {} stands for a table with
    // neither rows nor columns.
    Table expected;
    // Whether the table remembers a mark after the load. The mark that is remembered must not show
    // up in the first cell as well.
    bool byteOrderMark;
};

// gtest finds this by argument-dependent lookup and prints the case's name when a test fails;
// without it the struct would be dumped as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// gtest builds a new fixture for each case, so no case sees the table or the folder of another.
class GridLoad : public ::testing::TestWithParam<LoadCase> {
protected:
    TempFolder dir;
    TGridTable table;
    // Must stay below table: members are built in order and destroyed in reverse, so the checker
    // gets the address of a live table and goes before it.
    ModelChecker checker{&table};
};

// The table starts with three rows of two cells and an edit, so a load that only added rows, or
// left old cells or history standing, would fail even for the empty file.
TEST_P(GridLoad, GivesTheTable)
{
    const LoadCase& c = GetParam();
    const std::string name = dir.File("in.csv");
    WriteWholeFile(name, c.bytes);
    Fill(table, {{"old", "table"}, {"with", "text"}, {"in", "it"}});
    // Set up after Fill, so that filling the table does not count; what it sees is the edit and
    // the load.
    StepLog steps(table);
    table.SetCells(0, 0, "edited");

    LoadGridFromFile(table, name, c.delimiter);

    EXPECT_EQ(TableOf(table), c.expected) << Visible(TableOf(table));
    EXPECT_EQ(table.RowCount(), static_cast<int>(c.expected.size()));
    // The first row is looked at only if there is one. Its width stands for the whole table, since
    // the expected rows are even.
    EXPECT_EQ(table.ColCount(), c.expected.empty() ? 0 : static_cast<int>(c.expected[0].size()));
    EXPECT_EQ(HasByteOrderMark(table), c.byteOrderMark);
    // The old table's history ends with it.
    EXPECT_EQ(steps.Replaced, 1);
    // The edit above had left one step, as the missing-file test below confirms for the same call;
    // the load must drop it.
    EXPECT_TRUE(steps.Steps.empty());
}

// A line break ends a row rather than starting one, so "a,b\r\n" is one row and "a,b\r\n\r\n" two,
// while a file of a single break has none. Inside quotes a lone LF or CR becomes CR LF, and LF CR
// is no pair: "x\n\ry" turns into x, two CR LF, y. The names become parts of test names, so they
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridLoad,
    ::testing::Values(
        LoadCase{"EmptyFile", "", ',', {}, false},
        LoadCase{"OnlyALineBreak", "\r\n", ',', {}, false},
        LoadCase{"ShortRowsFilledUp", "a,b,c\r\nd", ',', {{"a", "b", "c"}, {"d", "", ""}}, false},
        // The width comes from the evened rows, not from the narrow first line.
        LoadCase{"NarrowFirstLine", "a\r\nb,c,d\r\n", ',', {{"a", "", ""}, {"b", "c", "d"}}, false},
        LoadCase{"EmptyFirstLine", "\r\na,b", ',', {{"", ""}, {"a", "b"}}, false},
        LoadCase{"FinalLineBreakAddsNoRow", "a,b\r\nc,d\r\n", ',', {{"a", "b"}, {"c", "d"}}, false},
        LoadCase{"BlankLastLineIsARow", "a,b\r\n\r\n", ',', {{"a", "b"}, {"", ""}}, false},
        LoadCase{"CommaLastLineIsARow", "a,b\r\n,", ',', {{"a", "b"}, {"", ""}}, false},
        LoadCase{"LoneLineFeeds", "a,b\nc,d\n", ',', {{"a", "b"}, {"c", "d"}}, false},
        LoadCase{"QuotedCrLfStays", "\"x\r\ny\",z\r\n", ',', {{"x\r\ny", "z"}}, false},
        LoadCase{"QuotedLoneLfBecomesCrLf", "\"x\ny\",z\n", ',', {{"x\r\ny", "z"}}, false},
        LoadCase{"QuotedLoneCrBecomesCrLf", "\"x\ry\",z", ',', {{"x\r\ny", "z"}}, false},
        LoadCase{"QuotedLfCrIsTwoBreaks", "\"x\n\ry\"", ',', {{"x\r\n\r\ny"}}, false},
        LoadCase{"QuotedBlankLines", "\"\r\n\r\n\",b", ',', {{"\r\n\r\n", "b"}}, false},
        LoadCase{"SemicolonKeepsCommas", "a;b,c\r\n1;2", ';', {{"a", "b,c"}, {"1", "2"}}, false},
        LoadCase{"Tab", "a\tb c\r\n\"t\tu\"\tv", '\t', {{"a", "b c"}, {"t\tu", "v"}}, false},
        LoadCase{"Pipe", "a|b|c", '|', {{"a", "b", "c"}}, false},
        LoadCase{"Asterisk", "a*b", '*', {{"a", "b"}}, false},
        LoadCase{"Colon", "a:b", ':', {{"a", "b"}}, false},
        LoadCase{"Dollar", "a$b", '$', {{"a", "b"}}, false},
        LoadCase{"ByteOrderMarkBeforeQuotedCell", Bom + "\"a,b\",c\r\n", ',', {{"a,b", "c"}}, true},
        LoadCase{"ByteOrderMarkBeforePlainCell", Bom + "x,y", ',', {{"x", "y"}}, true},
        LoadCase{"OnlyAByteOrderMark", Bom, ',', {}, true},
        // Not UTF-8, so read in the encoding these bytes most likely are.
        LoadCase{"HalfAByteOrderMarkIsText", "\xEF\xBBx,y", ',', {{"\xC3\xAF\xC2\xBBx", "y"}}, false},
        LoadCase{"ByteOrderMarkLaterIsText", "a," + Bom, ',', {{"a", Bom}}, false},
        LoadCase{"NonAsciiBytesKept", "\xC3\xA9t\xC3\xA9,\xFF", ',', {{"\xC3\xA9t\xC3\xA9", "\xFF"}}, false}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// The mark moves the parser's start three bytes into the file, so its reads end three bytes
// later than the file's own 256 KiB blocks: a quoted line break must come out whole where it
// straddles either boundary.
class ByteOrderMarkAndReadBuffer : public ::testing::TestWithParam<std::size_t> {};

// The CR is placed at an exact file offset by the length of the first cell, and the quoted cell
// must come back with one CR LF, neither split into two breaks nor robbed of a byte.
TEST_P(ByteOrderMarkAndReadBuffer, QuotedLineBreakAcrossTheBoundaryStaysWhole)
{
    const std::size_t crOffset = GetParam();
    // Before the CR come the mark (3 bytes), the filler and three more characters. For offset
    // 262144 the filler is 262138 long, and 3 + 262138 + 3 gives 262144 again.
    const std::string filler(crOffset - Bom.size() - 3, 'f'); // then , " x and the CR
    const std::string bytes = Bom + filler + ",\"x\r\ny\"\r\nlast,row\r\n";
    // Guards the arithmetic above: were the CR elsewhere, the checks below could pass without a
    // boundary being crossed. The search text includes y and the quote, so it cannot match the
    // break that ends the row.
    ASSERT_EQ(bytes.find("\r\ny\""), crOffset);
    TempFolder dir;
    WriteWholeFile(dir.File("big.csv"), bytes);
    TGridTable table;
    LoadGridFromFile(table, dir.File("big.csv"), ',');
    ASSERT_EQ(table.RowCount(), 2);
    // Compared whole, since a byte lost or doubled at the boundary could also fall in this cell.
    EXPECT_EQ(table.Cells(0, 0), filler);
    EXPECT_EQ(Visible(table.Cells(1, 0)), "x<CR><LF>y");
    EXPECT_EQ(table.Cells(1, 1), "row");
    EXPECT_TRUE(HasByteOrderMark(table));
}

// At 262143 the CR is the last byte of the file's first block and the LF opens the second; at
// 262144 both lie just behind that boundary. At 262146 the CR is the last byte of a 262144-byte
// read that started at offset 3, so the parser sees the LF only in its next read.
INSTANTIATE_TEST_SUITE_P(Grid, ByteOrderMarkAndReadBuffer,
                         ::testing::Values(FileBuffer - 1, FileBuffer, FileBuffer + Bom.size() - 1),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return "CrAtFileOffset" + std::to_string(info.param);
                         });

// Opening the file has to come before any change to the table: cells, mark and history are all
// checked for staying as they were.
TEST(GridLoadErrors, MissingFileFailsBeforeTheTableIsTouched)
{
    TempFolder dir;
    const std::string name = dir.File("missing.csv");
    TGridTable table;
    // The -1 takes the width from the first row, and true gives the table a byte-order mark, so
    // that losing it would show.
    Fill(table, {{"old"}}, -1, true);
    StepLog steps(table);
    table.SetCells(0, 0, "kept");
    EXPECT_EQ(ErrorMessage<io::EFOpenError>([&] { LoadGridFromFile(table, name, ','); }),
              "Unable to open file \"" + name + "\"");
    EXPECT_EQ(TableOf(table), (Table{{"kept"}}));
    EXPECT_TRUE(HasByteOrderMark(table));
    EXPECT_EQ(steps.Replaced, 0);
    // The one step is the edit to "kept"; a failed load neither drops it nor adds its own.
    EXPECT_EQ(steps.Steps.size(), 1u);
}

// A read that fails half way through a file keeps the table as it was, not the rows read so far.
TEST(GridLoadErrors, ReadErrorKeepsThePreviousTable)
{
    TempFolder dir;
    const std::string name = dir.File("bad sector.csv");
    // The rows come to 1,138,890 bytes, so half of them is more than two whole 256 KiB blocks:
    // plenty of rows can be read before the failure.
    std::string bytes;
    for (int row = 0; row < 50000; ++row)
        bytes.append("row ").append(std::to_string(row)).append(",second cell\r\n");
    WriteWholeFile(name, bytes);
    TGridTable table;
    Fill(table, {{"old", "table"}}, -1, true);
    StepLog steps(table);

    // The fault holds for as long as this object lives, so it is made only once the file is
    // written and the old table is in place.
    const io::TFileFaults badSector({.FailReadsPast = bytes.size() / 2});
    EXPECT_EQ(ErrorMessage<io::EReadError>([&] { LoadGridFromFile(table, name, ','); }), "Stream read error");
    EXPECT_EQ(TableOf(table), (Table{{"old", "table"}}));
    EXPECT_TRUE(HasByteOrderMark(table));
    EXPECT_EQ(steps.Replaced, 0);
}

// A load of a large file must not send the view a notice per row or cell.
TEST(GridLoadNotices, ALoadIsOneReset)
{
    TempFolder dir;
    const std::string name = dir.File("in.csv");
    std::string bytes;
    for (int row = 0; row < 200; ++row)
        bytes.append("a").append(std::to_string(row)).append(",b,c\r\n");
    WriteWholeFile(name, bytes);
    TGridTable table;
    ModelChecker checker(&table);
    Fill(table, {{"x"}, {"y"}});
    table.SetFixedRows(1);
    // Made after the fill and the fixed row, whose own signals would otherwise be counted.
    const SignalLog log(&table);
    LoadGridFromFile(table, name, ',');
    EXPECT_EQ(log.ModelAboutToBeReset.count(), 1);
    EXPECT_EQ(log.ModelReset.count(), 1);
    // The total equals the two reset signals just counted, which leaves no room for a notice about
    // rows, columns or cells.
    EXPECT_EQ(log.Total(), 2);
    EXPECT_EQ(table.RowCount(), 200);
    // The last of the 200 rows, to show that the single reset covers a complete load.
    EXPECT_EQ(table.Cells(0, 199), "a199");
}

// --- saving --------------------------------------------------------------------------------

struct SaveCase {
    const char* name;
    Table cells;
    // Needed where no first row can give a width, as in NoRows, which has two columns and still
    // writes nothing.
    int colCount; // -1: the width of the first row
    char separator;
    // Sets the mark on the table before the save; the expected bytes must then begin with Bom.
    bool byteOrderMark;
    std::string expected;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class GridSave : public ::testing::TestWithParam<SaveCase> {
protected:
    TempFolder dir;
    TGridTable table;
};

// A save must write the exact bytes and leave the table alone, even where the text written differs
// from the cell, as with a lone line feed that goes out as CR LF.
TEST_P(GridSave, WritesExactlyTheseBytes)
{
    const SaveCase& c = GetParam();
    Fill(table, c.cells, c.colCount, c.byteOrderMark);
    // Taken from the table after filling rather than from the case, so the later comparison shows
    // only what the save changed.
    const Table before = TableOf(table);
    const std::string name = dir.File("out.csv");

    SaveGridToFile(table, c.separator, name);

    EXPECT_EQ(Visible(ReadWholeFile(name)), Visible(c.expected));
    EXPECT_EQ(TableOf(table), before);
}

// A cell is quoted if it holds the separator in use, a quote, a line break or a space at either
// end. A single empty cell is quoted too, because a bare line break would load as no row, but two
// rows of one empty cell need no quotes. Of the cells that begin with the mark's bytes, only the
// very first of the file is quoted.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridSave,
    ::testing::Values(
        SaveCase{"ThreeRowsTwoColumns", {{"a", "b"}, {"", "d"}, {"e", ""}}, -1, ',', false, "a,b\r\n,d\r\ne,\r\n"},
        SaveCase{"NoRows", {}, 2, ',', false, ""},
        SaveCase{"OneEmptyCellQuoted", {{""}}, -1, ',', false, "\"\"\r\n"},
        SaveCase{"TwoEmptyCellsUnquoted", {{"", ""}}, -1, ',', false, ",\r\n"},
        SaveCase{"EmptyCellsOfAColumnUnquoted", {{""}, {""}}, -1, ',', false, "\r\n\r\n"},
        SaveCase{"RowsButNoColumns", {{}, {}, {}}, 0, ',', false, ""},
        SaveCase{"TabQuotesATab", {{"a\tb", "c"}}, -1, '\t', false, "\"a\tb\"\tc\r\n"},
        SaveCase{"SemicolonLeavesCommaUnquoted", {{"a,b", "c"}}, -1, ';', false, "a,b;c\r\n"},
        SaveCase{"CommaQuotesAComma", {{"a,b", "c"}}, -1, ',', false, "\"a,b\",c\r\n"},
        SaveCase{"QuotesDoubled", {{"say \"hi\"", "x"}}, -1, ',', false, "\"say \"\"hi\"\"\",x\r\n"},
        SaveCase{"EdgeSpacesQuoted", {{" a", "b c", "d "}}, -1, ',', false, "\" a\",b c,\"d \"\r\n"},
        SaveCase{"LineBreaksWrittenBackQuoted", {{"x\r\ny", "z"}}, -1, ',', false, "\"x\r\ny\",z\r\n"},
        SaveCase{"LoneLineFeedWrittenAsCrLf", {{"x\ny"}}, -1, ',', false, "\"x\r\ny\"\r\n"},
        SaveCase{"ByteOrderMarkWrittenBack", {{"a,b", "c"}}, -1, ',', true, Bom + "\"a,b\",c\r\n"},
        SaveCase{"PipeDelimiter", {{"a", "b|c"}}, -1, '|', false, "a|\"b|c\"\r\n"},
        // A load would take the bytes of the mark at the file's start for the mark itself.
        SaveCase{"FirstCellBeginningWithTheMarkQuoted", {{Bom + "a", Bom}, {Bom, ""}}, -1, ',', false,
                 "\"" + Bom + "a\"," + Bom + "\r\n" + Bom + ",\r\n"},
        SaveCase{"FirstCellBeginningWithTheMarkQuotedAfterTheMark", {{Bom + "a"}}, -1, ',', true,
                 Bom + "\"" + Bom + "a\"\r\n"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// A fixed row is not treated apart: it is written first, in its place, and the table still has it
// fixed after the save.
TEST(GridSaveHeader, HeaderRowIsSavedLikeEveryOtherRow)
{
    TempFolder dir;
    TGridTable table;
    Fill(table, {{"name", "age"}, {"ann", "31"}});
    table.SetFixedRows(1);
    SaveGridToFile(table, ',', dir.File("out.csv"));
    EXPECT_EQ(ReadWholeFile(dir.File("out.csv")), "name,age\r\nann,31\r\n");
    EXPECT_EQ(table.FixedRows(), 1);
}

// --- the round trip ------------------------------------------------------------------------

struct RoundTripCase {
    const char* name;
    std::string bytes;
    char delimiter;
    // Can differ from bytes: rows are evened, needless quotes dropped and line breaks written as
    // CR LF.
    std::string saved; // what saving the loaded table at once writes
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class GridRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Loads, saves and loads again with the same delimiter. The two tables are compared rather than
// the two files, because the first save may tidy the bytes but must not change a cell.
TEST_P(GridRoundTrip, LoadThenSaveKeepsTheCells)
{
    const RoundTripCase& c = GetParam();
    TempFolder dir;
    WriteWholeFile(dir.File("in.csv"), c.bytes);
    TGridTable first;
    LoadGridFromFile(first, dir.File("in.csv"), c.delimiter);
    SaveGridToFile(first, c.delimiter, dir.File("out.csv"));
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("out.csv"))), Visible(c.saved));

    TGridTable second;
    LoadGridFromFile(second, dir.File("out.csv"), c.delimiter);
    EXPECT_EQ(TableOf(second), TableOf(first)) << Visible(TableOf(second));
    // The cells do not show the mark, so it needs a check of its own.
    EXPECT_EQ(HasByteOrderMark(second), HasByteOrderMark(first));
}

// With two marks in a row, the first is taken as the file's mark and the second is text of the
// first cell; the save quotes that cell so the next load tells them apart. A lone opening quote
// loads as one empty cell and is saved as a closed pair.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridRoundTrip,
    ::testing::Values(
        RoundTripCase{"AlreadyNormal", "a,b\r\n\"c,d\",\"e\r\nf\"\r\n", ',', "a,b\r\n\"c,d\",\"e\r\nf\"\r\n"},
        RoundTripCase{"LineBreaksInsideCellsKept", "\"one\ntwo\",\"three\rfour\"\n", ',',
                      "\"one\r\ntwo\",\"three\r\nfour\"\r\n"},
        RoundTripCase{"ByteOrderMarkKept", Bom + "\"h\"\"1\",h2\r\nv1,v2", ',', Bom + "\"h\"\"1\",h2\r\nv1,v2\r\n"},
        RoundTripCase{"NoByteOrderMarkAdded", "x;y\r\n", ';', "x;y\r\n"},
        RoundTripCase{"RaggedEvened", "a\r\nb,c,d\r\n", ',', "a,,\r\nb,c,d\r\n"},
        RoundTripCase{"NeedlessQuotesDropped", "\"a\",\"b\"\r\n", ',', "a,b\r\n"},
        RoundTripCase{"TabTable", "a\tb\r\n\"c\td\"\te\r\n", '\t', "a\tb\r\n\"c\td\"\te\r\n"},
        RoundTripCase{"MarkBytesStartingTheFirstCellKept", "\"" + Bom + "x\",y\r\n", ',', "\"" + Bom + "x\",y\r\n"},
        RoundTripCase{"MarkThenMarkBytesStartingTheFirstCellKept", Bom + Bom + "x\r\n", ',',
                      Bom + "\"" + Bom + "x\"\r\n"},
        // A line break alone reads as no row: a lone empty cell is written quoted.
        RoundTripCase{"LoneEmptyCellKept", "\"\"\r\n", ',', "\"\"\r\n"},
        RoundTripCase{"LoneQuoteKeptAsAnEmptyCell", "\"", ',', "\"\"\r\n"},
        // Empty lines with more lines about them read as rows of one empty cell already.
        RoundTripCase{"EmptyLineInTheMiddleKept", "a\r\n\r\nb\r\n", ',', "a\r\n\r\nb\r\n"},
        RoundTripCase{"EmptyFirstLineKept", "\r\na\r\n", ',', "\r\na\r\n"},
        RoundTripCase{"BlankLastLineKept", "a\r\n\r\n", ',', "a\r\n\r\n"},
        RoundTripCase{"TwoEmptyLinesKept", "\r\n\r\n", ',', "\r\n\r\n"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillon::grid
