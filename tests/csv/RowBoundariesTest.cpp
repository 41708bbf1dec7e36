// Where rows begin, found without splitting cells: for every shape of text the scanner finds
// the rows the parser makes and the widest of them, and the same whatever pieces the text
// comes in.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "csv/CSVParser.h"
#include "io/MemoryStream.h"
#include "csv/RowBoundaries.h"
#include "csv/RowReader.h"

namespace quillon::csv {
namespace {

// Texts of cells, delimiters, quotes (doubled, unbalanced, in the middle of a cell), spaces
// and every kind of line break, at random.
std::string RandomText(std::mt19937& engine)
{
    static const char* const Pieces[] = {"a", "bc", ",", ";", "\"", "\"\"", " ", "\r", "\n", "\r\n"};
    std::uniform_int_distribution<int> piece(0, static_cast<int>(std::size(Pieces)) - 1);
    std::uniform_int_distribution<int> length(0, 40);
    std::string text;
    for (int n = length(engine); n > 0; --n)
        text += Pieces[piece(engine)];
    return text;
}

// The rows the parser makes of `text`, and the most cells one of them has.
std::uint64_t ParsedRows(const std::string& text, const TCSVHandler& dialect, std::uint64_t* widest = nullptr)
{
    io::TMemoryStream stream(text);
    TCSVParser parser;
    parser.TakeSettings(dialect);
    parser.OpenInput(stream);
    TRowReader reader(parser, 1U << 20);
    std::uint64_t rows = 0;
    while (const TCSVRow* row = reader.Next()) {
        ++rows;
        if (widest != nullptr)
            *widest = std::max(*widest, static_cast<std::uint64_t>(row->Width()));
    }
    return rows;
}

TRowStarts ScannedInPieces(const std::string& text, const TCSVHandler& dialect, std::mt19937& engine, int longest,
                           std::uint64_t* widest = nullptr)
{
    TRowBoundaries boundaries(dialect);
    TRowStarts starts;
    std::uniform_int_distribution<std::size_t> length(1, static_cast<std::size_t>(longest));
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = std::min(length(engine), text.size() - at);
        boundaries.Scan(std::string_view(text).substr(at, size), at, starts);
        at += size;
    }
    if (widest != nullptr)
        *widest = boundaries.Widest();
    return starts;
}

struct TDialectCase {
    const char* Name;
    char Separator;
    bool Trim;
};

class RowBoundaries : public ::testing::TestWithParam<TDialectCase> {};

TEST_P(RowBoundaries, FindTheParsersRowsInAnyPieces)
{
    TCSVParser dialect;
    dialect.SetSeparatorChar(GetParam().Separator);
    dialect.SetTrimCellSpaces(GetParam().Trim);
    std::mt19937 engine(7);
    for (int round = 0; round < 2000; ++round) {
        const std::string text = RandomText(engine);
        std::uint64_t widest = 0;
        const TRowStarts whole = ScannedInPieces(text, dialect, engine, static_cast<int>(text.size()) + 1, &widest);
        std::uint64_t parsedWidest = 0;
        ASSERT_EQ(whole.size(), ParsedRows(text, dialect, &parsedWidest)) << text;
        ASSERT_EQ(widest, parsedWidest) << text;
        std::uint64_t widestInPieces = 0;
        ASSERT_EQ(ScannedInPieces(text, dialect, engine, 3, &widestInPieces), whole) << text;
        ASSERT_EQ(widestInPieces, widest) << text;
        // Each row, split on its own from its start to the next one's, is one row; a line
        // break alone is an empty row only before another.
        for (std::size_t row = 0; row < whole.size(); ++row) {
            const std::size_t end = row + 1 < whole.size() ? whole[row + 1] : text.size();
            const std::string bytes = text.substr(whole[row], end - whole[row]);
            const bool lineBreakAlone = bytes == "\r" || bytes == "\n" || bytes == "\r\n";
            ASSERT_EQ(ParsedRows(bytes, dialect), lineBreakAlone ? 0U : 1U) << text << " row " << row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Csv, RowBoundaries,
                         ::testing::Values(TDialectCase{"Comma", ',', false}, TDialectCase{"SemicolonTrimmed", ';', true},
                                           TDialectCase{"QuoteAsDelimiter", '"', false}),
                         [](const ::testing::TestParamInfo<TDialectCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace quillon::csv
