// The spreadsheet ExportOds writes, read back by odfpy (Debian's python3-odf) and python's
// zipfile: one sheet, "Worksheet", every cell a text cell holding the cell's exact text, the
// package laid out as readers expect, and failures that leave an existing file as it was.
//
// A paragraph's text is read twice: as odfpy's teletype gives it, and as a reader that
// collapses white space the OpenDocument way would see it (literal spaces at a paragraph's
// ends or after white space, a tab included, dropped; tabs kept, as LibreOffice keeps them).
// Both must be the cell's text, so that no space is lost to a reader that collapses.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/OdsWriter.h"
#include "TextTable.h"
#include "tests/support/TestFiles.h"

namespace quillon::exports {
namespace {

namespace fs = std::filesystem;
using quillon::testing::ErrorMessage;
using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::Visible;
using quillon::testing::WriteWholeFile;
using ::testing::ElementsAre;
using ::testing::Pair;

using TCells = std::vector<std::vector<std::string>>;

using TCellsTable = testing_support::TTextTable;

// Prints the sheets as JSON: [{"name", "columns", "rows": [[[value-type, teletype text,
// collapsed text], ...], ...]}]. Paragraphs are joined with "\n".
constexpr const char* ReadSheets = R"PY(
import json, sys
from odf import teletype
from odf.namespaces import TEXTNS
from odf.opendocument import load
from odf.table import Table, TableColumn, TableRow, TableCell
from odf.text import P

def collapsed(paragraph):
    chars = []  # (character, whether it is literal white space)
    def walk(node):
        for child in node.childNodes:
            if child.nodeType == child.TEXT_NODE:
                for c in child.data:
                    if c == '\t':
                        chars.append((c, True))  # kept, as LibreOffice keeps it
                    elif c in ' \r\n':
                        if chars and not chars[-1][1]:
                            chars.append((' ', True))
                    else:
                        chars.append((c, False))
            elif child.qname == (TEXTNS, 's'):
                chars.extend([(' ', False)] * int(child.getAttribute('c') or 1))
            elif child.qname == (TEXTNS, 'tab'):
                chars.append(('\t', False))
            elif child.qname == (TEXTNS, 'line-break'):
                chars.append(('\n', False))
            else:
                walk(child)
    walk(paragraph)
    while chars and chars[-1] == (' ', True):
        chars.pop()
    return ''.join(c for c, _ in chars)

sheets = []
for table in load(sys.argv[1]).spreadsheet.getElementsByType(Table):
    rows = []
    for row in table.getElementsByType(TableRow):
        cells = []
        for cell in row.getElementsByType(TableCell):
            paragraphs = cell.getElementsByType(P)
            cells.append([cell.getAttribute('valuetype') or '',
                          '\n'.join(teletype.extractText(p) for p in paragraphs),
                          '\n'.join(collapsed(p) for p in paragraphs)])
        rows.append(cells)
    columns = sum(int(c.getAttribute('numbercolumnsrepeated') or 1) for c in table.getElementsByType(TableColumn))
    sheets.append({'name': table.getAttribute('name'), 'columns': columns, 'rows': rows})
print(json.dumps(sheets))
)PY";

// Prints the package as JSON: its entries in order with their compression and extra fields,
// the bytes after the first local header's fixed part, the first failing CRC, the manifest's
// entries and the root element and office:version of each XML part.
constexpr const char* ReadPackage = R"PY(
import json, sys, zipfile
import xml.etree.ElementTree as ET
OFFICE = '{urn:oasis:names:tc:opendocument:xmlns:office:1.0}'
MANIFEST = '{urn:oasis:names:tc:opendocument:xmlns:manifest:1.0}'
with zipfile.ZipFile(sys.argv[1]) as z:
    entries = [[i.filename, i.compress_type, i.extra.hex()] for i in z.infolist()]
    manifest = ET.fromstring(z.read('META-INF/manifest.xml'))
    files = [[e.get(MANIFEST + 'full-path'), e.get(MANIFEST + 'media-type')] for e in manifest]
    roots = {}
    for name in ('content.xml', 'styles.xml', 'meta.xml'):
        root = ET.fromstring(z.read(name))
        roots[name] = [root.tag.replace(OFFICE, 'office:'), root.get(OFFICE + 'version')]
    out = {'entries': entries, 'mimetype': z.read('mimetype').decode(), 'bad': z.testzip() or '',
           'manifest_version': manifest.get(MANIFEST + 'version'), 'files': files, 'roots': roots}
with open(sys.argv[1], 'rb') as f:
    out['head'] = f.read(38 + 46)[30:].decode('latin-1')
print(json.dumps(out))
)PY";

