// Converting a file as it is read: the rows of a file one at a time in passes, written again
// or read as a table by the exports, must give the very bytes that loading the whole table
// and saving it gives, for every shape of file; and a file that changes between two passes
// is not read on as if it had not.

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "GridTestSupport.h"
#include "grid/files/FileRows.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/files/RowsConversion.h"
#include "grid/files/StreamedTable.h"
#include "grid/model/GridTable.h"
#include "tests/support/PythonCodec.h"
#include "text/TextEncoding.h"

namespace quillon::grid {
namespace {

using namespace std::string_literals;
using quillon::testing_support::EncodedByPython;
using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::Visible;
using quillon::testing::WriteWholeFile;

struct FileCase {
    const char* name;
    std::string bytes;
    std::optional<text::TTextEncoding> outEncoding = std::nullopt;
    text::TLineEnding lineEnding = text::TLineEnding::CrLf;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// What the editor's load and save write for the file.
std::string SavedByTheTable(const std::string& in, const std::string& out, const FileCase& c)
{
    TGridTable table;
    const TOpenedFile opened = OpenGridFile(table, in, std::nullopt, std::nullopt);
    SaveGridToFile(table, opened.Delimiter, out, {c.outEncoding.value_or(table.Format().Encoding), c.lineEnding});
    return ReadWholeFile(out);
}

class ConvertAsRead : public ::testing::TestWithParam<FileCase> {};

TEST_P(ConvertAsRead, WritesWhatTheLoadedTableWrites)
{
    const FileCase& c = GetParam();
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, c.bytes);
    const std::string expected = SavedByTheTable(in, dir.File("table.csv"), c);

