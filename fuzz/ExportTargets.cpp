// The targets of the XML and OpenDocument writers: random cells in, a document a strict XML
// reader takes out, holding each cell once.
#include "fuzz/FuzzTargets.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <string>
#include <vector>

#include "export/OdsContent.h"
#include "export/XmlExport.h"
#include "fuzz/FuzzCells.h"
#include "fuzz/ScratchFolder.h"
#include "grid/model/GridTable.h"

namespace quillon::fuzz {

namespace {

// Whether XML 1.0 can carry the cell as it is: well-formed UTF-8, no control character but
// tab, LF and CR, neither U+FFFE nor U+FFFF. Qt's decoder judges the UTF-8, independently of
// the writers' own check.
bool XmlCarries(std::string_view cell)
{
    const QString text = QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
    if (text.toUtf8() != QByteArray(cell.data(), static_cast<qsizetype>(cell.size())))
        return false;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if ((unit < 0x20 && unit != '\t' && unit != '\n' && unit != '\r') || unit == 0xFFFE || unit == 0xFFFF)
            return false;
    }
    return true;
}

// The text an XML reader gives for a cell XML carries: its line breaks as LF, the reader's
// end-of-line handling.
QString ReadBack(std::string_view cell)
{
    return QString::fromStdString(LineBreaksAs(cell, "\n"));
}

std::string Where(const QXmlStreamReader& xml)
{
    return " at line " + std::to_string(xml.lineNumber()) + ", column " + std::to_string(xml.columnNumber());
}

// Reads to the end and fails with the reader's error if the document is not well-formed.
void RequireWellFormed(QXmlStreamReader& xml, std::string_view what)
{
    while (!xml.atEnd())
        xml.readNext();
    Require(!xml.hasError(), [&] {
        return std::string(what).append(" is not well-formed: ").append(xml.errorString().toStdString()).append(Where(xml));
    });
}

// A whole-number attribute, or -1.
long long NumberAttribute(const QXmlStreamReader& xml, const char* name)
{
    bool ok = false;
    const long long value = xml.attributes().value(QLatin1String(name)).toLongLong(&ok);
    return ok ? value : -1;
}

// What the bytes after the first byte's count of date bytes stand for.
struct TXmlInput {
    std::string_view Date;
    TCells Cells;
};

TXmlInput SplitXmlInput(std::string_view data)
{
    if (data.empty())
        return {};
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(data[0]), data.size() - 1);
    return {data.substr(1, length), DecodeCells(data.substr(1 + length))};
}

void RequireCellText(const grid::IReadOnlyTable& table, int col, int row, const QString& text, std::string_view what)
{
    const std::string_view cell = table.Cells(col, row);
    if (!XmlCarries(cell))
        return;
    Require(text == ReadBack(cell), [&] {
        return std::string(what).append(" holds \"").append(Escaped(text.toStdString())).append("\" for \"")
            .append(Escaped(cell)).append("\" in row ").append(std::to_string(row)).append(", column ")
            .append(std::to_string(col));
    });
}

void CheckXmlDocument(const grid::IReadOnlyTable& table, const std::string& bytes)
{
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    if (!xml.readNextStartElement())
        RequireWellFormed(xml, "the XML document");
    Require(xml.name() == QLatin1String("grid"), "the XML document has no grid element");
    Require(NumberAttribute(xml, "cols") == table.ColCount() && NumberAttribute(xml, "rows") == table.RowCount(),
            "the grid element gives another size");
    const std::size_t cols = static_cast<std::size_t>(table.ColCount());
    std::vector<bool> seen(cols * static_cast<std::size_t>(table.RowCount()));
    std::size_t seenCount = 0;
    while (xml.readNextStartElement()) {
        Require(xml.name() == QLatin1String("cell"), [&] { return "the grid holds an element other than cell" + Where(xml); });
        const long long col = NumberAttribute(xml, "col");
        const long long row = NumberAttribute(xml, "row");
        Require(col >= 1 && col <= table.ColCount() && row >= 1 && row <= table.RowCount(),
                [&] { return "a cell element outside the table" + Where(xml); });
        const std::size_t at = static_cast<std::size_t>(row - 1) * cols + static_cast<std::size_t>(col - 1);
        Require(!seen[at], [&] { return "a cell element given twice" + Where(xml); });
        seen[at] = true;
        ++seenCount;
        const QString text = xml.readElementText();
        if (xml.hasError())
            break;
        RequireCellText(table, static_cast<int>(col - 1), static_cast<int>(row - 1), text, "the XML document");
    }
    RequireWellFormed(xml, "the XML document");
    Require(seenCount == seen.size(),
            "the XML document leaves out cells");
}

