// The Excel 2007-365 export, read back by independent readers: openpyxl (python3-openpyxl)
// for the sheet's name, its used area and every cell's type and text, and LibreOffice for what
// a spreadsheet program makes of the files. Every cell holding text is a text cell with its
// exact text (numbers, leading zeros, formulas, spaces, line breaks and control characters
// too), an empty cell is a blank one in its place, Excel's limits are refused before anything
// is written, and a temporary folder that cannot take the workbook's files fails the export
// instead of passing for a complete file. No export leaves a file behind in the temporary
// folder, a file of the test's own here.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CellRows.h"
#include "TextTable.h"
#include "io/Cancelled.h"
#include "io/StreamErrors.h"
#include "export/ExportErrors.h"
#include "export/XlsxWriter.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/TestFiles.h"

namespace quillon::exports {
namespace {

using quillon::testing::EnvironmentGuard;
using quillon::testing::ErrorMessage;
using quillon::testing::FileSizeLimit;
using quillon::testing::RanToItsTotal;
using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::TRecordingProgress;
using quillon::testing::Visible;
using quillon::testing::WriteWholeFile;
using testing_support::FirstDifference;
using testing_support::Repeat;
using testing_support::TRows;
using testing_support::TTextTable;
using testing_support::TUniformTable;

// What openpyxl reads of a cell that holds no text, as the reader below prints it: a blank.
const std::string Blank = "[n] None";
const std::string Smile = "\xF0\x9F\x98\x80";   // U+1F600, two UTF-16 units
const std::string Replacement = "\xEF\xBF\xBD"; // U+FFFD

// Runs Debian's python3 (where openpyxl is) on `script` with `arguments`; the output as JSON.
QJsonDocument RunPython(const char* script, const QStringList& arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        throw std::runtime_error("python3 failed: " + python.readAllStandardError().toStdString());
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}

// openpyxl's loader leaves the format's "_xHHHH_" escapes in a text; its own unescape() turns
// them into the characters they stand for, as Excel does. A cell that is not a text cell
// shows as "[type] value".
constexpr const char* OpenpyxlDump = R"PY(
import json, sys
from openpyxl import load_workbook
from openpyxl.utils.escape import unescape
book = load_workbook(sys.argv[1], read_only=True)
sheet = book.worksheets[0]
rows = [[unescape(c.value) if c.data_type == 's' else '[%s] %r' % (c.data_type, c.value) for c in row]
        for row in sheet.iter_rows()]
print(json.dumps({'sheets': book.sheetnames, 'dimension': sheet.calculate_dimension(), 'rows': rows}))
)PY";

struct TReadBack {
    std::vector<std::string> Sheets;
    std::string Dimension;
    TRows Rows;
};

TReadBack ReadWithOpenpyxl(const std::string& file)
{
    const QJsonObject dump = RunPython(OpenpyxlDump, {QString::fromStdString(file)}).object();
    TReadBack read;
    for (const QJsonValue name : dump["sheets"].toArray())
        read.Sheets.push_back(name.toString().toStdString());
    read.Dimension = dump["dimension"].toString().toStdString();
    for (const QJsonValue row : dump["rows"].toArray()) {
        std::vector<std::string>& cells = read.Rows.emplace_back();
        for (const QJsonValue cell : row.toArray())
            cells.push_back(cell.toString().toStdString());
    }
    return read;
}

// "A1:C2" for 2 rows of 3 columns: Excel's name of the area a table covers ("A1:A1" empty).
std::string Area(std::size_t rows, std::size_t cols)
{
    std::string column;
    for (std::size_t n = cols == 0 ? 1 : cols; n > 0; n = (n - 1) / 26)
        column.insert(column.begin(), static_cast<char>('A' + (n - 1) % 26));
    return "A1:" + column + std::to_string(rows == 0 ? 1 : rows);
}

// Every test's files in a folder of its own, with the temporary folder inside it.
class XlsxTest : public ::testing::Test {
protected:
    XlsxTest() { std::filesystem::create_directory(m_dir.Path() / "tmp"); }

