// The Excel 97-2003 export, read back by an independent reader (python3-xlrd): one sheet
// "Worksheet", every cell a text cell at its place with its text (numbers, leading zeros and
// formulas too), texts of any script and length across the shared strings' Continue
// records, and Excel's limits refused before anything is written, leaving an existing file
// as it was.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "export/ExportErrors.h"
#include "export/XlsWriter.h"
#include "CellRows.h"
#include "TextTable.h"
#include "tests/support/TestFiles.h"

namespace quillon::exports {
namespace {

using quillon::testing::ErrorMessage;
using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::WriteWholeFile;
using testing_support::FirstDifference;
using testing_support::Repeat;

using Rows = std::vector<std::vector<std::string>>;

using TRowsTable = testing_support::TTextTable;

// What xlrd reads: the sheet names, each cell's text row by row, how many cells are not
// text cells, how many strings the shared string table holds; in the "Workbook" stream, the
// longest record's data (Excel takes at most 8,224 bytes) and whether the ExtSST entries
// point at the strings they name ("ok", else the first wrong one).
struct TReadBack {
    std::vector<std::string> Sheets;
    Rows Cells;
    int NonTextCells = 0;
    int SharedStrings = 0;
    int LongestRecord = 0;
    std::string StringIndex;
};

constexpr const char* XlrdDump = R"(
import bisect, json, struct, sys, xlrd
from xlrd import compdoc
book = xlrd.open_workbook(sys.argv[1], on_demand=True)
sheet = book.sheet_by_index(0)
rows = [[[cell.ctype, cell.value] for cell in sheet.row(r)] for r in range(sheet.nrows)]
strings = book._sharedstrings
with open(sys.argv[1], "rb") as f:
    stream = compdoc.CompDoc(f.read()).get_named_stream("Workbook")
starts, extsst, pos = [], None, 0
while pos + 4 <= len(stream):
    kind, length = struct.unpack("<HH", stream[pos:pos + 4])
    starts.append((pos, length))
    if kind == 0xFF:
        extsst = stream[pos + 4:pos + 4 + length]
    pos += 4 + length
# Each ExtSST entry must point at the first string of its set, with its offset in its record.
dsst = struct.unpack("<H", extsst[:2])[0]
sets = (len(extsst) - 2) // 8
index = "ok" if dsst == max(len(strings) // 128 + 1, 8) and sets == -(-len(strings) // dsst) else "set count"
for k in range(sets):
    ib, cb, _ = struct.unpack("<IHH", extsst[2 + 8 * k:10 + 8 * k])
    record = starts[bisect.bisect_right(starts, (ib, 1 << 16)) - 1][0]
    units = len(strings[k * dsst].encode("utf-16-le")) // 2
    if ib - record != cb or struct.unpack("<H", stream[ib:ib + 2])[0] != units:
        index = "set %d" % k
print(json.dumps({"sheets": book.sheet_names(), "rows": rows, "strings": len(strings),
                  "longest": max(length for _, length in starts), "index": index}))
)";

TReadBack ReadWithXlrd(const std::string& path)
{
    QProcess python;
    python.start("/usr/bin/python3", {"-c", XlrdDump, QString::fromStdString(path)});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        throw std::runtime_error(std::string("xlrd failed: ").append(python.readAllStandardError().toStdString()));
    const QJsonObject dump = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    TReadBack read;
    for (const QJsonValue name : dump["sheets"].toArray())
        read.Sheets.push_back(name.toString().toStdString());
    for (const QJsonValue row : dump["rows"].toArray()) {
        std::vector<std::string>& cells = read.Cells.emplace_back();
        for (const QJsonValue cell : row.toArray()) {
            const QJsonArray typeAndValue = cell.toArray();
            // xlrd.XL_CELL_TEXT
            if (typeAndValue[0].toInt() != 1)
                ++read.NonTextCells;
            cells.push_back(typeAndValue[1].toString().toStdString());
        }
    }
    read.SharedStrings = dump["strings"].toInt();
    read.LongestRecord = dump["longest"].toInt();
    read.StringIndex = dump["index"].toString().toStdString();
    return read;
}

const std::string Zhe = "\xD0\x96";             // U+0416, 16-bit in the file
const std::string Smile = "\xF0\x9F\x98\x80";   // U+1F600, a surrogate pair in UTF-16
const std::string Replacement = "\xEF\xBF\xBD"; // U+FFFD

// Texts "cell 1" .. "cell N" in one column, every other one in Cyrillic so that 8-bit and
// 16-bit strings alternate and their headers fall at many places in the records.
Rows DistinctColumn(int count)
{
    Rows rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
        rows.push_back({std::string(i % 2 == 0 ? Zhe : "cell ").append(std::to_string(i))});
    return rows;
}

struct RoundTripCase {
    const char* name;
    std::function<TRowsTable()> table;
    std::optional<Rows> expected; // the table's own rows when not given
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class XlsRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(XlsRoundTrip, ReadsBackEveryCellAsText)
{
    const RoundTripCase& c = GetParam();
    const TRowsTable table = c.table();
    Rows expected = c.expected.value_or(Rows{});
    if (!c.expected) {
        for (int row = 0; row < table.RowCount(); ++row) {
            std::vector<std::string>& cells = expected.emplace_back();
            for (int col = 0; col < table.ColCount(); ++col)
                cells.emplace_back(table.Cells(col, row));
        }
    }
    TempFolder dir;
    const std::string file = dir.File("out.xls");
    ExportXls(table, file);
    const TReadBack read = ReadWithXlrd(file);
    EXPECT_EQ(read.Sheets, std::vector<std::string>{"Worksheet"});
    EXPECT_EQ(read.NonTextCells, 0);
    EXPECT_EQ(FirstDifference(expected, read.Cells), "");
    EXPECT_LE(read.LongestRecord, 8224);
    EXPECT_EQ(read.StringIndex, "ok");
    EXPECT_EQ(dir.Names(), std::set<std::string>{"out.xls"});
}

INSTANTIATE_TEST_SUITE_P(
    Export, XlsRoundTrip,
    ::testing::Values(
        RoundTripCase{"HeaderNumbersAndFormulasStayText",
                      [] {
                          return TRowsTable({{"Name", "Code", "Sum", "Amount"},
                                             {"Ann", "007", "=1+2", "-3.50"},
                                             {"Bob", "", "", "1e5"}});
                      },
                      {}},
        RoundTripCase{"AccentsScriptsAndEmoji",
                      [] {
                          return TRowsTable({{"M\xC3\xBCller", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
                                             {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",
                                              std::string("smile ").append(Smile)},
                                             {"caf\xC3\xA9 \xC3\xBF", std::string("line\r\nbreak\ttab")}});
                      },
                      {}},
        // Bytes that are not UTF-8 become U+FFFD; a leading U+FEFF is kept as text.
        RoundTripCase{"InvalidUtf8AsReplacementCharacter",
                      [] { return TRowsTable({{"a\xFF" "b", "\xC3", "\xEF\xBB\xBF" "bom"}}); },
                      Rows{{std::string("a").append(Replacement).append("b"), Replacement, "\xEF\xBB\xBF" "bom"}}},
        RoundTripCase{"LongCells",
                      [] {
                          return TRowsTable({{Repeat("x", 300), Repeat("ab", 5000)},
                                             {Repeat("\xCE\xB1", 10000), Repeat(Zhe, 32767)}});
                      },
                      {}},
        // The SST record has room for 4,106 units of its first string: the 4,106th is the
        // emoji's first half, which must go on with its second half in the next record.
        RoundTripCase{"SurrogatePairAtTheEndOfARecord",
                      [] { return TRowsTable({{Repeat(Zhe, 4105).append(Smile).append("end")}}); },
                      {}},
        RoundTripCase{"SharedStringsOverManyContinueRecords", [] { return TRowsTable(DistinctColumn(5000)); }, {}},
        RoundTripCase{"EmptyTable", [] { return TRowsTable({}, 0); }, {}},
        // Rows without cells leave no row in the sheet.
        RoundTripCase{"RowsWithoutColumns", [] { return TRowsTable({{}, {}, {}}, 0); }, Rows{}},
        RoundTripCase{"MostColumns",
                      [] {
                          Rows rows(2);
                          for (int col = 0; col < 256; ++col) {
                              rows[0].push_back(std::string("h").append(std::to_string(col)));
                              rows[1].push_back(col % 3 == 0 ? "" : std::to_string(col));
                          }
                          return TRowsTable(std::move(rows));
                      },
                      {}},
        RoundTripCase{"MostRows", [] { return TRowsTable(DistinctColumn(65536)); }, {}}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// Equal texts share one string of the table, the empty cells included.
TEST(XlsExport, StoresEachDistinctTextOnce)
{
    const TRowsTable table({{"a", "b", ""}, {"b", "", "a"}, {"", "a", "c"}});
    TempFolder dir;
    const std::string file = dir.File("out.xls");
    ExportXls(table, file);
    const TReadBack read = ReadWithXlrd(file);
    EXPECT_EQ(read.SharedStrings, 4);
    EXPECT_EQ(FirstDifference({{"a", "b", ""}, {"b", "", "a"}, {"", "a", "c"}}, read.Cells), "");
}

TEST(XlsExport, ReplacesAnExistingFileWhole)
{
    TempFolder dir;
    const std::string file = dir.File("out.xls");
    WriteWholeFile(file, Repeat("old bytes, longer than the new file ", 2000));
    ExportXls(TRowsTable({{"new"}}), file);
    EXPECT_EQ(ReadWithXlrd(file).Cells, (Rows{{"new"}}));
    EXPECT_EQ(dir.Names(), std::set<std::string>{"out.xls"});
}

TEST(XlsExport, FolderThatDoesNotExistIsReported)
{
    TempFolder dir;
    const std::string file = dir.File("missing/out.xls");
    EXPECT_EQ(ErrorMessage<std::runtime_error>([&] { ExportXls(TRowsTable({{"a"}}), file); }),
              std::string("Unable to create file \"").append(file).append("\""));
    EXPECT_TRUE(dir.Names().empty());
}

struct RefusalCase {
    const char* name;
    std::function<TRowsTable()> table;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class XlsRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Refused before anything is written: the existing file keeps its bytes, a new name gets no
// file, and no temporary file is left.
TEST_P(XlsRefusal, WritesNothing)
{
    const RefusalCase& c = GetParam();
    const TRowsTable table = c.table();
    TempFolder dir;
    const std::string existing = dir.File("existing.xls");
    const std::string oldBytes("old content\r\n\0\xFF", 15);
    WriteWholeFile(existing, oldBytes);
    EXPECT_EQ(ErrorMessage<ETableTooLarge>([&] { ExportXls(table, existing); }), c.message);
    EXPECT_EQ(ErrorMessage<ETableTooLarge>([&] { ExportXls(table, dir.File("new.xls")); }), c.message);
    EXPECT_EQ(ReadWholeFile(existing), oldBytes);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"existing.xls"});
}

INSTANTIATE_TEST_SUITE_P(
    Export, XlsRefusal,
    ::testing::Values(
        RefusalCase{"TooManyRows", [] { return TRowsTable(Rows(65537, std::vector<std::string>{"r"})); },
                    "Excel format 8.0 holds at most 65,536 rows; the table has 65,537."},
        RefusalCase{"TooManyColumns", [] { return TRowsTable({std::vector<std::string>(257, "c")}); },
                    "Excel format 8.0 holds at most 256 columns; the table has 257."},
        RefusalCase{"CellTooLong",
                    [] { return TRowsTable({{"a", "b"}, {"c", Repeat("x", 32768)}}); },
                    "Excel format 8.0 holds at most 32,767 characters in a cell; "
                    "the cell in row 2, column 2 has 32,768."},
        // 16,384 characters, but each takes two UTF-16 units, Excel's measure.
        RefusalCase{"CellTooLongInUtf16Units",
                    [] { return TRowsTable({{Repeat(Smile, 16384)}}); },
                    "Excel format 8.0 holds at most 32,767 characters in a cell; "
                    "the cell in row 1, column 1 has 32,768."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quillon::exports
