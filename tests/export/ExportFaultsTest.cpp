// Every export against a disk that fills up half way, and against cells whose bytes are not
// UTF-8 or whose characters XML cannot carry. A full disk leaves the old file byte for byte
// and no temporary file; bad bytes still give a file its independent reader takes (Python's
// strict UTF-8 and html.parser for the page, xmllint for the XML document, python3-odf,
// python3-xlrd, python3-openpyxl).

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "TextTable.h"
#include "io/FileFaults.h"
#include "export/HtmlExport.h"
#include "export/OdsWriter.h"
#include "export/XlsWriter.h"
#include "export/XlsxWriter.h"
#include "export/XmlExport.h"
#include "tests/support/TestFiles.h"

namespace quillon::exports {
namespace {

using quillon::testing::ErrorMessage;
using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::Visible;
using quillon::testing::WriteWholeFile;
using testing_support::TRows;
using testing_support::TTextTable;

using TExport = void (*)(const grid::IReadOnlyTable& table, const std::string& fileName);

void Html(const grid::IReadOnlyTable& table, const std::string& fileName)
{
    ExportHtml(table, THtmlLook(), "t.csv", fileName);
}
void Xml(const grid::IReadOnlyTable& table, const std::string& fileName)
{
    ExportXml(table, "1/2/2026", fileName);
}
void Ods(const grid::IReadOnlyTable& table, const std::string& fileName)
{
    ExportOds(table, fileName);
}
void Xls(const grid::IReadOnlyTable& table, const std::string& fileName)
{
    ExportXls(table, fileName);
}
void Xlsx(const grid::IReadOnlyTable& table, const std::string& fileName)
{
    ExportXlsx(table, fileName);
}

struct TFormat {
    const char* Name;
    const char* Extension;
    TExport Write;
};

const TFormat Formats[] = {
    {"Html", ".html", &Html},
    {"Xml", ".xml", &Xml},
    {"Ods", ".ods", &Ods},
    {"Xls", ".xls", &Xls},
    {"Xlsx", ".xlsx", &Xlsx},
};

// --- a disk that fills up --------------------------------------------------------------------

// Past the 256 KiB file buffer in every format, and text deflate cannot shrink much, so that
// the disk fills while the writer is still at the table.
TRows LargeTable()
{
    TRows rows;
    unsigned state = 12345;
    for (int row = 0; row < 4000; ++row) {
        std::vector<std::string>& cells = rows.emplace_back();
        for (int col = 0; col < 3; ++col) {
            std::string cell;
            for (int i = 0; i < 40; ++i) {
                state = state * 1103515245u + 12345u;
                cell.push_back(static_cast<char>('0' + (state >> 16) % 75));
            }
            cells.push_back(cell);
        }
    }
    return rows;
}

struct TDiskFullCase {
    const TFormat* Format;
    const char* Where;
    double Fitting; // the part of the complete file that fits on the disk
};

void PrintTo(const TDiskFullCase& c, std::ostream* os) { *os << c.Format->Name << c.Where; }

class ExportOnAFullDisk : public ::testing::TestWithParam<TDiskFullCase> {};

TEST_P(ExportOnAFullDisk, FailsWithStreamWriteErrorAndLeavesTheOldFile)
{
    const TDiskFullCase& c = GetParam();
    static const TTextTable table(LargeTable());
    TempFolder dir;
    const std::string complete = dir.File(std::string("complete").append(c.Format->Extension));
    c.Format->Write(table, complete);
    const auto size = static_cast<double>(ReadWholeFile(complete).size());
    ASSERT_GT(size, 256 * 1024);

    const std::string kept = dir.File(std::string("kept").append(c.Format->Extension));
    const std::string old = "the old file's bytes\r\n";
    WriteWholeFile(kept, old);
    std::string message;
    {
        const io::TFileFaults diskFull({.FailWritesPast = static_cast<std::uint64_t>(size * c.Fitting)});
        message = ErrorMessage<std::exception>([&] { c.Format->Write(table, kept); });
    }
    EXPECT_EQ(message, "Stream write error: No space left on device (" + kept + ")");
    EXPECT_EQ(ReadWholeFile(kept), old);
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"complete" + std::string(c.Format->Extension),
                                                  "kept" + std::string(c.Format->Extension)}));
}

std::vector<TDiskFullCase> DiskFullCases()
{
    std::vector<TDiskFullCase> cases;
    for (const TFormat& format : Formats) {
        cases.push_back({&format, "NothingFits", 0.0});
        cases.push_back({&format, "FullHalfWay", 0.5});
        cases.push_back({&format, "FullAtTheLastBytes", 0.999});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportOnAFullDisk, ::testing::ValuesIn(DiskFullCases()),
                         [](const ::testing::TestParamInfo<TDiskFullCase>& info) {
                             return std::string(info.param.Format->Name).append(info.param.Where);
                         });

// --- bytes that are not UTF-8 ------------------------------------------------------------------

// One row: bytes every UTF-8 decoder reads as one U+FFFD each, between characters that must
// arrive as they are.
const std::vector<std::string> BadCells = {"a\xFF" "b", "cut \xC3", "\x80" "lead", "caf\xC3\xA9 \xF0\x9F\x98\x80",
                                           "\xFE\xFE"};
const std::vector<std::string> ReadCells = {"a\uFFFDb", "cut \uFFFD", "\uFFFDlead", "caf\u00E9 \U0001F600",
                                            "\uFFFD\uFFFD"};

// Each reader prints the cells it finds, in order, as one JSON array of strings.
constexpr const char* HtmlReader = R"PY(
import html.parser, json, sys
class Cells(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.cells, self.inside = [], False
    def handle_starttag(self, tag, attrs):
        if tag == 'td':
            self.cells.append('')
            self.inside = True
    def handle_endtag(self, tag):
        self.inside = self.inside and tag != 'td'
    def handle_data(self, data):
        if self.inside:
            self.cells[-1] += data
with open(sys.argv[1], 'rb') as f:
    page = f.read().decode('utf-8', errors='strict')
parser = Cells()
parser.feed(page)
print(json.dumps(parser.cells))
)PY";

constexpr const char* OdsReader = R"PY(
import json, sys
from odf.opendocument import load
from odf.table import TableCell
from odf import teletype
doc = load(sys.argv[1])
print(json.dumps([teletype.extractText(c) for c in doc.spreadsheet.getElementsByType(TableCell)]))
)PY";

