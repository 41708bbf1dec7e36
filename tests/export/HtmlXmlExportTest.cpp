// The HTML page and the XML document, compared whole with the lines they must hold: an
// empty grid, rows without columns, a header row, a table never saved, escapes, line
// breaks, the first-start style sheet; ColorToHtml's worked values; and every XML file read
// by xmllint, whatever bytes its cells hold.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "export/HtmlExport.h"
#include "export/XmlExport.h"
#include "grid/files/GridFile.h"
#include "grid/files/TableOnDisk.h"
#include "TextTable.h"
#include "tests/support/TestFiles.h"

namespace quillon::exports {
namespace {

using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::Visible;
using quillon::testing::WriteWholeFile;
using testing_support::TRows;

using testing_support::TTextTable;

// Ends each line with CR LF, the last one too, so a comparison with the whole file also checks its
// line ends and its final line break. An empty list gives an empty text.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    return text;
}

// The page around the table's lines, in the first start's look.
std::string Page(const std::string& title, const std::vector<std::string>& tableLines)
{
    // The title goes in as it is, in the head and above the table, so callers pass it already
    // escaped. The colours and sizes written out here are those of a THtmlLook whose colours and
    // font size were left alone; a change of those defaults must be made here too. The heading is
    // one point larger than the body, 11pt against 10pt.
    std::vector<std::string> lines = {
        R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)",
        "<html>",
        "<head>",
        R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8">)",
        "<title>Quillon v1.0 export: " + title + "</title>",
        R"(<style type="text/css">)",
        "body,table{font-family: Verdana, Arial, Helvetica, sans-serif; font-size: 10pt; color: black;}",
        "a,a:hover {text-decoration: underline; color: black;}",
        ".center {margin: auto;text-align: left; background: default; border: 1px solid #eee;}",
        ".bg1 {background-color: #eeeeee;}",
        ".bg1:hover {background-color: #eee;}",
        ".bg2 {background: white;}",
        ".bg2:hover {background-color: #eee;}",
        ".fix {background-color: btnface}",
        "</style>",
        "</head>",
        "<body>",
        R"(<div style="text-align: center; font-size:11pt;"><strong>)" + title + "</strong></div>",
        R"(<div style="text-align: center;">)",
        R"( <table class="center" cellpadding="1" cellspacing="1">)",
    };
    lines.insert(lines.end(), tableLines.begin(), tableLines.end());
    const std::vector<std::string> tail = {
        "  </table>",
        "<br>",
        "<br>",
        R"(<div style="text-align: center;">Created using <strong>Quillon v1.0</strong> by: Veltrane. Based on Larkspur by Ambercove - Rasmund</div>)",
        "</div>",
        "</body>",
        "</html>",
    };
    lines.insert(lines.end(), tail.begin(), tail.end());
    return Lines(lines);
}

// One table and the lines expected for it. Title goes through NamePart before the export, and
// ShownTitle is what must then stand in the page: "a&b<c>.csv" is shown as "a&amp;b&lt;c&gt;.csv".
struct THtmlCase {
    const char* Name;
    TRows Rows;
    // Kept apart from Rows because the rows cannot always tell it: a table without rows can still
    // have two columns.
    int ColCount;
    int FixedRows;
    std::string Title;      // the file's full name
    std::string ShownTitle; // its name part, escaped
    std::vector<std::string> TableLines;
};

class HtmlPage : public ::testing::TestWithParam<THtmlCase> {};

TEST_P(HtmlPage, HoldsTheLinesAsGiven)
{
    const THtmlCase& c = GetParam();
    const TempFolder folder;
    const std::string path = folder.File("page.html");
    THtmlLook look;
    // A cell with text is expected 50 pixels wider than its column: 100 gives 150px and 60 gives
    // 110px. An empty cell gets a height but no width.
    look.ColWidths = {100, 60};
    ExportHtml(TTextTable(c.Rows, c.ColCount, c.FixedRows), look, NamePart(c.Title), path);
    EXPECT_EQ(ReadWholeFile(path), Page(c.ShownTitle, c.TableLines));
}

