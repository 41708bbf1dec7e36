#include "export/XmlExport.h"

#include <QDate>
#include <QLocale>

#include "export/LineWriter.h"
#include "export/MarkupText.h"

namespace quillon::exports {

namespace {

// A comment must not hold "--": the date's dashes (a locale may write two in a row) are
// kept apart by a space.
void AppendCommentText(std::string& comment, std::string_view text)
{
    const std::size_t start = comment.size();
    AppendMarkupText(comment, text, TMarkup::Xml);
    for (std::size_t at = comment.find("--", start); at != std::string::npos; at = comment.find("--", at + 2))
        comment.insert(at + 1, 1, ' ');
}

} // namespace

std::string ShortDateToday()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

void ExportXml(const grid::IReadOnlyTable& table, std::string_view date, const std::string& fileName)
{
    TLineWriter document(fileName);
    document.WriteLine(R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>)");
    std::string comment = "<!-- Creator: Larkspur v1.0 (linux) ";
    AppendCommentText(comment, date);
    document.WriteLine(comment + " -->");
    document.WriteLine("<grid cols=\"" + std::to_string(table.ColCount()) + "\" rows=\""
                       + std::to_string(table.RowCount()) + "\">");
    for (int col = 0; col < table.ColCount(); ++col) {
        const std::string colText = std::to_string(col + 1);
        for (int row = 0; row < table.RowCount(); ++row) {
            const std::string_view text = table.Cells(col, row);
            std::string& line = document.Line();
            line.append(" <cell col=\"").append(colText).append("\" row=\"").append(std::to_string(row + 1));
            if (text.empty()) {
                line += "\" />";
            } else {
                line += "\">";
                AppendMarkupText(line, text, TMarkup::Xml);
                line += "</cell>";
            }
            document.EndLine();
        }
    }
    document.WriteLine("</grid>");
    document.Commit();
}

} // namespace quillon::exports
