/*
 * Turns fuzz input into rows of cells and helps compare such rows after a round trip. DecodeCells
 * reads three marker bytes as structure and other bytes as cell text, and Padded evens out the row
 * widths so that FillTable can load the result into a grid. CellsOf brings a grid or a CSV
 * document back into the same nested vectors, where FirstDifference can say at which place two of
 * them part.
 */
#include "fuzz/FuzzCells.h"

#include <algorithm>
#include <cstdio>

#include "csv/CSVDocument.h"
#include "grid/model/GridTable.h"

namespace quillon::fuzz {

namespace {

// Well-formed UTF-8 holds none of these three byte values, so such text decodes to itself. A cell
// can still hold one of them when Literal comes before it.
constexpr char RowEnd = '\xFF';
constexpr char CellEnd = '\xFE';
constexpr char Literal = '\xFD';

} // namespace

// The bytes a, CellEnd, b, RowEnd, c give the rows {a, b} and {c}. A RowEnd at the very end adds
// no extra row, a lone RowEnd gives one row with one empty cell, and empty input gives no rows.
TCells DecodeCells(std::string_view bytes)
{
    TCells cells;
    std::vector<std::string> row(1);
    std::size_t widest = 0;
    bool rowHoldsByte = false;
    // False once the row would make the table too large.
    const auto endRow = [&] {
        // The limit applies to the table as it will be once padded: with 3 rows kept, a new row of
        // 10 cells makes at least 4 * 10 = 40 cells, however short the earlier rows are.
        const std::size_t width = std::max(widest, row.size());
        if ((cells.size() + 1) * width > MaxDecodedCells)
            return false;
        widest = width;
        cells.push_back(std::move(row));
        // The row was moved from, so it is set back to the single empty cell that row.back()
        // relies on.
        row.assign(1, std::string());
        rowHoldsByte = false;
        return true;
    };
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c == RowEnd) {
            if (!endRow())
                return cells;
            continue;
        }
        rowHoldsByte = true;
        if (c == CellEnd) {
            row.emplace_back();
        } else if (c == Literal) {
            // The byte after Literal is taken as text even if it is a marker. A Literal that ends
            // the input adds no text, though its row still counts.
            if (++at < bytes.size())
                row.back().push_back(bytes[at]);
        } else {
            row.back().push_back(c);
        }
    }
    if (rowHoldsByte)
        endRow();
    return cells;
}

int WidestRow(const TCells& cells)
{
    std::size_t widest = 0;
    for (const auto& row : cells)
        widest = std::max(widest, row.size());
    return static_cast<int>(widest);
}

TCells Padded(TCells cells, int width)
{
    // Taking the larger size means a row wider than `width` is never cut.
    for (auto& row : cells)
        row.resize(std::max(row.size(), static_cast<std::size_t>(width)));
    return cells;
}

std::string LineBreaksAs(std::string_view text, std::string_view terminator)
{
    // Written here rather than taken from the engine, so that a fault there cannot hide
    // itself in the expected result.
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            converted.append(terminator);
            // CR LF is one break, so its LF is skipped; LF CR counts as two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            converted.push_back(text[i]);
        }
    }
    return converted;
}

TCells WithLineBreaks(TCells cells, std::string_view terminator)
{
    for (auto& row : cells)
        for (std::string& cell : row)
            cell = LineBreaksAs(cell, terminator);
    return cells;
}

TCells CellsOf(const grid::IReadOnlyTable& table)
{
    TCells cells(static_cast<std::size_t>(table.RowCount()));
    for (int row = 0; row < table.RowCount(); ++row) {
        std::vector<std::string>& cellsOfRow = cells[static_cast<std::size_t>(row)];
        cellsOfRow.reserve(static_cast<std::size_t>(table.ColCount()));
        for (int col = 0; col < table.ColCount(); ++col)
            cellsOfRow.emplace_back(table.Cells(col, row));
    }
    return cells;
}

TCells CellsOf(const csv::TCSVDocument& document)
{
    TCells cells(static_cast<std::size_t>(document.RowTotal()));
    for (int row = 0; row < document.RowTotal(); ++row) {
        // Each row keeps its own width, so uneven rows stay visible in a comparison.
        const int width = document.RowWidth(row);
        std::vector<std::string>& cellsOfRow = cells[static_cast<std::size_t>(row)];
        cellsOfRow.reserve(static_cast<std::size_t>(width));
        for (int col = 0; col < width; ++col)
            cellsOfRow.emplace_back(document.CellView(col, row));
    }
    return cells;
}

void FillTable(grid::TGridTable& table, const TCells& padded)
{
    const int rows = static_cast<int>(padded.size());
    const int cols = WidestRow(padded);
    table.SetColCount(cols);
    table.SetRowCount(rows);
    // Without rows or columns there is no last cell, and the rectangle below would end at -1.
    if (rows == 0 || cols == 0)
        return;
    std::vector<std::string> texts;
    // The texts go in row by row with nothing to mark a row's end, so the rows must already be
    // equally wide: a short one would shift all the cells after it.
    texts.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (const auto& row : padded)
        texts.insert(texts.end(), row.begin(), row.end());
    table.SetRectTexts({0, 0, cols - 1, rows - 1}, texts);
}

std::string Escaped(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5C, so that a cell holding the characters \x0A cannot
        // be mistaken for one holding a line feed.
        if (b < 0x20 || b >= 0x7F || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// An empty result means the two are equal. Within a row the shared cells are compared before the
// widths, and the row counts come last, so a changed cell is reported ahead of a missing row.
std::string FirstDifference(const TCells& expected, const TCells& actual)
{
    const std::size_t rows = std::min(expected.size(), actual.size());
    for (std::size_t row = 0; row < rows; ++row) {
        const auto& want = expected[row];
        const auto& got = actual[row];
        for (std::size_t col = 0; col < std::min(want.size(), got.size()); ++col) {
            if (want[col] != got[col])
                return "row " + std::to_string(row) + ", column " + std::to_string(col) + ": expected \""
                    + Escaped(want[col]) + "\", got \"" + Escaped(got[col]) + "\"";
        }
        if (want.size() != got.size())
            return "row " + std::to_string(row) + ": expected " + std::to_string(want.size()) + " cells, got "
                + std::to_string(got.size());
    }
    if (expected.size() != actual.size())
        return "expected " + std::to_string(expected.size()) + " rows, got " + std::to_string(actual.size());
    return {};
}

} // namespace quillon::fuzz
