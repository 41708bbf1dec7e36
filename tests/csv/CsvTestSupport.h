#pragma once

// Small helpers shared by the CSV engine tests: parsed cells and whole documents in a form
// that compares and prints well. The file helpers every test folder shares (a temporary
// folder, whole-file reads and writes, readable byte strings) are in tests/support/TestFiles.h.

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "csv/CSVDocument.h"
#include "csv/CSVParser.h"
#include "io/MemoryStream.h"
#include "tests/support/TestFiles.h"

namespace quillon::csv::testing_support {

// The read and write buffer of TFileStream; inputs are placed around its boundary.
inline constexpr std::size_t kFileBuffer = 256 * 1024;

// The file helpers every test folder shares (TempFolder, ReadWholeFile, WriteWholeFile,
// Visible, ErrorMessage, FileSizeLimit) are reached through this namespace as well; Visible
// is declared here outright because the descriptions below use it.
using namespace quillon::testing;
using quillon::testing::Visible;

// One cell as the parser reports it: row, column, text.
struct ParsedCell {
    int Row;
    int Col;
    std::string Text;
    bool operator==(const ParsedCell&) const = default;
};

inline std::vector<ParsedCell> ParseAll(TCSVParser& parser, io::TStream& input)
{
    parser.OpenInput(input);
    std::vector<ParsedCell> cells;
    while (parser.StepToNextCell())
        cells.push_back({parser.RowNo(), parser.ColNo(), parser.CellValue()});
    return cells;
}

inline std::vector<ParsedCell> ParseAll(std::string_view input)
{
    TCSVParser parser;
    io::TMemoryStream stream{std::string(input)};
    return ParseAll(parser, stream);
}

using Table = std::vector<std::vector<std::string>>;

// The document's rows, cell by cell.
inline Table TableOf(const TCSVDocument& doc)
{
    Table table(static_cast<std::size_t>(doc.RowTotal()));
    for (int row = 0; row < doc.RowTotal(); ++row)
        for (int col = 0; col < doc.RowWidth(row); ++col)
            table[static_cast<std::size_t>(row)].push_back(doc.CellAt(col, row));
    return table;
}

inline std::string Describe(const Table& table)
{
    std::ostringstream out;
    for (const auto& row : table) {
        out << "[";
        for (std::size_t i = 0; i < row.size(); ++i)
            out << (i ? " | " : "") << '\'' << Visible(row[i]) << '\'';
        out << "]\n";
    }
    return out.str();
}

inline void PrintTo(const ParsedCell& cell, std::ostream* os)
{
    *os << "(" << cell.Row << "," << cell.Col << ",'" << Visible(cell.Text) << "')";
}

} // namespace quillon::csv::testing_support
