#include "export/OdsContent.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "export/MarkupText.h"

namespace quillon::exports {

namespace {

// Rows are added to the buffer until it holds this much, so that libzip's reads are served
// by a few large copies and memory stays bounded by the widest row.
constexpr std::size_t ChunkBytes = 64 * 1024;

constexpr std::string_view Start =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document-content"
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " office:version=\"1.2\">"
    "<office:body><office:spreadsheet><table:table table:name=\"Worksheet\">";
constexpr std::string_view End = "</table:table></office:spreadsheet></office:body></office:document-content>\n";
// A table element needs a column and a row, the row a cell, even when the table has none.
constexpr std::string_view EmptyRow = "<table:table-row><table:table-cell/></table:table-row>";
constexpr std::string_view RowStart = "<table:table-row>";
constexpr std::string_view RowEnd = "</table:table-row>\n";
constexpr std::string_view CellStart = "<table:table-cell office:value-type=\"string\">";
constexpr std::string_view CellEnd = "</table:table-cell>";
// A text cell with no paragraph: LibreOffice and odfpy read it as an empty text.
constexpr std::string_view EmptyCell = "<table:table-cell office:value-type=\"string\"/>";
constexpr std::string_view ParagraphStart = "<text:p>";
constexpr std::string_view ParagraphEnd = "</text:p>";

// How a byte of a cell is written.
enum TByteKind : unsigned char { Plain, Space, Tab, LineBreak, Markup, Control, NonAscii };

constexpr std::array<TByteKind, 256> ByteKinds = [] {
    std::array<TByteKind, 256> kinds{};
    for (int b = 0; b < 256; ++b)
        kinds[static_cast<std::size_t>(b)] = b < 0x20 ? Control : b < 0x80 ? Plain : NonAscii;
    kinds[' '] = Space;
    kinds['\t'] = Tab;
    kinds['\r'] = LineBreak;
    kinds['\n'] = LineBreak;
    kinds['&'] = Markup;
    kinds['<'] = Markup;
    kinds['>'] = Markup;
    kinds['"'] = Markup;
    return kinds;
}();

TByteKind KindOf(char c)
{
    return ByteKinds[static_cast<unsigned char>(c)];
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

void AppendMarkup(std::string& xml, char c)
{
    switch (c) {
    case '&':
        xml += "&amp;";
        break;
    case '<':
        xml += "&lt;";
        break;
    case '>':
        xml += "&gt;";
        break;
    default:
        xml += "&quot;";
        break;
    }
}

// The cell's text as paragraphs, one a line. Readers may collapse white space in a paragraph
// (a run to one space, none at its start or end, a tab counting as white space), so a literal
// space is written only between two characters that are not white space; every other space
// goes as <text:s>. A tab stays a literal tab: LibreOffice drops <text:tab> in a cell.
void AppendParagraphs(std::string& xml, std::string_view cell)
{
    xml += ParagraphStart;
    const char* p = cell.data();
    const char* const end = p + cell.size();
    // Whether the last character written to the paragraph is neither white space nor its start.
    bool afterText = false;
    while (p < end) {
        switch (KindOf(*p)) {
        case Plain: {
            const char* run = p;
            while (++p < end && KindOf(*p) == Plain) {
            }
            xml.append(run, p);
            afterText = true;
            break;
        }
        case Space: {
            const char* run = p;
            while (++p < end && *p == ' ') {
            }
            std::size_t count = static_cast<std::size_t>(p - run);
            const bool beforeText = p != end && KindOf(*p) != LineBreak && KindOf(*p) != Tab;
            if (afterText && beforeText) {
                xml += ' ';
                --count;
            }
            if (count > 0)
                AppendSpaceElement(xml, count);
            afterText = false;
            break;
        }
        case Tab:
            xml += '\t';
            ++p;
            afterText = false;
            break;
        case LineBreak:
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                ++p;
            ++p;
            xml += ParagraphEnd;
            xml += ParagraphStart;
            afterText = false;
            break;
        case Markup:
            AppendMarkup(xml, *p);
            ++p;
            afterText = true;
            break;
        case Control:
            xml += XmlReplacement;
            ++p;
            afterText = true;
            break;
        case NonAscii:
            p += AppendXmlChar(xml, std::string_view(p, static_cast<std::size_t>(end - p)), 0);
            afterText = true;
            break;
        }
    }
    xml += ParagraphEnd;
}

} // namespace

TOdsContent::TOdsContent(const grid::IReadOnlyTable& table, csv::IProgress& progress)
    : m_table(table), m_progress(progress)
{
}

std::size_t TOdsContent::Read(char* out, std::size_t length)
{
    std::size_t copied = 0;
    while (copied < length) {
        if (m_offset == m_buffer.size()) {
            if (m_part == TPart::Done)
                break;
            Refill();
        }
        const std::size_t count = std::min(length - copied, m_buffer.size() - m_offset);
        std::memcpy(out + copied, m_buffer.data() + m_offset, count);
        copied += count;
        m_offset += count;
    }
    return copied;
}

void TOdsContent::Refill()
{
    m_buffer.clear();
    m_offset = 0;
    while (m_buffer.size() < ChunkBytes && m_part != TPart::Done) {
        switch (m_part) {
        case TPart::Start:
            AppendStart();
            break;
        case TPart::Rows:
            m_progress.AdvanceAtRow(static_cast<std::uint64_t>(m_nextRow), static_cast<std::uint64_t>(m_table.RowCount()));
            AppendRow(m_nextRow++);
            if (m_nextRow == m_table.RowCount())
                m_part = TPart::End;
            break;
        case TPart::End:
            m_progress.Advance(static_cast<std::uint64_t>(m_table.RowCount()), static_cast<std::uint64_t>(m_table.RowCount()));
            m_buffer += End;
            m_part = TPart::Done;
            break;
        case TPart::Done:
            break;
        }
    }
}

void TOdsContent::AppendStart()
{
    m_buffer += Start;
    const int cols = m_table.ColCount();
    char digits[16];
    const auto [last, error] = std::to_chars(digits, digits + sizeof digits, std::max(cols, 1));
    m_buffer += "<table:table-column table:number-columns-repeated=\"";
    m_buffer.append(digits, last);
    m_buffer += "\"/>\n";
    if (cols == 0 || m_table.RowCount() == 0) {
        m_buffer += EmptyRow;
        m_part = TPart::End;
    } else {
        m_part = TPart::Rows;
    }
}

void TOdsContent::AppendRow(int row)
{
    m_buffer += RowStart;
    for (int col = 0; col < m_table.ColCount(); ++col) {
        const std::string_view cell = m_table.Cells(col, row);
        if (cell.empty()) {
            m_buffer += EmptyCell;
            continue;
        }
        m_buffer += CellStart;
        AppendParagraphs(m_buffer, cell);
        m_buffer += CellEnd;
    }
    m_buffer += RowEnd;
}

} // namespace quillon::exports
