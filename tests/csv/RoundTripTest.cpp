// Save-then-load of random tables. Cells are drawn from bytes that stress the format
// (delimiters, quotes, CR, LF, spaces, tabs, NUL, bytes 128-255). What goes in must come
// back cell for cell, with only the documented changes:
//  - each line break in a cell (CR LF, lone CR, lone LF; LF CR counts as two) comes back
//    as the row terminator.
// A table that is one row of one empty cell comes back too: it is written quoted, since a
// bare terminator alone reads as no rows (a final line break adds no row).
// Tables are rectangular with at least one column, because loading evens ragged rows out.
// A single-column table with empty cells elsewhere still round-trips: an empty line inside
// the text is a row with one empty cell, and an empty first line becomes row 0 once evened.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "CsvTestSupport.h"
#include "csv/CSVDocument.h"
#include "io/FileStream.h"
#include "io/MemoryStream.h"

namespace quillon::csv {
namespace {

using testing_support::Describe;
using testing_support::ReadWholeFile;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::TempFolder;
using testing_support::Visible;

const std::string kDelimiters = ",;|*:$\t";

// Written independently of the engine's ConvertLineBreaks, so the expectation is not the code under test.
std::string BreaksAs(const std::string& text, const std::string& terminator)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += terminator;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += terminator;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

class TableGenerator {
public:
    TableGenerator(unsigned seed, char delimiter) : m_rng(seed), m_delimiter(delimiter) {}

    Table Next(int maxRows, int maxCols, int maxCellLength)
    {
        const int rows = Pick(0, 12) == 0 ? 0 : Pick(1, maxRows);
        // Single-column tables get a fair share: they are where the empty-line rules bite.
        const int cols = Pick(0, 3) == 0 ? 1 : Pick(1, maxCols);
        return OfSize(rows, cols, maxCellLength);
    }

    Table OfSize(int rows, int cols, int maxCellLength)
    {
        Table table(static_cast<std::size_t>(rows));
        for (auto& row : table)
            for (int c = 0; c < cols; ++c)
                row.push_back(Cell(maxCellLength));
        return table;
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    std::string Cell(int maxLength)
    {
        if (Pick(0, 3) == 0)
            return "";
        std::string cell(static_cast<std::size_t>(Pick(1, maxLength)), '\0');
        for (char& c : cell)
            c = Byte();
        return cell;
    }

    char Byte()
    {
        // Weights: the active delimiter, other delimiters, quote, CR, LF, space, tab, NUL,
        // high bytes, plain letters.
        static const std::vector<double> weights = {4, 2, 4, 3, 3, 3, 2, 1, 3, 5};
        std::discrete_distribution<int> kind(weights.begin(), weights.end());
        switch (kind(m_rng)) {
        case 0: return m_delimiter;
        case 1: return kDelimiters[static_cast<std::size_t>(Pick(0, 6))];
        case 2: return '"';
        case 3: return '\r';
        case 4: return '\n';
        case 5: return ' ';
        case 6: return '\t';
        case 7: return '\0';
        case 8: return static_cast<char>(Pick(128, 255));
        default: return static_cast<char>(Pick('a', 'z'));
        }
    }

    std::mt19937 m_rng;
    char m_delimiter;
};

Table ExpectedAfterRoundTrip(const Table& table, const std::string& terminator)
{
    Table expected = table;
    for (auto& row : expected)
        for (auto& cell : row)
            cell = BreaksAs(cell, terminator);
    return expected;
}

struct Dialect {
    char delimiter;
    std::string terminator;
    bool quoteSpacedCells;
};

std::string DialectName(const Dialect& d)
{
    static const char* const names[] = {"comma", "semicolon", "pipe", "asterisk", "colon", "dollar", "tab"};
    const std::string terminator = d.terminator == "\r\n" ? "crlf" : d.terminator == "\n" ? "lf" : "cr";
    return std::string(names[kDelimiters.find(d.delimiter)]) + "_" + terminator
         + (d.quoteSpacedCells ? "_quote_spaced" : "_plain_spaced");
}

class RoundTrip : public ::testing::TestWithParam<std::tuple<char, std::string, bool>> {};

TEST_P(RoundTrip, RandomTablesComeBackCellForCell)
{
    const Dialect d{std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam())};
    const unsigned seed = 1000u + static_cast<unsigned>(kDelimiters.find(d.delimiter)) * 7919u
                        + static_cast<unsigned>(d.terminator.size() * 31 + d.terminator[0]) + (d.quoteSpacedCells ? 0u : 5u);
    TableGenerator generator(seed, d.delimiter);

