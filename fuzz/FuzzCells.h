#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::csv {
class TCSVDocument;
}
namespace quillon::grid {
class IReadOnlyTable;
class TGridTable;
} // namespace quillon::grid

namespace quillon::fuzz {

// A table as rows of cell texts; rows may differ in width.
using TCells = std::vector<std::vector<std::string>>;

// A short input must not ask for a table too large to write and read back at once: the
// decoder stops before rows x widest row would pass this.
inline constexpr std::size_t MaxDecodedCells = 1 << 16;

// The cells the bytes describe: 0xFF ends a row, 0xFE ends a cell, 0xFD makes the byte after
// it cell text whatever it is (so every byte can reach a cell). Every row has at least one
// cell; a last row without its 0xFF counts when it holds a byte. Decoding stops before the
// row that would make rows x widest row pass MaxDecodedCells.
[[nodiscard]] TCells DecodeCells(std::string_view bytes);

[[nodiscard]] int WidestRow(const TCells& cells);
// Every row padded with empty cells to `width`.
[[nodiscard]] TCells Padded(TCells cells, int width);
// Every line break in `text` (CR LF, lone CR, lone LF) replaced by `terminator`.
[[nodiscard]] std::string LineBreaksAs(std::string_view text, std::string_view terminator);
// The same in every cell.
[[nodiscard]] TCells WithLineBreaks(TCells cells, std::string_view terminator);

// The cells of a table, every row ColCount wide.
[[nodiscard]] TCells CellsOf(const grid::IReadOnlyTable& table);
// The cells of a document, every row as wide as it is.
[[nodiscard]] TCells CellsOf(const csv::TCSVDocument& document);
// Makes the table hold exactly the cells, which must be padded, through its operations.
void FillTable(grid::TGridTable& table, const TCells& padded);

// "" when the tables are equal, else the first difference in readable form.
[[nodiscard]] std::string FirstDifference(const TCells& expected, const TCells& actual);
// Bytes with every control byte, backslash and non-ASCII byte written as \xHH.
[[nodiscard]] std::string Escaped(std::string_view bytes);

} // namespace quillon::fuzz