// Runs Debian's python3 (where python3-odf is) on `script` with the file as its argument
// and returns its output as JSON; a failed run fails the test.
QJsonDocument RunPython(const char* script, const std::string& file)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), QString::fromStdString(file)});
    const bool finished = python.waitForFinished(60000);
    const QByteArray output = python.readAllStandardOutput();
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(output);
}

std::string Utf8(const QJsonValue& value)
{
    return value.toString().toStdString();
}

// A cell as read back.
struct TReadCell {
    std::string Type;
    std::string Text;
    std::string Collapsed;
};

struct TReadSheet {
    std::string Name;
    int Columns = 0;
    std::vector<std::vector<TReadCell>> Rows;
};

std::vector<TReadSheet> ReadBack(const std::string& file)
{
    std::vector<TReadSheet> sheets;
    for (const QJsonValue sheetValue : RunPython(ReadSheets, file).array()) {
        const QJsonObject sheet = sheetValue.toObject();
        TReadSheet read{Utf8(sheet["name"]), sheet["columns"].toInt(), {}};
        for (const QJsonValue row : sheet["rows"].toArray()) {
            read.Rows.emplace_back();
            for (const QJsonValue cell : row.toArray()) {
                const QJsonArray fields = cell.toArray();
                read.Rows.back().push_back({Utf8(fields[0]), Utf8(fields[1]), Utf8(fields[2])});
            }
        }
        sheets.push_back(std::move(read));
    }
    return sheets;
}

// Compares every cell: a text cell whose text, read both ways, is `expected`'s.
void ExpectTextCells(const TReadSheet& sheet, const TCells& expected)
{
    ASSERT_EQ(sheet.Rows.size(), expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row) {
        ASSERT_EQ(sheet.Rows[row].size(), expected[row].size()) << "row " << row;
        for (std::size_t col = 0; col < expected[row].size(); ++col) {
            const TReadCell& cell = sheet.Rows[row][col];
            const std::string& text = expected[row][col];
            EXPECT_EQ(cell.Type, "string") << "row " << row << ", col " << col;
            EXPECT_EQ(Visible(cell.Text), Visible(text)) << "row " << row << ", col " << col;
            EXPECT_EQ(Visible(cell.Collapsed), Visible(text)) << "collapsed, row " << row << ", col " << col;
        }
    }
}

TEST(OdsWriter, WritesEveryCellAsTextInPlaceOnOneSheet)
{
    TempFolder dir;
    const std::string file = dir.File("table.ods");
    const TCells cells{{"Name", "Code", "Sum", ""}, {"Ann", "007", "=1+2", "1.5"}, {"", "", "x", ""}};
    ExportOds(TCellsTable(cells), file);

    const auto sheets = ReadBack(file);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Name, "Worksheet");
    EXPECT_EQ(sheets[0].Columns, 4);
    ExpectTextCells(sheets[0], cells);
    EXPECT_EQ(dir.Names(), std::set<std::string>{"table.ods"});
}

struct TextCase {
    const char* Name;
    std::string Cell;
    std::string Expected;
};

void PrintTo(const TextCase& textCase, std::ostream* out)
{
    *out << textCase.Name;
}

std::string Long300()
{
    std::string text;
    while (text.size() < 300)
        text += "0123456789 abcdefghi, ";
    text.resize(300);
    return text;
}

