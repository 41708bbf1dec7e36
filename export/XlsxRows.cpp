/*
 * Builds one row's XML at a time by appending to the caller's string, with column letters worked
 * out once up front. The export calls it twice per row, first to measure and then to write, so
 * both calls must give the same bytes.
 */
#include "export/XlsxRows.h"

#include <charconv>
#include <string_view>

#include "export/XlsxCellText.h"

namespace quillon::exports {

namespace {

// "A" for column 0, "Z" for 25, "AA" for 26.
std::string ColumnName(int col)
{
    std::string name;
    // Letters come last first, from digits 1 to 26 with no zero, hence the n - 1: column 27 gives
    // n = 28, "B", then n = 1, "A", so "AB".
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

} // namespace

TXlsxRows::TXlsxRows(const grid::IReadOnlyTable& table) : m_table(table)
{
    const int cols = table.ColCount();
    m_columnNames.reserve(static_cast<std::size_t>(cols));
    for (int col = 0; col < cols; ++col)
        m_columnNames.push_back(ColumnName(col));
}

void TXlsxRows::Append(std::string& xml, int row) const
{
    char digits[16];
    // Rows count from 0 here but from 1 in the sheet; 16 characters hold any int, so the error
    // needs no check.
    const auto [last, error] = std::to_chars(digits, digits + sizeof digits, row + 1);
    const std::string_view number(digits, static_cast<std::size_t>(last - digits));
    xml += "<row r=\"";
    xml += number;
    xml += "\">";
    for (int col = 0; col < m_table.ColCount(); ++col) {
        const std::string_view cell = m_table.Cells(col, row);
        xml += "<c r=\"";
        xml += m_columnNames[static_cast<std::size_t>(col)];
        xml += number;
        if (cell.empty()) {
            xml += "\"/>";
            continue;
        }
        xml += TXlsxCellText::HasOuterSpace(cell) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                                  : "\" t=\"inlineStr\"><is><t>";
        TXlsxCellText::AppendXml(xml, cell);
        xml += "</t></is></c>";
    }
    xml += "</row>";
}

} // namespace quillon::exports