    [[nodiscard]] std::string File(const std::string& name) const { return m_dir.File(name); }
    [[nodiscard]] std::string TemporaryFolder() const { return m_dir.File("tmp"); }
    // The files beside the exports, the temporary folder left out.
    [[nodiscard]] std::set<std::string> Files() const
    {
        std::set<std::string> names = m_dir.Names();
        names.erase("tmp");
        return names;
    }
    [[nodiscard]] std::set<std::string> Temporaries() const { return m_dir.Names("tmp"); }

    TempFolder m_dir;
    EnvironmentGuard m_tmpDir{"TMPDIR", m_dir.File("tmp")};
};

// --- every cell as text ------------------------------------------------------------------------

struct TRoundTripCase {
    const char* Name;
    std::function<TRows()> Rows;
    std::optional<TRows> Expected; // the rows' own texts, a blank for "", when not given
};

void PrintTo(const TRoundTripCase& c, std::ostream* os) { *os << c.Name; }

TRows ExpectedRows(const TRoundTripCase& c, const TRows& rows)
{
    if (c.Expected)
        return *c.Expected;
    TRows expected = rows;
    for (auto& row : expected)
        for (std::string& cell : row)
            cell = cell.empty() ? Blank : cell;
    return expected;
}

TRows MostColumns()
{
    TRows rows(2);
    for (int col = 0; col < 16384; ++col) {
        rows[0].push_back(std::string("h").append(std::to_string(col)));
        rows[1].push_back(col % 3 == 0 ? "" : std::to_string(col));
    }
    return rows;
}

const std::vector<TRoundTripCase>& RoundTripCases()
{
    static const std::vector<TRoundTripCase> cases{
        {"NumbersFormulasAndDatesStayText",
         [] {
             return TRows{{"Name", "Code", "Sum", "Amount", "Date", "Flag"},
                          {"Ann", "007", "=1+1", "1e5", "2024-01-31", "TRUE"},
                          {"Bob", "", "-3.50", "", "", "12%"}};
         },
         {}},
        {"SpacesTabsAndLineBreaks",
         [] { return TRows{{" lead", "trail ", "  ", "a\nb", "a\r\nb", "a\rb", "\tt", "two\n\nlines\n"}}; },
         {}},
        // NUL ends a C string and no cell holds it: U+FFFD.
        {"ControlCharacters",
         [] { return TRows{{"\x01", "bell\x07", "esc\x1B[0m", "\x1F" "end", std::string("nul\0byte", 8), "del\x7F"}}; },
         TRows{{"\x01", "bell\x07", "esc\x1B[0m", "\x1F" "end", "nul" + Replacement + "byte", "del\x7F"}}},
        // Readers turn "_xHHHH_" into the character it names; in a cell's text it stays text.
        {"EscapePatternsStayText",
         [] {
             return TRows{{"_x0041_", "_x005F_", "a_x000D_b", "_x0041__x0042_", "_x0041_x0042_", "__x0041_", "_X0041_",
                           "_x004G_", "_x0041"}};
         },
         {}},
        {"BytesThatAreNotUtf8AndNonCharacters",
         [] { return TRows{{"a\xFF" "b", "cut \xC3", "\xED\xA0\x80", "x\xEF\xBF\xBE" "y", "\xEF\xBF\xBF"}}; },
         TRows{{"a" + Replacement + "b", "cut " + Replacement, Replacement + Replacement + Replacement,
                "x" + Replacement + "y", Replacement}}},
        {"ScriptsAndEmoji",
         [] {
             return TRows{{"M\xC3\xBCller", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                           "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC", "smile " + Smile, Smile}};
         },
         {}},
        // 32,767 UTF-16 units each, Excel's most.
        {"LongestCells", [] { return TRows{{Repeat("x", 32767), Repeat(Smile, 16383) + "x"}}; }, {}},
        // Blanks keep the last row and column in the sheet's area.
        {"EmptyCellsAtTheEnds", [] { return TRows{{"", "b", ""}, {"", "", ""}}; }, {}},
        {"EmptyTable", [] { return TRows{}; }, {}},
        {"MostColumns", [] { return MostColumns(); }, {}},
    };
    return cases;
}

class XlsxRoundTrip : public XlsxTest, public ::testing::WithParamInterface<TRoundTripCase> {};

TEST_P(XlsxRoundTrip, ReadsBackEveryCellAsTextInItsPlace)
{
    const TRoundTripCase& c = GetParam();
    const TRows rows = c.Rows();
    const TTextTable table(rows);
    ExportXlsx(table, File("out.xlsx"));

    const TReadBack read = ReadWithOpenpyxl(File("out.xlsx"));
    EXPECT_EQ(read.Sheets, std::vector<std::string>{"Worksheet"});
    EXPECT_EQ(read.Dimension, Area(rows.size(), static_cast<std::size_t>(table.ColCount())));
    EXPECT_EQ(FirstDifference(ExpectedRows(c, rows), read.Rows), "");
    EXPECT_EQ(Files(), std::set<std::string>{"out.xlsx"});
    EXPECT_TRUE(Temporaries().empty());
}

INSTANTIATE_TEST_SUITE_P(Export, XlsxRoundTrip, ::testing::ValuesIn(RoundTripCases()),
                         [](const ::testing::TestParamInfo<TRoundTripCase>& info) { return std::string(info.param.Name); });

// Prints, for each CSV file LibreOffice wrote, its rows as lists of [quoted, text]: with
// every text cell quoted, an unquoted field is a number or an empty cell.
constexpr const char* LibreOfficeCsvDump = R"PY(
import json, os, sys
def fields(text):
    rows, row, i, n = [], [], 0, len(text)
    while i < n:
        if text[i] == '"':
            value, j = [], i + 1
            while True:
                k = text.index('"', j)
                value.append(text[j:k])
                if text[k + 1:k + 2] == '"':
                    value.append('"')
                    j = k + 2
                else:
                    i = k + 1
                    break
            row.append([True, ''.join(value)])
        else:
            k = i
            while k < n and text[k] not in ',\n':
                k += 1
            row.append([False, text[i:k]])
            i = k
        if i >= n or text[i] == '\n':
            rows.append(row)
            row = []
        i += 1
    return rows
out = {}
for name in sys.argv[1:]:
    path = name[:-len('.xlsx')] + '.csv'
    if os.path.exists(path):
        with open(path, encoding='utf-8', newline='') as f:
            out[os.path.basename(name)] = fields(f.read())
print(json.dumps(out))
)PY";

