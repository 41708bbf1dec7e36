/*
 * Writes a table as one HTML page, line by line through a TLineWriter. The look's colours and font
 * size become a style sheet in the head, and the rows then pick their colours by class name alone.
 * Title and cell texts pass through the same escaping, while the markup around them is written as
 * it stands. Progress is told of each row before it is written, and Commit is the last step, so an
 * exception on the way leaves the function without it.
 */
#include "export/HtmlExport.h"

#include <algorithm>
#include <cstdint>

#include "export/ColumnWidths.h"
#include "export/LineWriter.h"
#include "text/MarkupEscape.h"

namespace quillon::exports {

namespace {

constexpr int WidthAllowance = 50; // a page column is this much wider than the grid's

// The home pages the footer names are build settings; without one the footer writes the
// name alone rather than a made-up address.
#ifndef QUILLON_VELTRANE_HOME_PAGE
#define QUILLON_VELTRANE_HOME_PAGE ""
#endif
#ifndef QUILLON_AMBERCOVE_HOME_PAGE
#define QUILLON_AMBERCOVE_HOME_PAGE ""
#endif

// Neither argument is escaped, so both must already be valid markup.
std::string Link(std::string_view address, std::string_view text)
{
    if (address.empty())
        return std::string(text);
    return std::string("<a href=\"").append(address).append("\">").append(text).append("</a>");
}

// Bytes that are not UTF-8, U+FFFE and U+FFFF as U+FFFD, so that the page is the UTF-8 it
// declares; line breaks as CR LF, like the lines around them.
constexpr text::TMarkupEscape PageText{text::TMarkupEscape::TCharacters::Utf8};

// For text needed as a string of its own, like the title; cells are escaped straight into the
// output line instead.
std::string Escaped(std::string_view text)
{
    std::string out;
    text::AppendEscaped(out, text, PageText);
    return out;
}

} // namespace

// The '$' form is read as two leading digits, then blue, green and red, which HTML wants the other
// way round: "$00FF8000" gives "#0080ff". A named colour loses its "cl": "clRed" gives "red". The
// text from ColorToText must not be empty, since its first character is read unchecked.
std::string ColorToHtml(grid::TColor color)
{
    std::string text = grid::ColorToText(color);
    if (text.front() == '$') {
        text = std::string("#").append(text, 7, 2).append(text, 5, 2).append(text, 3, 2);
    } else if (text.starts_with("cl")) {
        for (std::size_t at = text.find("cl"); at != std::string::npos; at = text.find("cl", at))
            text.erase(at, 2);
    }
    // Comes after the cut above: lowering first would turn a "Cl" inside a name into a match. Only
    // A to Z change, whatever the locale.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// "C:\data\a.csv" gives "a.csv"; a name ending in a separator gives an empty part. The result
// points into `fileName`'s characters and must not outlive them.
std::string_view NamePart(std::string_view fileName)
{
    const std::size_t cut = fileName.find_last_of("\\/:");
    return cut == std::string_view::npos ? fileName : fileName.substr(cut + 1);
}

void ExportHtml(const grid::IReadOnlyTable& table, const THtmlLook& look, std::string_view title,
                const std::string& fileName, io::IProgress& progress)
{
    const std::string name = Escaped(title);
    const std::string size = std::to_string(look.FontSize);
    TLineWriter page(fileName);
    page.WriteLine(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)");
    page.WriteLine("<html>");
    page.WriteLine("<head>");
    page.WriteLine(R"(<meta http-equiv="Content-Type" content="text/html; charset=utf-8">)");
    page.WriteLine("<title>Quillon v1.0 export: " + name + "</title>");
    page.WriteLine(R"(<style type="text/css">)");
    page.WriteLine("body,table{font-family: Verdana, Arial, Helvetica, sans-serif; font-size: " + size
                   + "pt; color: " + ColorToHtml(look.FontColor) + ";}");
    page.WriteLine("a,a:hover {text-decoration: underline; color: " + ColorToHtml(look.LinkColor) + ";}");
    page.WriteLine(".center {margin: auto;text-align: left; background: " + ColorToHtml(look.WindowColor)
                   + "; border: 1px solid #eee;}");
    page.WriteLine(".bg1 {background-color: " + ColorToHtml(look.Line1) + ";}");
    page.WriteLine(".bg1:hover {background-color: #eee;}");
    page.WriteLine(".bg2 {background: " + ColorToHtml(look.Line2) + ";}");
    page.WriteLine(".bg2:hover {background-color: #eee;}");
    page.WriteLine(".fix {background-color: " + ColorToHtml(look.Label) + "}");
    page.WriteLine("</style>");
    page.WriteLine("</head>");
    page.WriteLine("<body>");
    page.WriteLine("<div style=\"text-align: center; font-size:" + std::to_string(look.FontSize + 1)
                   + "pt;\"><strong>" + name + "</strong></div>");
    page.WriteLine(R"(<div style="text-align: center;">)");
    page.WriteLine(R"( <table class="center" cellpadding="1" cellspacing="1">)");

    // The width text depends on the column alone, so it is made once here and not again for each
    // cell. The max keeps a negative column count from turning into a huge size.
    std::vector<std::string> widthParts(static_cast<std::size_t>(std::max(table.ColCount(), 0)));
    for (std::size_t col = 0; col < widthParts.size(); ++col) {
        const int width = ColumnWidth(look.ColWidths, col);
        widthParts[col] = " width: " + std::to_string(width + WidthAllowance) + "px;";
    }
    const auto rowCount = static_cast<std::uint64_t>(table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) {
        progress.AdvanceAtRow(static_cast<std::uint64_t>(row), rowCount);
        // With one fixed row the classes run fix, bg2, bg1, bg2; without it they start at bg1. Row
        // 0 is even, so testing for odd rows first never hides the header.
        if (row % 2 == 1)
            page.WriteLine(R"(  <tr class="bg2">)");
        else if (row == 0 && table.FixedRows() == 1)
            page.WriteLine(R"(  <tr class="fix">)");
        else
            page.WriteLine(R"(  <tr class="bg1">)");
        for (int col = 0; col < table.ColCount(); ++col) {
            const std::string_view text = table.Cells(col, row);
            std::string& line = page.Line();
            // The style attribute stays open until the closing quote below, so that a width can be
            // added in between; an empty cell goes without one.
            line += R"(   <td style="height: 15px;)";
            if (!text.empty())
                line += widthParts[static_cast<std::size_t>(col)];
            line += "\">";
            text::AppendEscaped(line, text, PageText);
            line += "</td>";
            page.EndLine();
        }
        page.WriteLine("  </tr>");
    }

    page.WriteLine("  </table>");
    page.WriteLine("<br>");
    page.WriteLine("<br>");
    page.WriteLine(R"(<div style="text-align: center;">Created using <strong>Quillon v1.0</strong> by: )"
                   + Link(QUILLON_VELTRANE_HOME_PAGE, "Veltrane") + ". Based on Larkspur by "
                   + Link(QUILLON_AMBERCOVE_HOME_PAGE, "Ambercove - Rasmund") + "</div>");
    page.WriteLine("</div>");
    page.WriteLine("</body>");
    page.WriteLine("</html>");
    // Reached for a table without rows too, where the loop reports nothing.
    progress.Advance(rowCount, rowCount);
    page.Commit();
}

} // namespace quillon::exports