const std::vector<TextCase>& TextCases()
{
    static const std::vector<TextCase> cases{
        {"Plain", "plain text", "plain text"},
        {"LeadingZeros", "007", "007"},
        {"Formula", "=1+2", "=1+2"},
        {"Accents", "Ærøskøbing, café, naïve", "Ærøskøbing, café, naïve"},
        {"NonLatin", "日本語 Ελληνικά русский 😀", "日本語 Ελληνικά русский 😀"},
        {"Long300", Long300(), Long300()},
        {"RunOfSpaces", "a  b     c", "a  b     c"},
        {"LeadingSpace", " a", " a"},
        {"LeadingSpaces", "   a", "   a"},
        {"TrailingSpaces", "a  ", "a  "},
        {"TrailingSpace", "a ", "a "},
        {"OnlySpaces", "   ", "   "},
        {"Tab", "a\tb", "a\tb"},
        {"SpacesAroundTab", "a \t b\t", "a \t b\t"},
        {"CrLf", "one\r\ntwo", "one\ntwo"},
        {"Lf", "one\ntwo", "one\ntwo"},
        {"Cr", "one\rtwo", "one\ntwo"},
        {"EmptyLines", "\r\na\n\n b \r", "\na\n\n b \n"},
        {"Markup", "a & b < c > d \"e\" 'f'", "a & b < c > d \"e\" 'f'"},
        {"ControlBytes", std::string("a\x01" "b\x1F" "c\0d\x0B", 8), "a\uFFFDb\uFFFDc\uFFFDd\uFFFD"},
        {"InvalidUtf8", "a\xFF" "b\xC3", "a\uFFFDb\uFFFD"},
        {"OverlongAndSurrogate", "\xC0\xAF|\xED\xA0\x80", "\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD"},
        // One U+FFFD for each of these whole characters, not one per byte.
        {"NotXmlCharacters", "\xEF\xBF\xBE" "a\xEF\xBF\xBF.", "\uFFFDa\uFFFD."},
        {"Empty", "", ""},
    };
    return cases;
}

// All cases go into one file, a case a row between two cells naming it, and are read back
// once; each case then checks its own row.
class OdsCellText : public ::testing::TestWithParam<TextCase> {
protected:
    static void SetUpTestSuite()
    {
        TCells rows;
        for (const TextCase& c : TextCases())
            rows.push_back({c.Name, c.Cell, c.Name});
        TempFolder dir;
        const std::string file = dir.File("texts.ods");
        ExportOds(TCellsTable(rows), file);
        const auto sheets = ReadBack(file);
        if (sheets.size() == 1)
            s_sheet = sheets[0];
    }
    static void TearDownTestSuite() { s_sheet.reset(); }

    static inline std::optional<TReadSheet> s_sheet;
};

TEST_P(OdsCellText, ReadsBackAsTheCellsText)
{
    ASSERT_TRUE(s_sheet.has_value());
    std::size_t row = 0;
    while (row < TextCases().size() && std::string_view(TextCases()[row].Name) != GetParam().Name)
        ++row;
    ASSERT_LT(row, s_sheet->Rows.size());
    TReadSheet own{s_sheet->Name, s_sheet->Columns, {s_sheet->Rows[row]}};
    ExpectTextCells(own, {{GetParam().Name, GetParam().Expected, GetParam().Name}});
}

INSTANTIATE_TEST_SUITE_P(Cells, OdsCellText, ::testing::ValuesIn(TextCases()),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.Name); });

struct EmptyCase {
    const char* Name;
    int Cols;
    int Rows;
};

void PrintTo(const EmptyCase& emptyCase, std::ostream* out)
{
    *out << emptyCase.Name;
}

class OdsEmptyTable : public ::testing::TestWithParam<EmptyCase> {};

