#include "export/OdsContent.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "text/MarkupEscape.h"

namespace quillon::exports {

namespace {

constexpr std::string_view Start =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-content"
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " office:version=\"1.2\">"
    "<office:body><office:spreadsheet><table:table table:name=\"Worksheet\">";
constexpr std::string_view End = "</table:table></office:spreadsheet></office:body></office:document-content>\n";
constexpr std::string_view EmptyRow = "<table:table-row><table:table-cell/></table:table-row>";
constexpr std::string_view RowStart = "<table:table-row>";
constexpr std::string_view RowEnd = "</table:table-row>\n";
constexpr std::string_view CellStart = "<table:table-cell office:value-type=\"string\">";
constexpr std::string_view CellEnd = "</table:table-cell>";
// A text cell with no paragraph: LibreOffice and odfpy read it as an empty text.
constexpr std::string_view EmptyCell = "<table:table-cell office:value-type=\"string\"/>";
constexpr std::string_view ParagraphStart = "<text:p>";
constexpr std::string_view ParagraphEnd = "</text:p>";

// A paragraph's text: whatever XML 1.0 cannot carry as U+FFFD, quotes escaped too, and a
// line break as the start of the next paragraph.
constexpr text::TMarkupEscape ParagraphText{text::TMarkupEscape::TCharacters::Xml, true, "</text:p><text:p>", true};

// White space other than a space, which readers may collapse too.
bool IsOtherWhiteSpace(char c)
{
    return c == '\t' || c == '\r' || c == '\n';
}

// `count` spaces as the element that keeps them: the reader collapses literal ones.
void AppendSpaceElement(std::string& xml, std::size_t count)
{
    if (count == 1) {
        xml += "<text:s/>";
        return;
    }
    char digits[24];
    const auto [last, error] = std::to_chars(digits, digits + sizeof digits, count);
    xml += "<text:s text:c=\"";
    xml.append(digits, last);
    xml += "\"/>";
}

// The cell's text as paragraphs, one a line. Readers may collapse white space in a paragraph
// (a run to one space, none at its start or end, a tab counting as white space), so a literal
// space is written only between two characters that are not white space; every other space
// goes as <text:s>. A tab stays a literal tab: LibreOffice drops <text:tab> in a cell.
void AppendParagraphs(std::string& xml, std::string_view cell)
{
    xml += ParagraphStart;
    // Whether the last character written to the paragraph is neither white space nor its start.
    bool afterText = false;
    std::size_t at = 0;
    while (at < cell.size()) {
        if (cell[at] != ' ') {
            at += text::AppendEscaped(xml, cell.substr(at), ParagraphText);
            afterText = !IsOtherWhiteSpace(cell[at - 1]);
            continue;
        }
        const std::size_t end = std::min(cell.find_first_not_of(' ', at), cell.size());
        std::size_t count = end - at;
        const bool beforeText = end < cell.size() && !IsOtherWhiteSpace(cell[end]);
        if (afterText && beforeText) {
            xml += ' ';
            --count;
        }
        if (count > 0)
            AppendSpaceElement(xml, count);
        afterText = false;
        at = end;
    }
    xml += ParagraphEnd;
}

// The document up to its first row: the table's columns, and a row of one cell when it has no
// row or no column, since a table element needs a column and a row, the row a cell.
std::string StartOf(const grid::IReadOnlyTable& table)
{
    std::string xml(Start);
    const int cols = table.ColCount();
    char digits[16];
    const auto [last, error] = std::to_chars(digits, digits + sizeof digits, std::max(cols, 1));
    xml += "<table:table-column table:number-columns-repeated=\"";
    xml.append(digits, last);
    xml += "\"/>\n";
    if (cols == 0 || table.RowCount() == 0)
        xml += EmptyRow;
    return xml;
}

void AppendRow(std::string& xml, const grid::IReadOnlyTable& table, int row)
{
    xml += RowStart;
    for (int col = 0; col < table.ColCount(); ++col) {
        const std::string_view cell = table.Cells(col, row);
        if (cell.empty()) {
            xml += EmptyCell;
            continue;
        }
        xml += CellStart;
        AppendParagraphs(xml, cell);
        xml += CellEnd;
    }
    xml += RowEnd;
}

// The rows written: none for a table of no column.
int RowsOf(const grid::IReadOnlyTable& table)
{
    return table.ColCount() == 0 ? 0 : table.RowCount();
}

} // namespace

TOdsContent::TOdsContent(const grid::IReadOnlyTable& table, io::IProgress& progress)
    : m_xml(StartOf(table), RowsOf(table), [&table](std::string& xml, int row) { AppendRow(xml, table, row); },
            std::string(End), progress, 0, static_cast<std::uint64_t>(RowsOf(table)))
{
}

} // namespace quillon::exports