    TFileRows rows(in, std::nullopt, std::nullopt);
    SaveFileRowsToFile(rows, rows.Delimiter(), dir.File("rows.csv"), c.outEncoding, c.lineEnding);
    EXPECT_EQ(Visible(ReadWholeFile(dir.File("rows.csv"))), Visible(expected));
}

std::string Windows1252PastTheSample()
{
    // Recognised as Windows-1252 from its first megabyte; a byte that code page leaves
    // undefined further on makes it bytes as they are, as the load takes it.
    std::string text = "Stadt,Land\r\n";
    while (text.size() < (std::size_t{1} << 20) + 4096)
        text += "München,Österreich\r\n";
    return EncodedByPython(text, "cp1252") + "a\x81" "b,c\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Grid, ConvertAsRead,
    ::testing::Values(
        FileCase{"Even", "a,b,c\r\n1,2,3\r\n"},
        FileCase{"ShortRowsPadded", "a,b,c\r\n1\r\n2,3\r\n"},
        FileCase{"AWiderRowLater", "a\r\nb,c\r\nd,e,f,g\r\nh\r\n"},
        FileCase{"LineBreakAtTheStart", "\na,b\r\n"},
        FileCase{"QuotesAndLineBreaksInCells", "\"a,1\",\"b\r\nc\",\"d\"\"e\"\r\n\" x\",y\n"},
        FileCase{"LfRowsKept", "a,b\nc,d\n", std::nullopt, text::TLineEnding::Lf},
        FileCase{"NoFinalLineBreak", "a;b\r\nc;d"},
        FileCase{"OneEmptyCell", "\"\"\r\n"},
        FileCase{"OneCellThenEmpty", "a\r\n\"\"\r\n"},
        FileCase{"Empty", ""},
        FileCase{"OnlyALineBreak", "\r\n"},
        FileCase{"ByteOrderMarkKept", "\xEF\xBB\xBFh1,h2\r\nx,y\r\n"},
        FileCase{"ByteOrderMarkOnly", "\xEF\xBB\xBF"},
        FileCase{"NotUtf8Bytes", "\xFF\xFE\x00x,\x80\r\n"s},
        FileCase{"TabsGuessed", "a\tb\tc\r\n1\t2\r\n"},
        FileCase{"Utf16", "\xFF\xFE" + EncodedByPython("ä,ж\r\nx,y,z\r\n", "utf-16-le")},
        FileCase{"Utf16ToWindows1252", "\xFF\xFE" + EncodedByPython("ä,b\r\n", "utf-16-le"),
                 text::EncodingNamed("Windows-1252")},
        FileCase{"Windows1252ThenBytesThatAreNot", Windows1252PastTheSample()}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// Random files of few rows with every kind of cell, and rows that grow and shrink.
TEST(ConvertAsRead, RandomFilesWriteWhatTheLoadedTableWrites)
{
    static const std::string Pieces[] = {"a", "", "\"q\"\"t\"", "\"x\r\ny\"", "\"l\nm\"", " s", "ü", "1.5", "\"\""};
    std::mt19937 engine(11);
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(Pieces)) - 1);
    std::uniform_int_distribution<int> width(1, 5);
    std::uniform_int_distribution<int> height(1, 30);
    TempFolder dir;
    for (int round = 0; round < 40; ++round) {
        std::string bytes;
        for (int row = height(engine); row > 0; --row) {
            for (int col = width(engine); col > 0; --col)
                bytes += Pieces[piece(engine)] + (col > 1 ? "," : "");
            bytes += round % 2 == 0 ? "\r\n" : "\n";
        }
        const std::string in = dir.File("in.csv");
        WriteWholeFile(in, bytes);
        const FileCase c{"random", bytes};
        const std::string expected = SavedByTheTable(in, dir.File("table.csv"), c);
        TFileRows rows(in, ',', std::nullopt);
        SaveFileRowsToFile(rows, ',', dir.File("rows.csv"), std::nullopt, text::TLineEnding::CrLf);
        ASSERT_EQ(Visible(ReadWholeFile(dir.File("rows.csv"))), Visible(expected)) << Visible(bytes);
    }
}

// The exports read a table of the rows: the same cells as the loaded table, read in order
// (the file once more) or going back (from the start again).
TEST(StreamedTable, GivesTheLoadedTablesCellsInAnyOrder)
{
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, "a,b\r\nc\r\nd,e,f\r\n");
    TGridTable loaded;
    LoadGridFromFile(loaded, in, ',');
    TFileRows rows(in, ',', std::nullopt);
    const TStreamedTable table(rows);
    ASSERT_EQ(table.RowCount(), loaded.RowCount());
    ASSERT_EQ(table.ColCount(), loaded.ColCount());
    for (int col = 0; col < table.ColCount(); ++col)
        for (int row = 0; row < table.RowCount(); ++row)
            EXPECT_EQ(table.Cells(col, row), loaded.Cells(col, row)) << col << "," << row;
    EXPECT_THROW((void)table.Cells(3, 0), EGridError);
}

TEST(FileRows, AFileThatChangesBetweenPassesIsNotReadOn)
{
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, "a,b\r\nc,d\r\n");
    TFileRows rows(in, ',', std::nullopt);
    EXPECT_EQ(rows.Measure().Rows, 2U);
    ASSERT_NE(rows.Next(), nullptr);
    WriteWholeFile(in, "a,b\r\nc,d\r\ne,f\r\n");
    EXPECT_THROW(rows.Restart(), EGridError);
}

TEST(FileRows, AGivenEncodingTheFileIsNotInFailsWithWhere)
{
    TempFolder dir;
    const std::string in = dir.File("in.csv");
    WriteWholeFile(in, "a,b\r\nc,d\r\n!"); // an odd number of bytes is no UTF-16
    TFileRows rows(in, ',', text::EncodingNamed("UTF-16 LE"));
    EXPECT_EQ(quillon::testing::ErrorMessage<EGridError>([&] { (void)rows.Measure(); }),
              GridMessages::FileNotInEncoding(in, "UTF-16 LE", 10));
}

} // namespace
} // namespace quillon::grid