// LibreOffice's CSV export: comma, quote, UTF-8, every text cell quoted, the first sheet.
const QString LibreOfficeCsv = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false,false");

// All the files in one run of LibreOffice (each start takes seconds), in a profile of its own.
QJsonObject ReadWithLibreOffice(const std::string& folder, const std::vector<std::string>& files)
{
    QStringList arguments{QStringLiteral("-env:UserInstallation=file://%1/lo-profile").arg(QString::fromStdString(folder)),
                          QStringLiteral("--headless"), QStringLiteral("--convert-to"), LibreOfficeCsv,
                          QStringLiteral("--outdir"), QString::fromStdString(folder)};
    QStringList names;
    for (const std::string& file : files)
        names << QString::fromStdString(file);
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"), arguments + names);
    if (!soffice.waitForFinished(600000) || soffice.exitStatus() != QProcess::NormalExit || soffice.exitCode() != 0)
        throw std::runtime_error("soffice failed: " + soffice.readAllStandardError().toStdString());
    return RunPython(LibreOfficeCsvDump, names).object();
}

// LibreOffice opens every workbook of the cases above and finds each text as a text cell in
// its place, no cell where the table has an empty one. It keeps a line break as LF alone.
TEST_F(XlsxTest, LibreOfficeReadsEveryTextAsATextCell)
{
    std::vector<std::string> files;
    for (const TRoundTripCase& c : RoundTripCases()) {
        files.push_back(File(std::string(c.Name) + ".xlsx"));
        ExportXlsx(TTextTable(c.Rows()), files.back());
    }
    const QJsonObject read = ReadWithLibreOffice(m_dir.Path().string(), files);

    for (const TRoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.Name);
        const TRows expected = ExpectedRows(c, c.Rows());
        ASSERT_TRUE(read.contains(QString::fromLatin1(c.Name) + QStringLiteral(".xlsx")));
        const QJsonArray rows = read[QString::fromLatin1(c.Name) + QStringLiteral(".xlsx")].toArray();
        int found = 0;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const QJsonArray fields = rows[row].toArray();
            for (qsizetype col = 0; col < fields.size(); ++col) {
                const bool quoted = fields[col].toArray()[0].toBool();
                const std::string text = fields[col].toArray()[1].toString().toStdString();
                if (!quoted && text.empty())
                    continue;
                ++found;
                const auto r = static_cast<std::size_t>(row);
                const auto k = static_cast<std::size_t>(col);
                ASSERT_LT(r, expected.size()) << "row " << row;
                ASSERT_LT(k, expected[r].size()) << "row " << row << ", column " << col;
                std::string want = expected[r][k];
                for (std::size_t at = want.find("\r\n"); at != std::string::npos; at = want.find("\r\n", at))
                    want.erase(at, 1);
                EXPECT_TRUE(quoted) << "row " << row << ", column " << col << " is no text cell";
                EXPECT_EQ(Visible(text), Visible(want)) << "row " << row << ", column " << col;
            }
        }
        int texts = 0;
        for (const auto& row : expected)
            for (const std::string& cell : row)
                texts += cell == Blank ? 0 : 1;
        EXPECT_EQ(found, texts);
    }
}