    TCSVDocument writer;
    writer.SetSeparatorChar(d.delimiter);
    writer.SetRowTerminator(d.terminator);
    writer.SetQuoteSpacedCells(d.quoteSpacedCells);
    // A separate reader, so nothing can pass through shared state instead of the bytes.
    TCSVDocument reader;
    reader.SetSeparatorChar(d.delimiter);
    reader.SetRowTerminator(d.terminator);

    int nonTrivial = 0;
    int emptyFirstLines = 0; // single-column tables whose saved text starts with a line break
    for (int i = 0; i < 300; ++i) {
        const Table table = generator.Next(6, 5, 8);
        writer.DropAllRows();
        for (std::size_t r = 0; r < table.size(); ++r)
            for (std::size_t c = 0; c < table[r].size(); ++c)
                writer.PutCellAt(static_cast<int>(c), static_cast<int>(r), table[r][c]);

        io::TMemoryStream stream;
        writer.WriteToStream(stream);
        reader.ReadFromStream(stream);

        const Table expected = ExpectedAfterRoundTrip(table, d.terminator);
        ASSERT_EQ(TableOf(reader), expected)
            << "table " << i << " (seed " << seed << ")\nwritten as '" << Visible(stream.Bytes()) << "'\ninput\n"
            << Describe(table) << "read back\n" << Describe(TableOf(reader));
        nonTrivial += expected.size() > 1 ? 1 : 0;
        emptyFirstLines += table.size() > 1 && table[0].size() == 1 && table[0][0].empty() ? 1 : 0;
    }
    // Guard against a generator that degenerates into trivial tables.
    EXPECT_GT(nonTrivial, 150);
    EXPECT_GT(emptyFirstLines, 0);
}

INSTANTIATE_TEST_SUITE_P(
    RoundTrip, RoundTrip,
    ::testing::Combine(::testing::Values(',', ';', '|', '*', ':', '$', '\t'),
                       ::testing::Values(std::string("\r\n"), std::string("\n"), std::string("\r")),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<char, std::string, bool>>& info) {
        return DialectName({std::get<0>(info.param), std::get<1>(info.param), std::get<2>(info.param)});
    });

// The same property through files several buffer loads long, so that cells, quotes and line
// breaks land on the file buffer's boundaries by chance.
class RoundTripFile : public ::testing::TestWithParam<unsigned> {};

TEST_P(RoundTripFile, LargeRandomTableThroughAFile)
{
    TableGenerator generator(GetParam(), ',');
    const Table table = generator.OfSize(3000, 10, 60);
    TCSVDocument doc;
    for (std::size_t r = 0; r < table.size(); ++r)
        for (std::size_t c = 0; c < table[r].size(); ++c)
            doc.PutCellAt(static_cast<int>(c), static_cast<int>(r), table[r][c]);

    TempFolder dir;
    const std::string name = dir.File("big.csv");
    doc.WriteToFile(name);
    TCSVDocument back;
    back.ReadFromFile(name);
    const Table expected = ExpectedAfterRoundTrip(table, "\r\n");
    ASSERT_EQ(back.RowTotal(), static_cast<int>(expected.size()));
    EXPECT_TRUE(TableOf(back) == expected);
    EXPECT_GT(ReadWholeFile(name).size(), 2 * testing_support::kFileBuffer) << "too small to cross buffer loads";
}

INSTANTIATE_TEST_SUITE_P(RoundTrip, RoundTripFile, ::testing::Values(7u, 8u, 9u));

} // namespace
} // namespace quillon::csv