// The stripes follow the row's index with header rows counted in. Row 0 is bg1 in a table without
// a header; with one header row, row 0 is "fix", row 1 is bg2 and row 2 is bg1. In the last case
// LF, CR LF and a lone CR in a cell all come out as CR LF.
INSTANTIATE_TEST_SUITE_P(
    Tables, HtmlPage,
    ::testing::Values(
        THtmlCase{"no_rows_never_saved", {}, 2, 0, "", "", {}},
        THtmlCase{"rows_without_columns", {{}, {}}, 0, 0, "/data/t.csv", "t.csv",
                  {R"(  <tr class="bg1">)", "  </tr>", R"(  <tr class="bg2">)", "  </tr>"}},
        THtmlCase{"header_row_and_widths", {{"Name", ""}, {"Pen", "3"}, {"Ink", ""}}, 2, 1, "C:\\files\\stock.csv", "stock.csv",
                  {R"(  <tr class="fix">)", R"(   <td style="height: 15px; width: 150px;">Name</td>)",
                   R"(   <td style="height: 15px;"></td>)", "  </tr>", R"(  <tr class="bg2">)",
                   R"(   <td style="height: 15px; width: 150px;">Pen</td>)",
                   R"(   <td style="height: 15px; width: 110px;">3</td>)", "  </tr>", R"(  <tr class="bg1">)",
                   R"(   <td style="height: 15px; width: 150px;">Ink</td>)", R"(   <td style="height: 15px;"></td>)",
                   "  </tr>"}},
        THtmlCase{"escapes_and_line_breaks", {{"a<b & c>", "x\ny\r\nz\rw"}}, 2, 0, "a&b<c>.csv", "a&amp;b&lt;c&gt;.csv",
                  {R"(  <tr class="bg1">)", R"(   <td style="height: 15px; width: 150px;">a&lt;b &amp; c&gt;</td>)",
                   "   <td style=\"height: 15px; width: 110px;\">x\r\ny\r\nz\r\nw</td>", "  </tr>"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Looks for single pieces instead of the whole page, so that each setting is tied to its own rule:
// Line1 to bg1, Line2 to bg2, Label to fix. The link rule must stay black although the font colour
// is red.
TEST(HtmlPage, TakesTheLookGiven)
{
    const TempFolder folder;
    const std::string path = folder.File("page.html");
    THtmlLook look;
    look.FontSize = 14;
    look.FontColor = grid::clRed;
    // Red is the lowest byte of a colour, so the bytes turn round in HTML: 0x00123456 has red 56,
    // green 34 and blue 12 and is written #563412.
    look.Line1 = 0x00123456;
    look.Line2 = grid::clCream;
    look.Label = grid::SystemColorBase + 21;
    // The table has neither rows nor columns, as the style sheet does not depend on them.
    ExportHtml(TTextTable({}, 0), look, "t", path);
    const std::string page = ReadWholeFile(path);
    // The pieces ending in CR LF also check that nothing follows on that line. The heading's 15pt
    // is the font size of 14 plus one.
    for (const char* line : {"font-size: 14pt; color: red;}\r\n", "a,a:hover {text-decoration: underline; color: black;}",
                             ".bg1 {background-color: #563412;}", ".bg2 {background: cream;}",
                             ".fix {background-color: 3ddkshadow}\r\n", "font-size:15pt;\"><strong>t</strong>"})
        EXPECT_NE(page.find(line), std::string::npos) << line;
}

TEST(ColorToHtml, WorkedValues)
{
    // The grey reads the same in both byte orders, so 0x00123456 is the value that pins the order.
    // Named and system colours come out as words, and in the last value the top byte, 7F, is
    // dropped.
    const std::pair<grid::TColor, const char*> values[] = {
        {0x00EEEEEE, "#eeeeee"}, {0x00123456, "#563412"}, {grid::clWhite, "white"},
        {grid::clBlack, "black"}, {grid::clRed, "red"},         {grid::clCream, "cream"},
        {grid::clBtnFace, "btnface"}, {grid::clDefault, "default"}, {grid::clNone, "none"},
        {grid::SystemColorBase + 28, "gradientinactivecaption"}, {static_cast<grid::TColor>(0x7F00FF00), "#00ff00"},
    };
    for (const auto& [color, html] : values)
        EXPECT_EQ(ColorToHtml(color), html);
}

// Slash, backslash and the colon after a drive letter all count as separators, whatever the
// platform, since a title may hold either kind of path. An empty name stays empty, which the page
// of a never saved table relies on.
TEST(NamePart, FollowsTheLastSeparator)
{
    EXPECT_EQ(NamePart("/home/u/a.csv"), "a.csv");
    EXPECT_EQ(NamePart("C:\\x\\b.csv"), "b.csv");
    EXPECT_EQ(NamePart("C:c.csv"), "c.csv");
    EXPECT_EQ(NamePart(""), "");
}

// The date is put in unchanged, so a caller whose date holds double dashes would have to pass the
// spaced form. The body includes the grid element itself. The tests can share this function's name
// because gtest joins suite and test name into the class it declares.
std::string XmlDocument(const std::string& date, const std::vector<std::string>& body)
{
    std::vector<std::string> lines = {R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>)",
                                      "<!-- Creator: Larkspur v1.0 (linux) " + date + " -->"};
    lines.insert(lines.end(), body.begin(), body.end());
    return Lines(lines);
}

TEST(XmlDocument, CellsColumnByColumnWithEmptyOnesAsEmptyElements)
{
    const TempFolder folder;
    const std::string path = folder.File("t.xml");
    // The one fixed row leaves no mark in the XML: its cells are written like the others. Columns
    // and rows count from 1, and column 1 is finished before column 2 starts.
    ExportXml(TTextTable({{"Name", "Qty"}, {"Pen", ""}}, 2, 1), "17/12/2026", path);
    EXPECT_EQ(ReadWholeFile(path), XmlDocument("17/12/2026", {R"(<grid cols="2" rows="2">)",
                                                              R"( <cell col="1" row="1">Name</cell>)",
                                                              R"( <cell col="1" row="2">Pen</cell>)",
                                                              R"( <cell col="2" row="1">Qty</cell>)",
                                                              R"( <cell col="2" row="2" />)", "</grid>"}));
}

TEST(XmlDocument, AnEmptyCountGivesTheGridAlone)
{
    const TempFolder folder;
    const std::string path = folder.File("t.xml");
    // Three rows without columns still report rows="3", and below, four columns without rows still
    // report cols="4": neither count is reset because the other is zero.
    ExportXml(TTextTable({{}, {}, {}}, 0), "d", path);
    EXPECT_EQ(ReadWholeFile(path), XmlDocument("d", {R"(<grid cols="0" rows="3">)", "</grid>"}));
    ExportXml(TTextTable({}, 4), "d", path);
    EXPECT_EQ(ReadWholeFile(path), XmlDocument("d", {R"(<grid cols="4" rows="0">)", "</grid>"}));
}

// Runs xmllint on the file and gives its exit status and what it printed.
int XmlLint(const std::string& path, std::string& output)
{
    const std::string log = path + ".lint";
    // The quotes let the path hold spaces, but it must not hold a single quote itself. Messages go
    // to stderr, hence 2>&1, which brings them into the log. The result is the status as
    // std::system gives it, where on Linux exit code 1 arrives as 256, so compare it only with 0.
    // A missing xmllint also gives a nonzero status and fails the test instead of passing it.
    const int status = std::system(std::string("xmllint --noout '").append(path).append("' > '").append(log).append("' 2>&1").c_str());
    output = ReadWholeFile(log);
    return status;
}

TEST(XmlDocument, StaysWellFormedWhateverBytesTheCellsHold)
{
    const TempFolder folder;
    const std::string path = folder.File("t.xml");
    std::string everyByte;
    // Starts at 0, so the cell also holds a NUL byte; a std::string carries it, where a C string
    // would end there.
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    // Besides markup and every single byte, the cells hold an encoded surrogate, U+FFFE and
    // U+FFFF, valid text of two, three and four bytes a character, an overlong form, a sequence
    // cut short and a line break.
    const TRows rows = {{everyByte, "a<b & c>", "\xED\xA0\x80 surrogate", "\xEF\xBF\xBE and \xEF\xBF\xBF"},
                        {"\xC3\xA9t\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", "\xC0\xAF overlong", "cut \xE6\x97", "x\r\ny"}};
    ExportXml(TTextTable(rows, 4), "d", path);
    std::string lint;
    EXPECT_EQ(XmlLint(path, lint), 0) << lint;
    const std::string document = ReadWholeFile(path);
    // What XML can carry stays; the rest became U+FFFD.
    EXPECT_NE(document.find("\xC3\xA9t\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"), std::string::npos);
    // The surrogate's three bytes are not valid UTF-8 and are replaced one by one, giving three
    // U+FFFD. U+FFFE and U+FFFF on the next line are whole characters that XML forbids, so each
    // becomes one. The angle brackets make sure the cell holds nothing more.
    EXPECT_NE(document.find(">\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD surrogate<"), std::string::npos);
    EXPECT_NE(document.find(">\xEF\xBF\xBD and \xEF\xBF\xBD<"), std::string::npos);
    EXPECT_NE(document.find("a&lt;b &amp; c&gt;"), std::string::npos);
    EXPECT_NE(document.find("x\r\ny"), std::string::npos);
}

// A comment cannot hold two dashes in a row: the date's are kept apart.
TEST(XmlDocument, StaysWellFormedWhateverTheDateHolds)
{
    const TempFolder folder;
    const std::string path = folder.File("t.xml");
    // A space goes between neighbouring dashes, so "---" becomes "- - -". A single dash stays,
    // even at the end, because a space follows before the comment closes. Control characters are
    // replaced as in cells.
    const std::pair<std::string, std::string> dates[] = {
        {"17--12--2026", "17- -12- -2026"}, {"---", "- - -"}, {"-", "-"}, {"1-2", "1-2"}, {"a\x01--", "a\xEF\xBF\xBD- -"}};
    for (const auto& [date, written] : dates) {
        SCOPED_TRACE(Visible(date));
        ExportXml(TTextTable({{"v"}}), date, path);
        std::string lint;
        EXPECT_EQ(XmlLint(path, lint), 0) << lint;
        // The text before and after the date is part of the search, so the date must match as a
        // whole and not just contain the expected piece.
        EXPECT_NE(ReadWholeFile(path).find(std::string("(linux) ").append(written).append(" -->\r\n")), std::string::npos);
    }
}

TEST(XmlDocument, HasOneCellElementForEveryCell)
{
    const TempFolder folder;
    const std::string path = folder.File("t.xml");
    TRows rows(7, std::vector<std::string>(5, "v"));
    // One cell is emptied, so that the short form of the element is counted with the others: 7
    // rows of 5 cells must still give 35.
    rows[3][2].clear();
    ExportXml(TTextTable(rows, 5), "d", path);
    const std::string document = ReadWholeFile(path);
    std::size_t cells = 0;
    // The search goes on one character past the last match; from the same place it would find that
    // match again and never end.
    for (std::size_t at = document.find("<cell "); at != std::string::npos; at = document.find("<cell ", at + 1))
        ++cells;
    EXPECT_EQ(cells, 35U);
}

TEST(Exports, AFileThatCannotBeCreatedIsReportedAndAnOldFileStays)
{
    const TempFolder folder;
    const std::string missing = folder.File("no-folder/t.xml");
    try {
        ExportXml(TTextTable({{"a"}}, 1), "d", missing);
        // FAIL returns from the test, so the checks further down run only if the export threw.
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to create file \"" + missing + "\"");
    }
    // A table that cannot be read halfway leaves the old page.
    struct TFailingTable : TTextTable {
        using TTextTable::TTextTable;
        std::string_view Cells(int col, int row) const override
        {
            // Row 0 can still be read, so the error comes from inside the table and not from its
            // first cell.
            if (row == 1)
                throw std::runtime_error("unreadable");
            return TTextTable::Cells(col, row);
        }
    };
    const std::string page = folder.File("page.html");
    WriteWholeFile(page, "old");
    EXPECT_ANY_THROW(ExportHtml(TFailingTable({{"a"}, {"b"}}), THtmlLook(), "t", page));
    EXPECT_EQ(ReadWholeFile(page), "old");
}

// A table left on disk reads its cells from the file: both writers write of it what they
// write of the same file loaded whole, changed alike.
TEST(TableOnDiskExport, WritesWhatTheLoadedTableWrites)
{
    const TempFolder folder;
    const std::string path = folder.File("in.csv");
    std::string text = "name,note,qty\r\n";
    // The note holds a comma-separated file's hard cases: doubled quotes and a line break inside a
    // quoted field. Each record thus spans two lines of the file, and a reader that counted line
    // ends would find the wrong rows.
    for (int row = 0; row < 3000; ++row)
        text += "item " + std::to_string(row) + ",\"a <b> & \"\"c\"\"\r\nd\"," + std::to_string(row % 7) + "\r\n";
    WriteWholeFile(path, text);
    grid::TGridTable whole;
    grid::TGridTable disk;
    {
        // The largest limit makes the file load whole and the limit of 0 below leaves it on disk.
        // Each limit object has a block of its own, so the two never overlap.
        const grid::TLeaveOnDisk never(~std::uint64_t(0));
        grid::OpenGridFile(whole, path, ',', std::nullopt);
    }
    {
        const grid::TLeaveOnDisk always(0);
        grid::OpenGridFile(disk, path, ',', std::nullopt);
    }
    // Without this check both tables might have been loaded whole, and the comparisons below would
    // prove nothing about reading from the file.
    ASSERT_TRUE(disk.Rows().OnFile());
    for (grid::TGridTable* table : {&whole, &disk}) {
        table->SetFixedRows(1);
        table->MoveColumn(2, 0);
        // The order of the changes matters: the column is counted after the move and the row
        // before the deletion, so the changed cell ends up in row 2499. Both tables must go
        // through the same steps.
        table->SetCells(1, 2500, "changed");
        table->DeleteRow(10);
    }
    THtmlLook look;
    look.ColWidths = {50, 60, 70};
    ExportHtml(whole, look, "t", folder.File("whole.html"));
    ExportHtml(disk, look, "t", folder.File("disk.html"));
    EXPECT_EQ(ReadWholeFile(folder.File("disk.html")), ReadWholeFile(folder.File("whole.html")));
    // The date is passed in rather than taken from the clock, so the two documents can be compared
    // byte for byte.
    ExportXml(whole, "18/12/2026", folder.File("whole.xml"));
    ExportXml(disk, "18/12/2026", folder.File("disk.xml"));
    EXPECT_EQ(ReadWholeFile(folder.File("disk.xml")), ReadWholeFile(folder.File("whole.xml")));
}

} // namespace
} // namespace quillon::exports
