// The targets of reading and writing delimited text: loading, guessing the delimiter and the
// round trip.
#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "csv/CSVDocument.h"
#include "io/MemoryStream.h"
#include "fuzz/FuzzCells.h"
#include "fuzz/ChoppedStream.h"
#include "fuzz/MemoryFile.h"
#include "csv/CSVParser.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/files/FileRows.h"
#include "grid/files/GridFile.h"
#include "grid/files/StreamedTable.h"
#include "grid/model/GridTable.h"
#include "text/SeparatorGuess.h"
#include "ui/FileFilters.h"

namespace quillon::fuzz {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// One of the seven delimiters the save dialog offers, by any byte.
char DelimiterOf(unsigned char choice)
{
    constexpr int Offered = 7;
    return *ui::FileFilters::SaveDelimiter(1 + static_cast<int>(choice) % Offered);
}

unsigned char ByteAt(std::string_view data, std::size_t at)
{
    return at < data.size() ? static_cast<unsigned char>(data[at]) : 0;
}

void ReadDocument(csv::TCSVDocument& document, std::string_view bytes)
{
    io::TMemoryStream stream{std::string(bytes)};
    document.ReadFromStream(stream);
}

void RequireSame(const TCells& expected, const TCells& actual, std::string_view what)
{
    const std::string difference = FirstDifference(expected, actual);
    Require(difference.empty(), [&] { return std::string(what).append(": ").append(difference); });
}

std::vector<std::string> TextsOf(const csv::TCSVRow& row)
{
    std::vector<std::string> texts;
    for (int cell = 0; cell < row.Width(); ++cell)
        texts.push_back(row.TextAt(cell));
    return texts;
}

// The rows of the file left on disk, read again through its index all at once and one by one,
// are the rows of `body`, the file past its byte-order mark, each as wide as it is.
void CheckFileRowIndex(const std::string& path, char delimiter, std::size_t origin, std::string_view body)
{
    csv::TCSVDocument document;
    document.SetSeparatorChar(delimiter);
    document.SetEvenRowWidths(false);
    ReadDocument(document, body);
    const TCells expected = CellsOf(document);
    csv::TCSVParser dialect;
    dialect.SetSeparatorChar(delimiter);
    const grid::TFileRowIndex index(path, dialect, origin);
    Require(index.Widest() == static_cast<std::uint64_t>(WidestRow(expected)), "the file's index has another widest row");
    TCells together;
    index.ReadRows(0, index.RowCount(), [&](std::uint64_t, const csv::TCSVRow& row) { together.push_back(TextsOf(row)); });
    RequireSame(expected, together, "the rows read through the file's index differ");
    TCells alone;
    for (std::uint64_t row = 0; row < index.RowCount(); ++row)
        index.ReadRows(row, 1, [&](std::uint64_t, const csv::TCSVRow& cells) { alone.push_back(TextsOf(cells)); });
    RequireSame(expected, alone, "the rows read one by one through the file's index differ");
}

TCells PaddedToWidest(TCells cells)
{
    const int widest = WidestRow(cells);
    return Padded(std::move(cells), widest);
}

} // namespace

void FuzzLoad(std::string_view data)
{
    if (data.empty())
        return;
    const unsigned char choices = ByteAt(data, 0);
    const char delimiter = DelimiterOf(choices & 7);
    const std::size_t blockSize = choices >> 3;
    const bool trim = (ByteAt(data, 1) & 1) != 0;
    const std::string_view file = data.substr(1);
    const bool byteOrderMark = file.starts_with(ByteOrderMark);
    const std::string_view body = byteOrderMark ? file.substr(ByteOrderMark.size()) : file;

    csv::TCSVDocument fromMemory;
    fromMemory.SetSeparatorChar(delimiter);
    ReadDocument(fromMemory, body);

    // Read a few bytes at a time, the parser resumes its runs at every block's end.
    if (blockSize != 0) {
        csv::TCSVDocument inBlocks;
        inBlocks.SetSeparatorChar(delimiter);
        TChoppedStream blocks(body, blockSize);
        inBlocks.ReadFromStream(blocks);
        RequireSame(CellsOf(fromMemory), CellsOf(inBlocks), "the document read in blocks differs");
    }

    // Read as UTF-8, the file's bytes are the cells' bytes.
    static TMemoryFile loaded("load.csv");
    const std::string& path = loaded.Write(file);
    grid::TGridTable table;
    grid::LoadGridFromFile(table, path, delimiter, text::TTextEncoding::Utf8());
    Require(table.Format().Encoding.ByteOrderMark == byteOrderMark, "the table's byte-order mark is not the file's");
    RequireSame(CellsOf(fromMemory), CellsOf(table), "the table loaded from the file differs from the document");
    // Read a few rows at a time in passes, as a conversion reads it: the same table, row by
    // row and column by column.
    grid::TFileRows rows(path, delimiter, text::TTextEncoding::Utf8());
    const grid::TStreamedTable streamed(rows);
    RequireSame(CellsOf(table), CellsOf(streamed), "the file read as it goes differs from the table");
    for (int col = 0; col < table.ColCount(); ++col)
        for (int row = 0; row < table.RowCount(); ++row)
            Require(streamed.Cells(col, row) == table.Cells(col, row), [&] {
                return "the file read a column at a time differs at column " + std::to_string(col) + ", row "
                    + std::to_string(row);
            });
    CheckFileRowIndex(path, delimiter, byteOrderMark ? ByteOrderMark.size() : 0, body);
    // Recognised, the encoding may be another; read in UTF-8, it changes nothing.
    grid::TGridTable recognised;
    grid::LoadGridFromFile(recognised, path, delimiter);
    if (recognised.Format().Encoding.IsUtf8())
        RequireSame(CellsOf(table), CellsOf(recognised), "the file recognised as UTF-8 was read otherwise");

    csv::TCSVDocument first;
    first.SetSeparatorChar(delimiter);
    first.SetTrimCellSpaces(trim);
    ReadDocument(first, body);
    io::TMemoryStream written;
    first.WriteToStream(written);
    csv::TCSVDocument second;
    second.SetSeparatorChar(delimiter);
    second.SetTrimCellSpaces(trim);
    ReadDocument(second, written.Bytes());
    RequireSame(CellsOf(first), CellsOf(second), "the document written and read again differs");
}

