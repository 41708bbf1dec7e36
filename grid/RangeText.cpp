#include "grid/RangeText.h"

#include <cstdint>

#include "csv/CSVBuilder.h"
#include "csv/CSVDocument.h"
#include "io/MemoryStream.h"
#include "csv/TableLimits.h"
#include "grid/base/GridMessages.h"
#include "text/MarkupEscape.h"

namespace quillon::grid {

namespace {

[[noreturn]] void RefusePaste(const csv::TTableLimits::TLimits& limits)
{
    throw EGridError(GridMessages::PastedCellsDoNotFit(limits.Rows, limits.Columns));
}

// A cell's line breaks as breaks in the pasted table. Its bytes go as they are: the page
// becomes the clipboard's text, which decodes them.
constexpr text::TMarkupEscape HtmlCell{text::TMarkupEscape::TCharacters::Any, true, "<br>"};

} // namespace

std::string CellsToTabText(const IReadOnlyTable& table, const std::vector<int>& rows, int left, int right)
{
    // The engine's own writer, with the tab and LF of the clipboard and no quotes for cells
    // that merely begin or end with a space, as spreadsheets write them.
    csv::TCSVBuilder builder;
    builder.SetSeparatorChar('\t');
    builder.SetQuoteMark('"');
    builder.SetRowTerminator("\n");
    builder.SetQuoteSpacedCells(false);
    builder.OpenOutput();
    for (const int row : rows) {
        for (int col = left; col <= right; ++col)
            builder.WriteCell(table.Cells(col, row));
        builder.EndRow();
    }
    return builder.OwnBuffer().Bytes();
}

std::string CellsToHtml(const IReadOnlyTable& table, const std::vector<int>& rows, int left, int right)
{
    std::string out = "<html><head><meta charset=\"utf-8\"></head><body><table>\n";
    for (const int row : rows) {
        out += "<tr>";
        for (int col = left; col <= right; ++col) {
            out += "<td>";
            text::AppendEscaped(out, table.Cells(col, row), HtmlCell);
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table></body></html>\n";
    return out;
}

std::vector<std::vector<std::string>> CellsOfText(std::string_view text)
{
    csv::TCSVDocument document;
    document.SetSeparatorChar(text.find('\t') != std::string_view::npos ? '\t' : ',');
    io::TMemoryStream stream{std::string(text)};
    try {
        document.ReadFromStream(stream);
    } catch (const csv::ETableLimitPassed&) {
        RefusePaste(csv::TTableLimits::InForce());
    }
    std::vector<std::vector<std::string>> cells;
    for (int row = 0; row < static_cast<int>(document.Rows().size()); ++row) {
        const csv::TCSVRow& source = document.Rows()[static_cast<std::size_t>(row)];
        std::vector<std::string>& target = cells.emplace_back();
        for (int col = 0; col < source.Width(); ++col)
            target.emplace_back(source.TextView(col));
    }
    return cells;
}

void CheckCellsFit(int left, int top, std::size_t width, std::size_t height)
{
    const csv::TTableLimits::TLimits limits = csv::TTableLimits::InForce();
    const auto fits = [](int first, std::size_t count, std::uint64_t limit) {
        return first >= 0 && static_cast<std::uint64_t>(first) <= limit && count <= limit - static_cast<std::uint64_t>(first);
    };
    if (!fits(left, width, limits.Columns) || !fits(top, height, limits.Rows))
        RefusePaste(limits);
}

} // namespace quillon::grid