// The most rows a sheet holds: openpyxl finds the sheet's area ending at the last one, and the
// sheet's XML (read with Python's zipfile: openpyxl takes 20 s over a million rows) holds every
// row with its text. Every entry is a plain zip one (version 2.0 to extract, in the central
// directory and in its own header), as Excel has them below 4 GiB, the streamed sheet too.
TEST_F(XlsxTest, TakesTheMostRows)
{
    constexpr const char* CountRows = R"PY(
import json, re, struct, sys, zipfile
from openpyxl import load_workbook
dimension = load_workbook(sys.argv[1], read_only=True).worksheets[0].calculate_dimension()
archive = zipfile.ZipFile(sys.argv[1])
xml = archive.read('xl/worksheets/sheet1.xml')
raw = open(sys.argv[1], 'rb').read()
versions = set()
for entry in archive.infolist():
    versions.add(entry.extract_version)
    versions.add(struct.unpack('<H', raw[entry.header_offset + 4:entry.header_offset + 6])[0])
rows = [int(r) for r in re.findall(rb'<row r="([0-9]+)"', xml)]
print(json.dumps({'dimension': dimension, 'rows': len(rows), 'inOrder': rows == list(range(1, len(rows) + 1)),
                  'texts': sorted(set(t.decode() for t in re.findall(rb'<t>([^<]*)</t>', xml))),
                  'versions': sorted(versions)}))
)PY";
    ExportXlsx(TUniformTable(1048576, 1, "r"), File("out.xlsx"));
    const QJsonObject read = RunPython(CountRows, {QString::fromStdString(File("out.xlsx"))}).object();
    EXPECT_EQ(read["dimension"].toString(), QStringLiteral("A1:A1048576"));
    EXPECT_EQ(read["rows"].toInt(), 1048576);
    EXPECT_TRUE(read["inOrder"].toBool());
    EXPECT_EQ(read["texts"].toArray(), QJsonArray{QStringLiteral("r")});
    EXPECT_EQ(read["versions"].toArray(), QJsonArray{20});
}

TEST_F(XlsxTest, ReplacesAnExistingFileWhole)
{
    WriteWholeFile(File("out.xlsx"), Repeat("old bytes, longer than the new file ", 2000));
    ExportXlsx(TTextTable({{"new"}}), File("out.xlsx"));
    EXPECT_EQ(ReadWithOpenpyxl(File("out.xlsx")).Rows, (TRows{{"new"}}));
    EXPECT_EQ(Files(), std::set<std::string>{"out.xlsx"});
    EXPECT_TRUE(Temporaries().empty());
}