// The content.xml of the table's ODS export, read as the zip entry reads it but in pieces of
// 1, 2, 3, ... 61 bytes and again, so that a piece ends at every place of the text.
std::string OdsContentInPieces(const grid::IReadOnlyTable& table)
{
    constexpr std::size_t LongestPiece = 61;
    exports::TOdsContent content(table);
    std::string bytes;
    char piece[LongestPiece];
    for (std::size_t size = 1;; size = size % LongestPiece + 1) {
        const std::size_t got = content.Read(piece, size);
        Require(got <= size, "the content gave more bytes than asked for");
        if (got == 0)
            return bytes;
        bytes.append(piece, got);
    }
}

// The table's rows as content.xml gives them: each row's cells, each cell's paragraphs
// joined by LF, spaces given by text:s counted in.
std::vector<std::vector<QString>> ReadOdsRows(QXmlStreamReader& xml)
{
    std::vector<std::vector<QString>> rows;
    QString cell;
    bool inParagraph = false;
    int paragraphs = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.qualifiedName() == QLatin1String("table:table-row")) {
                rows.emplace_back();
            } else if (xml.qualifiedName() == QLatin1String("table:table-cell")) {
                Require(!rows.empty(), [&] { return "a table cell outside a row" + Where(xml); });
                cell.clear();
                paragraphs = 0;
            } else if (xml.qualifiedName() == QLatin1String("text:p")) {
                if (paragraphs++ > 0)
                    cell += QLatin1Char('\n');
                inParagraph = true;
            } else if (xml.qualifiedName() == QLatin1String("text:s")) {
                const long long count = xml.attributes().hasAttribute(QLatin1String("text:c")) ? NumberAttribute(xml, "text:c") : 1;
                Require(count >= 1, [&] { return "a text:s without a count of spaces" + Where(xml); });
                cell += QString(static_cast<qsizetype>(count), QLatin1Char(' '));
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.qualifiedName() == QLatin1String("table:table-cell"))
                rows.back().push_back(cell);
            else if (xml.qualifiedName() == QLatin1String("text:p"))
                inParagraph = false;
            break;
        case QXmlStreamReader::Characters:
            if (inParagraph)
                cell += xml.text();
            break;
        default:
            break;
        }
    }
    return rows;
}

void CheckOdsContent(const grid::IReadOnlyTable& table, const std::string& bytes)
{
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    const std::vector<std::vector<QString>> rows = ReadOdsRows(xml);
    Require(!xml.hasError(), [&] { return "content.xml is not well-formed: " + xml.errorString().toStdString() + Where(xml); });
    // A table without rows or columns is one row of one cell, which readers require.
    if (table.RowCount() == 0 || table.ColCount() == 0) {
        Require(rows.size() == 1 && rows.front().size() == 1 && rows.front().front().isEmpty(),
                "content.xml of an empty table is not one empty cell");
        return;
    }
    Require(rows.size() == static_cast<std::size_t>(table.RowCount()),
            "content.xml holds " + std::to_string(rows.size()) + " rows for " + std::to_string(table.RowCount()));
    for (int row = 0; row < table.RowCount(); ++row) {
        const std::vector<QString>& cells = rows[static_cast<std::size_t>(row)];
        Require(cells.size() == static_cast<std::size_t>(table.ColCount()),
                [&] { return "content.xml's row " + std::to_string(row) + " holds " + std::to_string(cells.size()) + " cells"; });
        for (int col = 0; col < table.ColCount(); ++col)
            RequireCellText(table, col, row, cells[static_cast<std::size_t>(col)], "content.xml");
    }
}

} // namespace

void FuzzXmlExport(std::string_view data)
{
    const TXmlInput input = SplitXmlInput(data);
    grid::TGridTable table;
    FillTable(table, Padded(input.Cells, WidestRow(input.Cells)));
    const std::string path = TScratchFolder::Instance().File("export.xml");
    exports::ExportXml(table, input.Date, path);
    CheckXmlDocument(table, ReadFileBytes(path));
}

void FuzzOdsExport(std::string_view data)
{
    const TCells cells = DecodeCells(data);
    grid::TGridTable table;
    FillTable(table, Padded(cells, WidestRow(cells)));
    CheckOdsContent(table, OdsContentInPieces(table));
}

} // namespace quillon::fuzz
