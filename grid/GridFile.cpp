/*
 * Loads a delimited text file into a table and writes a table back. Loading parses into a local
 * document and hands over its rows as the last step, so an exception before that leaves the table
 * alone. Saving sends the rows through a builder into a replacing file. The mark flag stored by
 * loading decides whether saving writes the mark again.
 */
#include "grid/GridFile.h"

#include <cstdint>
#include <string_view>

#include "csv/CSVBuilder.h"
#include "csv/CSVDocument.h"
#include "csv/FileStream.h"
#include "csv/ReplacingFile.h"
#include "grid/MemoryEstimate.h"
#include "grid/RowWalk.h"

namespace quillon::grid {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Compares byte by byte: a file shorter than the three bytes, or differing in one of them, gives
// false and the origin stays unset.
bool SkipByteOrderMark(csv::TFileStream& file)
{
    char c = 0;
    for (const char expected : ByteOrderMark) {
        if (file.ReadByte(c) != 1 || c != expected)
            return false;
    }
    file.SetOrigin(ByteOrderMark.size());
    return true;
}

} // namespace

void LoadGridFromFile(TGridTable& table, const std::string& fileName, char delimiter, csv::IProgress& progress)
{
    CheckMemoryForLoad(fileName, delimiter, MemoryAvailableToProcess());
    csv::TCSVDocument document;
    document.SetSeparatorChar(delimiter);
    const auto file = csv::TFileStream::OpenForReading(fileName);
    file->SetReadProgress(progress);
    const bool byteOrderMark = SkipByteOrderMark(*file);
    document.ReadFromStream(*file);
    // Row 0 gives the width; it is asked for before the rows are moved out.
    const int colCount = document.RowWidth(0);
    table.AdoptRows(std::move(document.Rows()), colCount, byteOrderMark);
}

void SaveGridToFile(const TGridTable& table, char separator, const std::string& fileName, csv::IProgress& progress)
{
    csv::TCSVBuilder builder;
    builder.SetSeparatorChar(separator);
    builder.SetQuoteMark('"');
    csv::TReplacingFile file(fileName);
    if (table.HasByteOrderMark())
        file.Stream().WriteBuffer(ByteOrderMark);
    // A table without columns has nothing to write, not a line per row.
    const auto rowCount = static_cast<std::uint64_t>(table.RowCount());
    if (table.ColCount() > 0) {
        builder.OpenOutput(file.Stream());
        WalkRows(table.Rows(), 0, [&](std::size_t done, const csv::TCSVRow& row) {
            progress.AdvanceAtRow(done, rowCount);
            for (int col = 0; col < table.ColCount(); ++col)
                builder.WriteCell(row.TextView(col));
            builder.EndRow();
            return true;
        });
    }
    progress.Advance(rowCount, rowCount);
    // Comes last, so an exception from a write or from the progress calls skips it.
    file.Commit();
}

} // namespace quillon::grid
