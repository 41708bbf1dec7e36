// Find over a file's rows left on disk finds the cell that Find finds in the loaded table, from
// every start, with every kind of matcher.

#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "csv/CSVParser.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"
#include "grid/search/CellFinder.h"
#include "grid/ondisk/RowStore.h"
#include "tests/support/TestFiles.h"

namespace quillon::grid {
namespace {

using quillon::testing::TempFolder;
using quillon::testing::WriteWholeFile;

// Writes small random CSV files and searches each one twice with the same FindNextCell: over the
// rows of a loaded TGridTable and over a TRowStore that reads through an index of the file. The
// loaded table gives the expected answer. The files have rows of uneven width, empty cells, quoted
// commas and a quoted line break, and may have no rows at all.
std::string RandomFile(std::mt19937& engine)
{
    static const char* const Cells[] = {"apple", "Apple", "", "pear", "\"a,b\"", "\"x\r\napple\"", "\xC3\x89t\xC3\xA9", "1"};
    std::uniform_int_distribution<int> cell(0, static_cast<int>(std::size(Cells)) - 1);
    std::uniform_int_distribution<int> width(1, 4);
    std::uniform_int_distribution<int> height(0, 30);
    std::string bytes;
    for (int row = height(engine); row > 0; --row) {
        for (int col = width(engine); col > 0; --col) {
            bytes += Cells[cell(engine)];
            if (col > 1)
                bytes += ',';
        }
        bytes += "\n";
    }
    return bytes;
}

TEST(FindOnDisk, FindsWhatFindFindsInTheLoadedTable)
{
    // Plain text in any case and in exact case, accented letters, a regular expression, and a text
    // that no cell holds, so that finding nothing is compared too.
    const TCellMatcher matchers[] = {TCellMatcher("apple", false), TCellMatcher("apple", true),
                                     TCellMatcher("\xC3\xA9T\xC3\x89", false), TCellMatcher("^p.a", true, true),
                                     TCellMatcher("zzz", false)};
    std::mt19937 engine(13);
    TempFolder dir;
    const std::string file = dir.File("in.csv");
    for (int round = 0; round < 80; ++round) {
        WriteWholeFile(file, RandomFile(engine));
        TGridTable table;
        LoadGridFromFile(table, file, ',');
        // Takes the loaded table's column count, so both searches cover the same width. The store
        // lives for one round, and the next round writes the file anew.
        const TRowStore onFile(std::make_shared<TFileRowIndex>(file, csv::TCSVParser(), 0), table.ColCount());
        for (const TCellMatcher& matcher : matchers)
            for (int row = 0; row <= table.RowCount(); ++row)
                for (const int col : {0, 2}) {
                    // Starts include the row just past the end, and column 2 may lie beyond a
                    // narrow table; both searches must treat such starts alike.
                    const auto expected = FindNextCell(table.Rows(), table.ColCount(), matcher, col, row);
                    const auto found = FindNextCell(onFile, table.ColCount(), matcher, col, row);
                    // Stops the test on a mismatch, so found is not read below when it is empty.
                    ASSERT_EQ(found.has_value(), expected.has_value()) << "round " << round << " from " << col << "," << row;
                    if (expected) {
                        ASSERT_TRUE(found->Col == expected->Col && found->Row == expected->Row)
                            << "round " << round << " from " << col << "," << row;
                    }
                }
    }
}

} // namespace
} // namespace quillon::grid
