#pragma once

// Small helpers shared by the CSV engine tests: a temporary folder that removes itself,
// whole-file reads and writes, and a readable form of byte strings for failure messages.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "csv/CSVDocument.h"
#include "csv/CSVParser.h"
#include "csv/MemoryStream.h"

namespace quillon::csv::testing_support {

// The read and write buffer of TFileStream; inputs are placed around its boundary.
inline constexpr std::size_t kFileBuffer = 256 * 1024;

// A fresh folder under the test temp dir, removed with everything in it at scope exit.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = ::testing::TempDir() + "quillon_csv_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed for " + pattern);
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    [[nodiscard]] std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline void WriteWholeFile(const std::string& name, std::string_view bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

inline std::string ReadWholeFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Control and non-ASCII bytes spelled out, so a failing comparison shows where CR and LF are.
inline std::string Visible(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\r')
            out += "<CR>";
        else if (b == '\n')
            out += "<LF>";
        else if (b == '\t')
            out += "<TAB>";
        else if (b < 32 || b >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", b);
            out += hex;
        } else
            out.push_back(c);
    }
    return out;
}

// One cell as the parser reports it: row, column, text.
struct ParsedCell {
    int Row;
    int Col;
    std::string Text;
    bool operator==(const ParsedCell&) const = default;
};

inline std::vector<ParsedCell> ParseAll(TCSVParser& parser, TStream& input)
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
    TMemoryStream stream{std::string(input)};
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