constexpr const char* XlsReader = R"PY(
import json, sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print(json.dumps([sheet.cell_value(r, c) for r in range(sheet.nrows) for c in range(sheet.ncols)]))
)PY";

// openpyxl leaves the format's "_xHHHH_" escapes in the texts; its unescape() reads them.
constexpr const char* XlsxReader = R"PY(
import json, sys
from openpyxl import load_workbook
from openpyxl.utils.escape import unescape
sheet = load_workbook(sys.argv[1], read_only=True).worksheets[0]
print(json.dumps([unescape(c.value) for row in sheet.iter_rows() for c in row]))
)PY";

std::vector<std::string> ReadWithPython(const char* script, const std::string& file)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), QString::fromStdString(file)});
    const bool finished = python.waitForFinished(60000);
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    std::vector<std::string> cells;
    for (const QJsonValue cell : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        cells.push_back(cell.toString().toStdString());
    return cells;
}

// What `xmllint --xpath` prints, without the line break it adds; a document xmllint does not
// take fails the test.
std::string XmlLint(const std::string& file, const QString& xpath)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), xpath, QString::fromStdString(file)});
    const bool finished = lint.waitForFinished(60000);
    EXPECT_TRUE(finished && lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0)
        << lint.readAllStandardError().toStdString();
    std::string out = lint.readAllStandardOutput().toStdString();
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

std::vector<std::string> ReadXmlCells(const std::string& file)
{
    std::vector<std::string> cells;
    const int count = std::stoi(XmlLint(file, QStringLiteral("count(/grid/cell)")));
    for (int cell = 1; cell <= count; ++cell)
        cells.push_back(XmlLint(file, QStringLiteral("string(/grid/cell[%1])").arg(cell)));
    return cells;
}

// The cells of one row as the format's independent reader gives them.
std::vector<std::string> ReadCellsBack(const TFormat& format, const std::string& file)
{
    if (format.Write == &Html)
        return ReadWithPython(HtmlReader, file);
    if (format.Write == &Xml)
        return ReadXmlCells(file);
    if (format.Write == &Ods)
        return ReadWithPython(OdsReader, file);
    if (format.Write == &Xlsx)
        return ReadWithPython(XlsxReader, file);
    return ReadWithPython(XlsReader, file);
}

// Exports one row of `cells` in the format and expects its reader to give `expected`.
void ExpectReadBack(const TFormat& format, const std::vector<std::string>& cells,
                    const std::vector<std::string>& expected)
{
    TempFolder dir;
    const std::string file = dir.File(std::string("row").append(format.Extension));
    format.Write(TTextTable({cells}), file);
    const std::vector<std::string> read = ReadCellsBack(format, file);
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(Visible(read[i]), Visible(expected[i])) << "cell " << i;
}

class ExportOfBadBytes : public ::testing::TestWithParam<TFormat> {};

TEST_P(ExportOfBadBytes, GivesAFileItsReaderTakesWithReplacementCharacters)
{
    ExpectReadBack(GetParam(), BadCells, ReadCells);
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportOfBadBytes, ::testing::ValuesIn(Formats),
                         [](const ::testing::TestParamInfo<TFormat>& info) { return std::string(info.param.Name); });

// --- characters XML cannot carry ---------------------------------------------------------------

// U+FFFE and U+FFFF are whole characters of three bytes: where XML may not hold them (the
// page, the XML document, the ODS and XLSX sheets) each becomes one U+FFFD, not one per byte. The
// workbook's UTF-16 holds them as they are. A byte that is not UTF-8 beside them stays one
// U+FFFD of its own.
const std::vector<std::string> NonCharacterCells = {"a\xEF\xBF\xBE" "b", "\xEF\xBF\xBF\xEF\xBF\xBF",
                                                    "\xEF\xBF\xBE\xFF" "c", "\xEF\xBF"};
const std::vector<std::string> NonCharactersInMarkup = {"a\uFFFDb", "\uFFFD\uFFFD", "\uFFFD\uFFFDc",
                                                        "\uFFFD\uFFFD"};
const std::vector<std::string> NonCharactersInWorkbook = {"a\uFFFEb", "\uFFFF\uFFFF", "\uFFFE\uFFFDc",
                                                          "\uFFFD\uFFFD"};

class ExportOfNonCharacters : public ::testing::TestWithParam<TFormat> {};

TEST_P(ExportOfNonCharacters, GivesOneCharacterForEach)
{
    const TFormat& format = GetParam();
    ExpectReadBack(format, NonCharacterCells, format.Write == &Xls ? NonCharactersInWorkbook : NonCharactersInMarkup);
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportOfNonCharacters, ::testing::ValuesIn(Formats),
                         [](const ::testing::TestParamInfo<TFormat>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quillon::exports