// --- refused tables ------------------------------------------------------------------------------

struct TRefusalCase {
    const char* Name;
    std::function<std::unique_ptr<grid::IReadOnlyTable>()> Table;
    const char* Message;
};

void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Name; }

class XlsxRefusal : public XlsxTest, public ::testing::WithParamInterface<TRefusalCase> {};

// Refused before anything is written: the existing file keeps its bytes, a new name gets no
// file, and no temporary file is left.
TEST_P(XlsxRefusal, WritesNothing)
{
    const TRefusalCase& c = GetParam();
    const std::unique_ptr<grid::IReadOnlyTable> table = c.Table();
    const std::string oldBytes("old content\r\n\0\xFF", 15);
    WriteWholeFile(File("existing.xlsx"), oldBytes);
    EXPECT_EQ(ErrorMessage<ETableTooLarge>([&] { ExportXlsx(*table, File("existing.xlsx")); }), c.Message);
    EXPECT_EQ(ErrorMessage<ETableTooLarge>([&] { ExportXlsx(*table, File("new.xlsx")); }), c.Message);
    EXPECT_EQ(ReadWholeFile(File("existing.xlsx")), oldBytes);
    EXPECT_EQ(Files(), std::set<std::string>{"existing.xlsx"});
    EXPECT_TRUE(Temporaries().empty());
}

std::unique_ptr<grid::IReadOnlyTable> Rows(TRows rows)
{
    return std::make_unique<TTextTable>(std::move(rows));
}

INSTANTIATE_TEST_SUITE_P(
    Export, XlsxRefusal,
    ::testing::Values(
        TRefusalCase{"TooManyRows", [] { return std::make_unique<TUniformTable>(1048577, 1, "r"); },
                     "Excel 2007-365 workbook holds at most 1,048,576 rows; the table has 1,048,577."},
        TRefusalCase{"TooManyColumns", [] { return std::make_unique<TUniformTable>(1, 16385, "c"); },
                     "Excel 2007-365 workbook holds at most 16,384 columns; the table has 16,385."},
        TRefusalCase{"CellTooLong", [] { return Rows({{"a", "b"}, {"c", Repeat("x", 32768)}}); },
                     "Excel 2007-365 workbook holds at most 32,767 characters in a cell; "
                     "the cell in row 2, column 2 has 32,768."},
        // 16,384 characters, but each takes two UTF-16 units, Excel's measure.
        TRefusalCase{"CellTooLongInUtf16Units", [] { return Rows({{Repeat(Smile, 16384)}}); },
                     "Excel 2007-365 workbook holds at most 32,767 characters in a cell; "
                     "the cell in row 1, column 1 has 32,768."},
        // 32,767 characters, but each "_x0041_" is written as "_x005F_x0041_" to stay text.
        TRefusalCase{"CellTooLongWithItsEscapes", [] { return Rows({{Repeat("_x0041_", 4681)}}); },
                     "Excel 2007-365 workbook holds at most 32,767 characters in a cell; "
                     "the cell in row 1, column 1 has 60,853."}),
    [](const ::testing::TestParamInfo<TRefusalCase>& info) { return std::string(info.param.Name); });

// --- failures ------------------------------------------------------------------------------------