void FuzzSeparatorGuess(std::string_view data)
{
    if (data.empty())
        return;
    // Short inputs make files past the cut too: the rest repeated as often as the first byte
    // says, stopping once the file is longer than the cut.
    const std::size_t repeats = ByteAt(data, 0) + 1u;
    const std::string_view rest = data.substr(1);
    std::string file;
    for (std::size_t i = 0; i < repeats && file.size() <= text::FirstLineLimit; ++i)
        file.append(rest);
    static TMemoryFile guess("guess.csv");
    const std::string line = text::ReadFirstLine(guess.Write(file));
    const std::string_view expected =
        std::string_view(file).substr(0, std::min(file.find_first_of("\r\n"), text::FirstLineLimit));
    if (line != expected)
        Require(false, "ReadFirstLine gave \"" + Escaped(line) + "\"");

    for (const std::string_view text : {std::string_view(line), std::string_view(file)}) {
        // The order of preference on a tie.
        constexpr std::string_view Candidates = ",;*|:$\t";
        const char guessed = text::GuessSeparator(text);
        const std::size_t at = Candidates.find(guessed);
        Require(at != std::string_view::npos, "GuessSeparator gave a byte outside its list");
        std::array<std::size_t, 256> counts{};
        for (const char c : text)
            ++counts[static_cast<unsigned char>(c)];
        const std::size_t count = counts[static_cast<unsigned char>(guessed)];
        Require(count > 0 || guessed == ',', "GuessSeparator gave a delimiter that does not occur");
        for (std::size_t i = 0; i < Candidates.size(); ++i) {
            const std::size_t other = counts[static_cast<unsigned char>(Candidates[i])];
            if (i < at ? other >= count : other > count)
                Require(false, std::string("GuessSeparator gave \"").append(Escaped({&guessed, 1})).append("\" over \"")
                                   .append(Escaped(Candidates.substr(i, 1))).append("\""));
        }
    }
}

void FuzzRoundTrip(std::string_view data)
{
    const unsigned char choices = ByteAt(data, 0);
    const char delimiter = DelimiterOf(choices & 7);
    constexpr std::string_view Terminators[] = {"\r\n", "\n", "\r"};
    const std::string_view terminator = Terminators[((choices >> 3) & 3) % 3];
    const bool trim = (choices & 0x20) != 0;
    const bool quoteSpaced = trim || (choices & 0x40) == 0;
    const bool evenWidths = (choices & 0x80) == 0;
    const bool byteOrderMark = (ByteAt(data, 1) & 1) != 0;
    const TCells cells = DecodeCells(data.substr(std::min<std::size_t>(data.size(), 2)));
    const TCells padded = PaddedToWidest(cells);
    static TMemoryFile file("roundtrip.csv");

    grid::TGridTable table;
    // Only a load gives a table the byte-order mark: one of an empty file that has it.
    if (byteOrderMark)
        grid::LoadGridFromFile(table, file.Write(ByteOrderMark), delimiter);
    FillTable(table, padded);
    io::TMemoryStream saved;
    grid::WriteGrid(table, delimiter, text::TTextFormat{table.Format().Encoding}, saved);
    // Read back in the encoding it was written in: cells of any bytes, which recognising the
    // encoding could take for text in another.
    grid::TGridTable loaded;
    grid::LoadGridFromFile(loaded, file.Write(saved.Bytes()), delimiter, table.Format().Encoding);
    RequireSame(WithLineBreaks(padded, "\r\n"), CellsOf(loaded), "the table saved and loaded differs");
    Require(loaded.Format().Encoding.ByteOrderMark == byteOrderMark, "the byte-order mark did not come back");

    csv::TCSVDocument document;
    document.SetSeparatorChar(delimiter);
    document.SetRowTerminator(std::string(terminator));
    document.SetTrimCellSpaces(trim);
    document.SetQuoteSpacedCells(quoteSpaced);
    document.SetEvenRowWidths(evenWidths);
    for (std::size_t row = 0; row < cells.size(); ++row)
        for (std::size_t col = 0; col < cells[row].size(); ++col)
            document.PutCellAt(static_cast<int>(col), static_cast<int>(row), cells[row][col]);
    io::TMemoryStream written;
    document.WriteToStream(written);
    csv::TCSVDocument back;
    back.TakeSettings(document);
    ReadDocument(back, written.Bytes());
    RequireSame(WithLineBreaks(padded, terminator), PaddedToWidest(CellsOf(back)),
                "the document written and read differs");
}

} // namespace quillon::fuzz
