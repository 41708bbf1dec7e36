#include "export/XmlExport.h"

#include <QDate>
#include <QLocale>

#include <cstdint>

#include "export/LineWriter.h"
#include "text/MarkupEscape.h"

namespace quillon::exports {

namespace {

// Whatever XML 1.0 cannot carry as U+FFFD, so that the file stays well-formed; line breaks as
// CR LF, like the lines around them.
constexpr text::TMarkupEscape DocumentText{text::TMarkupEscape::TCharacters::Xml};

// A comment must not hold "--": the date's dashes (a locale may write two in a row) are
// kept apart by a space.
void AppendCommentText(std::string& comment, std::string_view text)
{
    const std::size_t start = comment.size();
    text::AppendEscaped(comment, text, DocumentText);
    for (std::size_t at = comment.find("--", start); at != std::string::npos; at = comment.find("--", at + 2))
        comment.insert(at + 1, 1, ' ');
}

} // namespace

std::string ShortDateToday()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

void ExportXml(const grid::IReadOnlyTable& table, std::string_view date, const std::string& fileName,
               io::IProgress& progress)
{
    TLineWriter document(fileName);
    document.WriteLine(R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>)");
    std::string comment = "<!-- Creator: Larkspur v1.0 (linux) ";
    AppendCommentText(comment, date);
    document.WriteLine(comment + " -->");
    document.WriteLine("<grid cols=\"" + std::to_string(table.ColCount()) + "\" rows=\""
                       + std::to_string(table.RowCount()) + "\">");
    // Column by column, so the cells count as the rows of the progress.
    const auto rowCount = static_cast<std::uint64_t>(table.RowCount());
    const std::uint64_t cellCount = static_cast<std::uint64_t>(table.ColCount()) * rowCount;
    for (int col = 0; col < table.ColCount(); ++col) {
        const std::string colText = std::to_string(col + 1);
        for (int row = 0; row < table.RowCount(); ++row) {
            progress.AdvanceAtRow(static_cast<std::uint64_t>(col) * rowCount + static_cast<std::uint64_t>(row), cellCount);
            const std::string_view text = table.Cells(col, row);
            std::string& line = document.Line();
            line.append(" <cell col=\"").append(colText).append("\" row=\"").append(std::to_string(row + 1));
            if (text.empty()) {
                line += "\" />";
            } else {
                line += "\">";
                text::AppendEscaped(line, text, DocumentText);
                line += "</cell>";
            }
            document.EndLine();
        }
    }
    document.WriteLine("</grid>");
    progress.Advance(cellCount, cellCount);
    document.Commit();
}

} // namespace quillon::exports