TEST_F(XlsxTest, FolderThatDoesNotExistIsReported)
{
    const std::string file = File("missing/out.xlsx");
    EXPECT_EQ(ErrorMessage<std::runtime_error>([&] { ExportXlsx(TTextTable({{"a"}}), file); }),
              "Unable to create file \"" + file + "\"");
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(XlsxTest, TemporaryFolderThatDoesNotExistIsReported)
{
    const std::string missing = File("tmp/missing");
    const EnvironmentGuard tmpDir("TMPDIR", missing);
    WriteWholeFile(File("out.xlsx"), "old");
    EXPECT_EQ(ErrorMessage<std::runtime_error>([&] { ExportXlsx(TTextTable({{"a"}}), File("out.xlsx")); }),
              TemporaryFilesFailed(missing));
    EXPECT_EQ(ReadWholeFile(File("out.xlsx")), "old");
    EXPECT_EQ(Files(), std::set<std::string>{"out.xlsx"});
    EXPECT_TRUE(Temporaries().empty());
}

// Rows that deflate shrinks to almost nothing: the sheet's XML is far larger than the file.
TRows RepetitiveRows()
{
    TRows rows;
    for (int row = 0; row < 20000; ++row)
        rows.push_back({"a repeated cell", "another one", std::to_string(row % 10)});
    return rows;
}

// The file size limit stands for a disk that fills up: the export fails with `message` instead
// of leaving a broken workbook, and the old file stays.
void ExpectFailureUnderFileSizeLimit(const std::string& file, rlim_t limit, const std::string& message)
{
    const TTextTable table(RepetitiveRows());
    WriteWholeFile(file, "old");
    std::string thrown;
    {
        const FileSizeLimit full(limit);
        ASSERT_TRUE(full.Ok());
        thrown = ErrorMessage<std::runtime_error>([&] { ExportXlsx(table, file); });
    }
    EXPECT_EQ(thrown, message) << "at " << limit << " bytes";
    EXPECT_EQ(ReadWholeFile(file), "old");
}

// libxlsxwriter does not see its writes into its temporary files fail: a package part cut
// short anywhere, down to none of it, is found, whichever part the limit stops. Its largest
// part, the theme, has 6,995 bytes; above that the package is whole.
TEST_F(XlsxTest, TemporaryFolderThatFillsUpFailsTheExport)
{
    for (rlim_t limit = 0; limit < 7000; limit += 250)
        ExpectFailureUnderFileSizeLimit(File("kept.xlsx"), limit, TemporaryFilesFailed(TemporaryFolder()));
    EXPECT_EQ(Files(), std::set<std::string>{"kept.xlsx"});
    EXPECT_TRUE(Temporaries().empty());
}

// The workbook itself, beside the target, stops half way.
TEST_F(XlsxTest, DiskThatFillsUpFailsTheExport)
{
    ExportXlsx(TTextTable(RepetitiveRows()), File("complete.xlsx"));
    const auto complete = static_cast<rlim_t>(ReadWholeFile(File("complete.xlsx")).size());
    ExpectFailureUnderFileSizeLimit(File("kept.xlsx"), complete / 2,
                                    "Stream write error: File too large (" + File("kept.xlsx") + ")");
    EXPECT_EQ(Files(), (std::set<std::string>{"complete.xlsx", "kept.xlsx"}));
    EXPECT_TRUE(Temporaries().empty());
}

// The descriptors this process has open.
int OpenFiles()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// The work is reported to its total; a cancel at any report leaves the old file, and no file
// behind, open or in the temporary folder.
TEST_F(XlsxTest, ReportsTheRowsAndACancelLeavesNothingBehind)
{
    const TUniformTable table(5000, 2, "cell");
    TRecordingProgress progress;
    ExportXlsx(table, File("out.xlsx"), progress);
    EXPECT_TRUE(RanToItsTotal(progress.Reports()));
    const int reports = static_cast<int>(progress.Reports().size());
    ASSERT_GE(reports, 4);

    WriteWholeFile(File("kept.xlsx"), "old");
    const int openBefore = OpenFiles();
    for (int cancelAt = 1; cancelAt <= reports; ++cancelAt) {
        TRecordingProgress cancelling(cancelAt);
        EXPECT_THROW(ExportXlsx(table, File("kept.xlsx"), cancelling), io::ECancelled) << "cancel at " << cancelAt;
        EXPECT_EQ(ReadWholeFile(File("kept.xlsx")), "old") << "cancel at " << cancelAt;
        EXPECT_EQ(Files(), (std::set<std::string>{"out.xlsx", "kept.xlsx"})) << "cancel at " << cancelAt;
        EXPECT_TRUE(Temporaries().empty()) << "cancel at " << cancelAt;
        EXPECT_EQ(OpenFiles(), openBefore) << "cancel at " << cancelAt;
    }
}

} // namespace
} // namespace quillon::exports
