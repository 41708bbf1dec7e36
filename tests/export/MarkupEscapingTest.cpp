// How each writer of markup puts one cell's text into what it writes: the clipboard's HTML
// table, the HTML page, the XML document and the ODS content. They escape alike but not the
// same: which quotes, what a line break becomes, which bytes turn into U+FFFD, and ODS's
// spaces and paragraphs. Each case gives the bytes of a cell and what every writer makes of it.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "export/HtmlExport.h"
#include "export/OdsContent.h"
#include "export/XmlExport.h"
#include "grid/RangeText.h"
#include "TextTable.h"
#include "tests/support/TestFiles.h"

namespace quillon::exports {
namespace {

using quillon::testing::ReadWholeFile;
using quillon::testing::TempFolder;
using quillon::testing::Visible;
using testing_support::TTextTable;

const std::string Fffd = "\xEF\xBF\xBD";

// Gives one U+FFFD for each replaced unit: a byte where the text is not valid UTF-8, a whole
// character where it is valid but not allowed.
std::string Fffds(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += Fffd;
    return out;
}

// What lies between the first `start` and the `end` after it.
std::string Between(std::string_view text, std::string_view start, std::string_view end)
{
    // A missing marker gives a text of its own instead of an exception, so the failed comparison
    // shows which marker was absent. The end is searched only behind the start.
    const std::size_t from = text.find(start);
    if (from == std::string_view::npos)
        return "<no start>";
    const std::size_t to = text.find(end, from + start.size());
    if (to == std::string_view::npos)
        return "<no end>";
    return std::string(text.substr(from + start.size(), to - from - start.size()));
}

std::string ClipboardCell(const TTextTable& table)
{
    return Between(grid::CellsToHtml(table, {0}, 0, 0), "<tr><td>", "</td></tr>");
}

std::string PageCell(const TTextTable& table)
{
    const TempFolder folder;
    const std::string path = folder.File("t.html");
    ExportHtml(table, THtmlLook{}, "t", path);
    // The start marker holds the width, which the page writes only for a filled cell. An empty
    // cell would give "<no start>", so the cases hold none.
    return Between(ReadWholeFile(path), "<td style=\"height: 15px; width: 150px;\">", "</td>\r\n");
}

std::string XmlCell(const TTextTable& table)
{
    const TempFolder folder;
    const std::string path = folder.File("t.xml");
    ExportXml(table, "d", path);
    // An empty cell would be missed here too, being written as one self-closing element.
    return Between(ReadWholeFile(path), "<cell col=\"1\" row=\"1\">", "</cell>");
}

std::string OdsCell(const TTextTable& table)
{
    TOdsContent content(table);
    std::string xml;
    char buffer[4096];
    // The content comes in pieces of up to 4096 bytes until a read gives 0. A piece has no
    // terminating zero, so it is appended by its count.
    for (std::size_t count; (count = content.Read(buffer, sizeof buffer)) > 0;)
        xml.append(buffer, count);
    // The paragraph tags lie inside the cell, so the expected ODS texts include them.
    return Between(xml, "<table:table-cell office:value-type=\"string\">", "</table:table-cell>");
}

struct TEscapeCase {
    const char* Name;
    std::string Cell;
    std::string Clipboard;
    std::string Page;
    std::string Xml;
    std::string Ods;
};

// GoogleTest finds this overload when it prints a parameter, so a report shows the case's name
// instead of raw bytes.
void PrintTo(const TEscapeCase& c, std::ostream* out)
{
    *out << c.Name;
}

std::vector<TEscapeCase> EscapeCases()
{
    // The length is needed because the first byte is zero, which would otherwise end the text at
    // once. Six of the eight bytes are replaced in XML; 0x7F and the bar are allowed there.
    const std::string controls("\0\x01\x08\x0B\x0C\x1F\x7F|", 8);
    // One stray byte, an overlong pair, a surrogate of three bytes and a four-byte value above
    // U+10FFFF: 1 + 2 + 3 + 4 bytes give the ten replacements expected.
    const std::string invalid = "\xFF\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80";
    // These must all pass unchanged, among them U+FFFD itself and U+FDD0, a noncharacter that XML
    // nevertheless allows.
    const std::string accents = "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD \xEF\xB7\x90";
    // The clipboard keeps invalid bytes, and the page replaces them but keeps control bytes; XML
    // and ODS replace both. In ODS a space stays literal only after visible text and before more
    // of it: "a  b" becomes "a", a space, one text:s and "b", while two leading spaces become a
    // text:s with count 2.
    return {
        {"markup", "a&b<c>d\"e'f&amp;", "a&amp;b&lt;c&gt;d&quot;e'f&amp;amp;", "a&amp;b&lt;c&gt;d\"e'f&amp;amp;",
         "a&amp;b&lt;c&gt;d\"e'f&amp;amp;", "<text:p>a&amp;b&lt;c&gt;d&quot;e'f&amp;amp;</text:p>"},
        {"line_breaks", "a\r\nb\nc\rd\r\r\ne\n\rf", "a<br>b<br>c<br>d<br><br>e<br><br>f",
         "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\nf", "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\nf",
         "<text:p>a</text:p><text:p>b</text:p><text:p>c</text:p><text:p>d</text:p><text:p></text:p>"
         "<text:p>e</text:p><text:p></text:p><text:p>f</text:p>"},
        {"line_breaks_at_the_ends", "\r\nx\r", "<br>x<br>", "\r\nx\r\n", "\r\nx\r\n",
         "<text:p></text:p><text:p>x</text:p><text:p></text:p>"},
        {"control_bytes", controls, controls, controls, Fffds(6) + "\x7F|", "<text:p>" + Fffds(6) + "\x7F|</text:p>"},
        {"tabs", "a\tb\t", "a\tb\t", "a\tb\t", "a\tb\t", "<text:p>a\tb\t</text:p>"},
        {"spaces", "  a  b c ", "  a  b c ", "  a  b c ", "  a  b c ",
         "<text:p><text:s text:c=\"2\"/>a <text:s/>b c<text:s/></text:p>"},
        {"spaces_by_tabs_and_breaks", "a \tb \nc", "a \tb <br>c", "a \tb \r\nc", "a \tb \r\nc",
         "<text:p>a<text:s/>\tb<text:s/></text:p><text:p>c</text:p>"},
        {"characters", accents, accents, accents, accents, "<text:p>" + accents + "</text:p>"},
        {"non_characters", "\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBE\xEF\xBF\xBF", Fffds(2), Fffds(2),
         "<text:p>" + Fffds(2) + "</text:p>"},
        {"not_utf8", invalid, invalid, Fffds(10), Fffds(10), "<text:p>" + Fffds(10) + "</text:p>"},
        {"cut_sequences", "\xE6\x97 \xC3", "\xE6\x97 \xC3", Fffds(2) + " " + Fffd, Fffds(2) + " " + Fffd,
         "<text:p>" + Fffds(2) + " " + Fffd + "</text:p>"},
        {"stray_continuation", "\xC3\xA9\xA9<", "\xC3\xA9\xA9&lt;", "\xC3\xA9" + Fffd + "&lt;",
         "\xC3\xA9" + Fffd + "&lt;", "<text:p>\xC3\xA9" + Fffd + "&lt;</text:p>"},
    };
}

class MarkupEscaping : public ::testing::TestWithParam<TEscapeCase> {};

TEST_P(MarkupEscaping, EachWriterPutsTheCellAsItNeeds)
{
    const TEscapeCase& c = GetParam();
    const TTextTable table({{c.Cell}});
    // These are EXPECT checks, so one writer's mismatch does not hide the results of the others.
    EXPECT_EQ(Visible(ClipboardCell(table)), Visible(c.Clipboard));
    EXPECT_EQ(Visible(PageCell(table)), Visible(c.Page));
    EXPECT_EQ(Visible(XmlCell(table)), Visible(c.Xml));
    EXPECT_EQ(Visible(OdsCell(table)), Visible(c.Ods));
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cells, MarkupEscaping, ::testing::ValuesIn(EscapeCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quillon::exports