// A table needs a column and a row with a cell to be a valid document: the sheet has them,
// all without text.
TEST_P(OdsEmptyTable, IsOneSheetWithoutText)
{
    TempFolder dir;
    const std::string file = dir.File("empty.ods");
    ExportOds(TCellsTable(TCells(static_cast<std::size_t>(GetParam().Rows)), GetParam().Cols), file);

    const auto sheets = ReadBack(file);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Name, "Worksheet");
    EXPECT_GE(sheets[0].Columns, 1);
    ASSERT_FALSE(sheets[0].Rows.empty());
    for (const auto& row : sheets[0].Rows) {
        ASSERT_FALSE(row.empty());
        for (const TReadCell& cell : row)
            EXPECT_EQ(cell.Text, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, OdsEmptyTable,
                         ::testing::Values(EmptyCase{"NoCells", 0, 0}, EmptyCase{"NoColumns", 0, 3},
                                           EmptyCase{"NoRows", 4, 0}),
                         [](const ::testing::TestParamInfo<EmptyCase>& info) { return std::string(info.param.Name); });

TEST(OdsWriter, PackageStartsWithTheStoredMediaType)
{
    TempFolder dir;
    const std::string file = dir.File("layout.ods");
    ExportOds(TCellsTable(TCells{{"a", "b"}}), file);

    const QJsonObject package = RunPython(ReadPackage, file).object();
    std::vector<std::pair<std::string, int>> entries;
    for (const QJsonValue entry : package["entries"].toArray())
        entries.emplace_back(Utf8(entry.toArray()[0]), entry.toArray()[1].toInt());
    constexpr int Stored = 0;
    constexpr int Deflated = 8;
    EXPECT_THAT(entries, ElementsAre(Pair("mimetype", Stored), Pair("META-INF/manifest.xml", Deflated),
                                     Pair("content.xml", Deflated), Pair("styles.xml", Deflated),
                                     Pair("meta.xml", Deflated)));
    const std::string mediaType = "application/vnd.oasis.opendocument.spreadsheet";
    EXPECT_EQ(Utf8(package["entries"].toArray()[0].toArray()[2]), "") << "extra fields of mimetype";
    EXPECT_EQ(Utf8(package["mimetype"]), mediaType);
    // Readers that sniff the type find the name and the media type right after the first
    // local header, which therefore has no extra field.
    EXPECT_EQ(Utf8(package["head"]), std::string("mimetype").append(mediaType));
    EXPECT_EQ(Utf8(package["bad"]), "");

    EXPECT_EQ(Utf8(package["manifest_version"]), "1.2");
    std::vector<std::pair<std::string, std::string>> files;
    for (const QJsonValue entry : package["files"].toArray())
        files.emplace_back(Utf8(entry.toArray()[0]), Utf8(entry.toArray()[1]));
    EXPECT_THAT(files, ElementsAre(Pair("/", mediaType), Pair("content.xml", "text/xml"),
                                   Pair("styles.xml", "text/xml"), Pair("meta.xml", "text/xml")));
    const QJsonObject roots = package["roots"].toObject();
    EXPECT_EQ(roots["content.xml"].toVariant().toStringList(), QStringList({"office:document-content", "1.2"}));
    EXPECT_EQ(roots["styles.xml"].toVariant().toStringList(), QStringList({"office:document-styles", "1.2"}));
    EXPECT_EQ(roots["meta.xml"].toVariant().toStringList(), QStringList({"office:document-meta", "1.2"}));
}

TEST(OdsWriter, ReplacesAnExistingFileAndKeepsALinkALink)
{
    TempFolder dir;
    const std::string target = dir.File("target.ods");
    const std::string link = dir.File("link.ods");
    WriteWholeFile(target, "old bytes that are no spreadsheet");
    fs::create_symlink(target, link);

    ExportOds(TCellsTable(TCells{{"new"}}), link);

    EXPECT_TRUE(fs::is_symlink(link));
    const auto sheets = ReadBack(target);
    ASSERT_EQ(sheets.size(), 1u);
    ExpectTextCells(sheets[0], {{"new"}});
    EXPECT_EQ(dir.Names(), (std::set<std::string>{"link.ods", "target.ods"}));
}

struct CreateFailureCase {
    const char* Name;
    const char* Target; // inside the test's folder, which also holds "folder/"
};

void PrintTo(const CreateFailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.Name;
}

class OdsCreateFailure : public ::testing::TestWithParam<CreateFailureCase> {};

TEST_P(OdsCreateFailure, NamesTheFileAndLeavesNothingBehind)
{
    TempFolder dir;
    fs::create_directory(dir.Path() / "folder");
    const std::string target = dir.File(GetParam().Target);

    EXPECT_EQ(ErrorMessage<std::exception>([&] { ExportOds(TCellsTable(TCells{{"a"}}), target); }),
              std::string("Unable to create file \"").append(target).append("\""));
    EXPECT_EQ(dir.Names(), std::set<std::string>{"folder"});
    EXPECT_TRUE(dir.Names("folder").empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, OdsCreateFailure,
                         ::testing::Values(CreateFailureCase{"FolderThatDoesNotExist", "missing/out.ods"},
                                           CreateFailureCase{"NameOfAFolder", "folder"}),
                         [](const ::testing::TestParamInfo<CreateFailureCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace quillon::exports
