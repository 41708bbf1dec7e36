/*
 * Loads the whole document with the given delimiter, then writes it row by row as JSON arrays, one
 * to a line.
 */
#include <ostream>

#include "app/Commands.h"
#include "app/JsonText.h"
#include "csv/CSVDocument.h"

namespace quillon::app {

void RunDump(const std::string& fileName, char delimiter, std::ostream& out)
{
    csv::TCSVDocument document;
    document.SetSeparatorChar(delimiter);
    document.ReadFromFile(fileName);
    std::string line;
    for (int index = 0; index < document.RowTotal(); ++index) {
        const csv::TCSVRow& row = document.Rows()[static_cast<std::size_t>(index)];
        // Starts the row afresh in the same string, dropping the previous one.
        line.assign(1, '[');
        for (int col = 0; col < document.RowWidth(index); ++col) {
            if (col > 0)
                line.push_back(',');
            AppendJsonString(line, row.TextView(col));
        }
        line += "]\n";
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
    // Brings a failed write to light before main tests the stream.
    out.flush();
}

} // namespace quillon::app
