// The in-memory table: growing by writes, loading and saving through streams.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CsvTestSupport.h"
#include "csv/CSVDocument.h"
#include "io/MemoryStream.h"
#include "csv/TableLimits.h"

namespace quillon::csv {
namespace {

using namespace std::string_literals;
using testing_support::Describe;
using testing_support::Table;
using testing_support::TableOf;
using testing_support::Visible;

// Replaces whatever the document held with `table`, keeping the rows ragged as given: each row
// gets just the cells listed for it. The save tests build their input this way, so no parsing is
// involved.
void Fill(TCSVDocument& doc, const Table& table)
{
    doc.DropAllRows();
    for (std::size_t r = 0; r < table.size(); ++r) {
        // GrowToRow takes a row index, not a count. Without this call a row with no cells would
        // not be created by its own turn of the loop, and a table such as {{}, {}} would leave the
        // document empty.
        doc.GrowToRow(static_cast<int>(r));
        for (std::size_t c = 0; c < table[r].size(); ++c)
            doc.PutCellAt(static_cast<int>(c), static_cast<int>(r), table[r][c]);
    }
}

// Each call writes to a stream of its own, so the result holds the bytes of this one save, even
// when the same document is saved several times in a test.
std::string Save(TCSVDocument& doc)
{
    io::TMemoryStream out;
    doc.WriteToStream(out);
    return out.Bytes();
}

// The stream lives only for this call, while the callers look at the cells afterwards, so the
// loaded table must not depend on the stream's bytes still being there.
void Load(TCSVDocument& doc, std::string bytes)
{
    io::TMemoryStream in{std::move(bytes)};
    doc.ReadFromStream(in);
}

TEST(Document, NewDocumentIsEmptyAndReadingDoesNotGrowIt)
{
    TCSVDocument doc;
    EXPECT_EQ(doc.RowTotal(), 0);
    EXPECT_EQ(doc.WidestRowWidth(), 0);
    EXPECT_EQ(doc.RowWidth(0), 0);
    // A negative row counts as a row that is not there: width 0, like an index past the end.
    EXPECT_EQ(doc.RowWidth(-1), 0);
    EXPECT_FALSE(doc.RowInRange(0));
    EXPECT_EQ(doc.CellAt(0, 0), "");
    EXPECT_EQ(doc.CellAt(5, 9), "");
    EXPECT_EQ(doc.CellView(1, 1), "");
    // Asked again after the reads above, since a read that created the missing row or cell would
    // show up here.
    EXPECT_EQ(doc.RowTotal(), 0);
}

TEST(Document, PutCellAtBeyondTheEndCreatesMissingRowsEmptyAndPadsOnlyTheTargetRow)
{
    TCSVDocument doc;
    doc.PutCellAt(2, 3, "x");
    // Writing to row 3 makes rows 0 to 3 exist. Only row 3 gets cells: two empty ones before the
    // "x" in column 2.
    ASSERT_EQ(doc.RowTotal(), 4);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(doc.RowWidth(row), 0) << "row " << row;
    EXPECT_EQ(doc.RowWidth(3), 3);
    EXPECT_EQ(TableOf(doc), (Table{{}, {}, {}, {"", "", "x"}}));
    EXPECT_EQ(doc.WidestRowWidth(), 3);

    // Reading past a row's end still does not grow it.
    EXPECT_EQ(doc.CellAt(7, 0), "");
    EXPECT_EQ(doc.RowWidth(0), 0);

    // Overwriting an existing cell keeps the shape.
    doc.PutCellAt(0, 3, "first");
    doc.PutCellAt(2, 3, "");
    EXPECT_EQ(TableOf(doc), (Table{{}, {}, {}, {"first", "", ""}}));
}

TEST(Document, AppendNewRowGivesOneCellOnlyForNonEmptyText)
{
    TCSVDocument doc;
    doc.AppendNewRow("t");
    doc.AppendNewRow("");
    doc.AppendNewRow();
    EXPECT_EQ(TableOf(doc), (Table{{"t"}, {}, {}}));
    // Row index 4 must exist afterwards, hence five rows. The later call with index 1 finds its
    // row present and leaves the count alone: growing never shrinks the table.
    doc.GrowToRow(4);
    EXPECT_EQ(doc.RowTotal(), 5);
    doc.GrowToRow(1);
    EXPECT_EQ(doc.RowTotal(), 5);
    doc.DropAllRows();
    EXPECT_EQ(doc.RowTotal(), 0);
    EXPECT_EQ(doc.WidestRowWidth(), 0);
}

TEST(Document, PutCellAtAcceptsAViewIntoTheDocumentItself)
{
    TCSVDocument doc;
    doc.PutCellAt(0, 0, std::string(64, 'a'));
    // Same row (the row's storage moves while growing) and another row (rows move while growing).
    doc.PutCellAt(20, 0, doc.CellView(0, 0));
    // The source text sits in row 0 while the list goes from 1 row to 101. The text has to survive
    // that move, or the new cell would be filled from storage already given up.
    doc.PutCellAt(0, 100, doc.CellView(0, 0));
    EXPECT_EQ(doc.CellAt(20, 0), std::string(64, 'a'));
    EXPECT_EQ(doc.CellAt(0, 100), std::string(64, 'a'));
}

struct LoadCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::string input;
    Table evened;  // with EvenRowWidths on
    Table ragged;  // with it off
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class DocumentLoad : public ::testing::TestWithParam<LoadCase> {};

// A new document evens its rows without being told to, which the first load relies on. The second
// load goes into the same document, so padding left over from the first would show up in the
// ragged table.
TEST_P(DocumentLoad, BuildsTheTableWithAndWithoutEvenRowWidths)
{
    const LoadCase& c = GetParam();
    TCSVDocument doc;
    Load(doc, c.input);
    EXPECT_EQ(TableOf(doc), c.evened) << "got\n" << Describe(TableOf(doc));
    if (doc.RowTotal() > 0) {
        // Evening pads the first row too, even when a later one is wider: "a\r\nb,c,d" gives row 0
        // three cells.
        EXPECT_EQ(doc.RowWidth(0), doc.WidestRowWidth());
    }

    doc.SetEvenRowWidths(false);
    Load(doc, c.input);
    EXPECT_EQ(TableOf(doc), c.ragged) << "got\n" << Describe(TableOf(doc));
}

// An empty first line is a row without cells, while an empty line further down is a row with one
// empty cell, so "\r\n\r\na,b" loads ragged as {}, {""}, {"a", "b"}. A terminator at the end of
// the text starts no further row, and a lone "\r\n" gives no rows at all. A line break inside
// quotes turns into the document's terminator: "x\ny" arrives as "x\r\ny".
INSTANTIATE_TEST_SUITE_P(
    Document, DocumentLoad,
    ::testing::Values(
        LoadCase{"ragged_rows", "a,b,c\r\nd\r\n", {{"a", "b", "c"}, {"d", "", ""}}, {{"a", "b", "c"}, {"d"}}},
        LoadCase{"wider_later_row", "a\r\nb,c,d", {{"a", "", ""}, {"b", "c", "d"}}, {{"a"}, {"b", "c", "d"}}},
        LoadCase{"empty_input", "", {}, {}},
        LoadCase{"crlf_only", "\r\n", {}, {}},
        LoadCase{"empty_first_line", "\r\na,b", {{"", ""}, {"a", "b"}}, {{}, {"a", "b"}}},
        LoadCase{"two_empty_first_lines", "\r\n\r\na,b", {{"", ""}, {"", ""}, {"a", "b"}}, {{}, {""}, {"a", "b"}}},
        LoadCase{"empty_line_inside", "a,b\r\n\r\nc", {{"a", "b"}, {"", ""}, {"c", ""}}, {{"a", "b"}, {""}, {"c"}}},
        LoadCase{"blank_last_line", "a,b\r\n\r\n", {{"a", "b"}, {"", ""}}, {{"a", "b"}, {""}}},
        LoadCase{"lf_cr_alone", "\n\r", {{""}, {""}}, {{}, {""}}},
        LoadCase{"mixed_breaks", "a\rb\nc\r\nd", {{"a"}, {"b"}, {"c"}, {"d"}}, {{"a"}, {"b"}, {"c"}, {"d"}}},
        LoadCase{"quoted_multiline", "\"x\ny\",z\r\nw", {{"x\r\ny", "z"}, {"w", ""}}, {{"x\r\ny", "z"}, {"w"}}}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// The most rows and cells in a row a table may have (TTableLimits, lowered here): a text at
// the limits loads whole, one row or cell more stops the load where it is met, whether the
// row is split in one go, cell by cell (a line break in quotes) or begins with empty lines.
struct LimitCase {
    const char* name;
    std::string input;
    // The limit that stops the load, or nullopt when the text must load whole.
    std::optional<ETableLimitPassed::TWhat> refused;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class DocumentLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(DocumentLimits, LoadUpToThemAndNoFurther)
{
    // The lowered limits hold while this object lives, so it has to stand before the load and in
    // the scope of the whole test.
    const TTableLimits limits({.Rows = 3, .Columns = 3});
    TCSVDocument doc;
    if (!GetParam().refused) {
        Load(doc, GetParam().input);
        // Every accepted case must have exactly three rows and a widest row of three cells, so
        // that it reaches both limits.
        EXPECT_EQ(doc.RowTotal(), 3);
        EXPECT_EQ(doc.WidestRowWidth(), 3);
        return;
    }
    try {
        Load(doc, GetParam().input);
        // Reached only when nothing was thrown. An exception of another type is not caught below
        // and fails the test through GoogleTest.
        ADD_FAILURE() << "loaded " << doc.RowTotal() << " rows";
    } catch (const ETableLimitPassed& error) {
        EXPECT_EQ(error.What(), *GetParam().refused);
        EXPECT_EQ(error.Limit(), 3u);
    }
}

// With both limits at 3, the refused texts go over by one: "\r\n\r\n\r\nz" has three empty rows
// and "z" would be the fourth, and "b,c,d,e" has a fourth cell. The cell_by_cell variants put a
// line break inside quotes.
INSTANTIATE_TEST_SUITE_P(
    Document, DocumentLimits,
    ::testing::Values(LimitCase{"at_the_limits", "a,b,c\r\nd\r\ne\r\n", std::nullopt},
                      LimitCase{"at_the_limits_cell_by_cell", "\"a\nb\",b,c\r\nd\r\n\"e\n\"", std::nullopt},
                      LimitCase{"one_row_more", "a,b,c\r\nd\r\ne\r\nf\r\n", ETableLimitPassed::TWhat::Rows},
                      LimitCase{"one_row_more_cell_by_cell", "a\r\nb\r\nc\r\n\"d\ne\"", ETableLimitPassed::TWhat::Rows},
                      LimitCase{"empty_lines_first", "\r\n\r\n\r\nz", ETableLimitPassed::TWhat::Rows},
                      LimitCase{"one_cell_more", "a\r\nb,c,d,e\r\n", ETableLimitPassed::TWhat::Columns},
                      LimitCase{"one_cell_more_cell_by_cell", "a\r\n\"b\nc\",d,e,f\r\n", ETableLimitPassed::TWhat::Columns}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(Document, TheLimitsComeBackWhenTheirSeamEnds)
{
    const TTableLimits::TLimits before = TTableLimits::InForce();
    // Also shows that the limit tests which ran earlier in this process left nothing lowered
    // behind them.
    EXPECT_EQ(before.Rows, 2147483647u);
    EXPECT_EQ(before.Columns, 2147483647u);
    {
        const TTableLimits lowered({.Rows = 5, .Columns = 7});
        EXPECT_EQ(TTableLimits::InForce().Rows, 5u);
        EXPECT_EQ(TTableLimits::InForce().Columns, 7u);
    }
    EXPECT_EQ(TTableLimits::InForce().Rows, before.Rows);
    EXPECT_EQ(TTableLimits::InForce().Columns, before.Columns);
}

TEST(Document, LoadHandsTheDocumentsDialectToTheReader)
{
    TCSVDocument doc;
    doc.SetSeparatorChar(';');
    doc.SetQuoteMark('\'');
    doc.SetTrimCellSpaces(true);
    doc.SetRowTerminator("\n");
    Load(doc, " a,b ; 'c;\r\nd' \r\n");
    // The comma is plain text here and ';' separates. The spaces around both cells are trimmed,
    // also the one before the opening quote, so the quote still opens a quoted cell. The ';'
    // inside it is kept, and its "\r\n" becomes the terminator "\n".
    EXPECT_EQ(TableOf(doc), (Table{{"a,b", "c;\nd"}}));

    // Settings changed between loads reach the reused reader.
    doc.SetSeparatorChar(',');
    doc.SetTrimCellSpaces(false);
    Load(doc, " a,b ; 'c;\r\nd' \r\n");
    // Now the comma separates and spaces count, so the quote mark after "b ; " is not at the start
    // of its cell and is plain text. The line break therefore ends the row, and the second row,
    // "d' ", is padded to two cells.
    EXPECT_EQ(TableOf(doc), (Table{{" a", "b ; 'c;"}, {"d' ", ""}}));
}

TEST(Document, SecondLoadDiscardsEveryRowOfTheFirst)
{
    TCSVDocument doc;
    Load(doc, "a,b,c\r\nd,e,f\r\ng,h,i\r\n");
    ASSERT_EQ(doc.RowTotal(), 3);
    Load(doc, "x\r\n");
    EXPECT_EQ(TableOf(doc), (Table{{"x"}}));
    Load(doc, "");
    EXPECT_EQ(doc.RowTotal(), 0);
}

// The load guesses the number of rows from the first few thousand and makes room for them
// in one list; rows that come out longer or shorter than the first must all arrive, in order,
// and a guess that held leaves little room unused.
TEST(Document, LoadKeepsEveryRowWhateverTheRowCountGuessedFromTheFirstRows)
{
    // Rows before `longUntil` and from `longFrom` on carry 60 characters of text, the others one.
    // Every seventh row has a third, quoted cell with a comma in it, so that the rows differ in
    // width as well as in length.
    const auto file = [](int rows, int longUntil, int longFrom) {
        std::string text;
        for (int row = 0; row < rows; ++row) {
            const bool isLong = row < longUntil || row >= longFrom;
            text += std::to_string(row) + "," + (isLong ? std::string(60, 'x') : "y") + (row % 7 == 0 ? ",\"q,\"" : "")
                + "\r\n";
        }
        return text;
    };
    const struct {
        const char* name;
        int rows, longUntil, longFrom;
    } cases[] = {
        {"even rows", 30000, 30000, 30000},
        {"shorter later: more rows than guessed", 30000, 9000, 30000},
        {"longer later: fewer rows than guessed", 30000, 0, 9000},
        {"fewer rows than the sample", 5000, 0, 5000},
    };
    for (const auto& c : cases) {
        TCSVDocument doc;
        Load(doc, file(c.rows, c.longUntil, c.longFrom));
        ASSERT_EQ(doc.RowTotal(), c.rows) << c.name;
        // 997 is not a multiple of 7, so the sampled rows include some of both widths.
        for (int row = 0; row < c.rows; row += 997) {
            ASSERT_EQ(doc.CellAt(0, row), std::to_string(row)) << c.name;
            // Asks the stored row itself, which keeps the 2 or 3 cells of its line although
            // evening is on by default.
            ASSERT_EQ(doc.Rows()[static_cast<std::size_t>(row)].Width(), row % 7 == 0 ? 3 : 2) << c.name;
        }
        // The stride misses the last row: with 30000 rows it ends at 29910.
        EXPECT_EQ(doc.CellAt(0, c.rows - 1), std::to_string(c.rows - 1)) << c.name;
        // True only for the first case, where all rows are equally long and the guess holds. Its
        // 30000 rows may take room for fewer than 36000.
        if (c.longUntil == c.rows) {
            EXPECT_LT(doc.Rows().capacity(), static_cast<std::size_t>(c.rows) * 12 / 10) << c.name;
        }
    }
}

TEST(Document, LoadReadsTheStreamFromItsBeginning)
{
    io::TMemoryStream stream;
    stream.WriteBuffer("a,b\r\n"); // position is now at the end
    TCSVDocument doc;
    doc.ReadFromStream(stream);
    EXPECT_EQ(TableOf(doc), (Table{{"a", "b"}}));
}

struct SaveCase {
    const char* name;
    Table table;
    std::string evened; // bytes with EvenRowWidths on
    std::string ragged; // with it off
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class DocumentSave : public ::testing::TestWithParam<SaveCase> {};

// The first save relies on evening being on by default, as the load test does.
TEST_P(DocumentSave, WritesEveryRowWithItsTerminator)
{
    const SaveCase& c = GetParam();
    TCSVDocument doc;
    Fill(doc, c.table);
    EXPECT_EQ(Visible(Save(doc)), Visible(c.evened));
    // Saving pads only the output, never the table.
    EXPECT_EQ(TableOf(doc), c.table);
    doc.SetEvenRowWidths(false);
    EXPECT_EQ(Visible(Save(doc)), Visible(c.ragged));
}

// Short rows are filled up with bare separators: next to a row of three cells, {"a", "b"} becomes
// "a,b," and a row without cells ",,". A row whose only cell is empty is written as "" in quotes,
// which keeps it apart from a row without cells, written as a bare terminator. Line breaks inside
// a cell come out as the terminator.
INSTANTIATE_TEST_SUITE_P(
    Document, DocumentSave,
    ::testing::Values(
        SaveCase{"widths_2_0_3", {{"a", "b"}, {}, {"c", "d", "e"}}, "a,b,\r\n,,\r\nc,d,e\r\n", "a,b\r\n\r\nc,d,e\r\n"},
        SaveCase{"no_rows", {}, "", ""},
        SaveCase{"one_empty_cell", {{""}}, "\"\"\r\n", "\"\"\r\n"},
        SaveCase{"rows_without_cells", {{}, {}}, "\r\n\r\n", "\r\n\r\n"},
        SaveCase{"narrow_last_row", {{"a", "b", "c"}, {"d"}}, "a,b,c\r\nd,,\r\n", "a,b,c\r\nd\r\n"},
        SaveCase{"quoting", {{"a,b", "q\"", " s"}, {"l\nf"}}, "\"a,b\",\"q\"\"\",\" s\"\r\n\"l\r\nf\",,\r\n",
                 "\"a,b\",\"q\"\"\",\" s\"\r\n\"l\r\nf\"\r\n"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST(Document, SaveWritesAtTheStreamsCurrentPosition)
{
    io::TMemoryStream out;
    out.WriteBuffer("# ");
    TCSVDocument doc;
    Fill(doc, {{"a", "b"}});
    doc.WriteToStream(out);
    // Saving does not go back to the start of the stream, unlike loading: what was written before
    // stays in front.
    EXPECT_EQ(Visible(out.Bytes()), Visible("# a,b\r\n"));
}

TEST(Document, SettingsChangedBetweenSavesReachTheReusedWriter)
{
    TCSVDocument doc;
    Fill(doc, {{"a;b", "c d "}});
    EXPECT_EQ(Visible(Save(doc)), Visible("a;b,\"c d \"\r\n"));
    doc.SetSeparatorChar(';');
    doc.SetQuoteSpacedCells(false);
    doc.SetRowTerminator("\n");
    EXPECT_EQ(Visible(Save(doc)), Visible("\"a;b\";c d \n"));
    doc.SetSeparatorChar('\t');
    doc.SetQuoteMark('\'');
    // With a tab as separator neither cell needs quoting, so the new quote mark appears nowhere;
    // spaces stay unquoted from the setting made before.
    EXPECT_EQ(Visible(Save(doc)), Visible("a;b\tc d \n"));
}

TEST(Document, SaveAndLoadKeepAwkwardCellsExceptBreaksBecomeTheTerminator)
{
    const Table table = {
        {"a,b", "say \"hi\"", " lead", "trail\t"},
        {"line\nfeed", "carriage\rreturn", "both\r\nkinds", "lf\n\rcr"},
        {"", "\"", "\"\"", ",,,"},
    };
    TCSVDocument doc;
    Fill(doc, table);
    // The argument is complete before Load starts, so the document can be reloaded from its own
    // output.
    Load(doc, Save(doc));
    const Table expected = {
        {"a,b", "say \"hi\"", " lead", "trail\t"},
        {"line\r\nfeed", "carriage\r\nreturn", "both\r\nkinds", "lf\r\n\r\ncr"},
        {"", "\"", "\"\"", ",,,"},
    };
    EXPECT_EQ(TableOf(doc), expected) << Describe(TableOf(doc));
}

// A bare terminator would load as no rows.
TEST(Document, OneRowOfOneEmptyCellSavesAsAQuotedEmptyCellThatLoadsBack)
{
    TCSVDocument doc;
    // Writing empty text still creates the cell, unlike AppendNewRow(""), which leaves the row
    // without any.
    doc.PutCellAt(0, 0, "");
    const std::string saved = Save(doc);
    EXPECT_EQ(saved, "\"\"\r\n");
    Load(doc, saved);
    EXPECT_EQ(TableOf(doc), (Table{{""}}));
}

TEST(Document, RowsCanBeMovedInAndOutWholesale)
{
    TCSVDocument doc;
    TRowList rows(2);
    rows[0].AppendNewCell("a");
    rows[1].AppendNewCell("b");
    rows[1].AppendNewCell("c");
    doc.Rows() = std::move(rows);
    // The widest row is taken from the list just moved in: "a" is padded to the two cells of the
    // second row.
    EXPECT_EQ(Visible(Save(doc)), Visible("a,\r\nb,c\r\n"));
    // The document's list is moved from here, so only `out` is looked at afterwards.
    const TRowList out = std::move(doc.Rows());
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].TextAt(1), "c");
}

} // namespace
} // namespace quillon::csv
