#include "grid/files/GridFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "io/BufferStream.h"
#include "csv/CSVBuilder.h"
#include "csv/CSVDocument.h"
#include "io/ReplacingFile.h"
#include "io/StreamErrors.h"
#include "csv/TableLimits.h"
#include "text/EncodingStream.h"
#include "text/FileIntro.h"
#include "grid/ondisk/FileRowIndex.h"
#include "grid/base/GridMessages.h"
#include "grid/files/MemoryEstimate.h"
#include "grid/files/RowWriter.h"
#include "grid/model/RowWalk.h"
#include "grid/files/TableOnDisk.h"
#include "text/SeparatorGuess.h"
#include "text/TextDecoding.h"

namespace quillon::grid {

namespace {

// Reads the document from `text` and gives it to the table. A text past the table's limits,
// which the file's start did not show, is refused where the reading meets it.
void AdoptDocument(TGridTable& table, char delimiter, io::TStream& text, const text::TTextFormat& format,
                   const std::string& fileName)
{
    csv::TCSVDocument document;
    document.SetSeparatorChar(delimiter);
    document.SetKeepCellLineBreaks(format.CellLineBreaksAsRead);
    try {
        document.ReadFromStream(text);
    } catch (const csv::ETableLimitPassed& error) {
        throw EGridError(error.What() == csv::ETableLimitPassed::TWhat::Rows
                             ? GridMessages::TooManyRows(fileName, 0, error.Limit())
                             : GridMessages::TooManyColumns(fileName, error.Limit()));
    }
    const int colCount = document.RowWidth(0);
    table.AdoptRows(std::move(document.Rows()), colCount, format);
}

// Loads a file opened with text::OpenForLoading whose start gave `intro`: the file is read on from
// there, its start not read again.
void LoadOpenedFile(TGridTable& table, io::TKeptStartFile& file, const text::TFileIntro& intro, char delimiter,
                    io::IProgress& progress, bool cellLineBreaksAsRead)
{
    text::TTextFormat format{intro.Encoding, intro.LineEnding, cellLineBreaksAsRead};
    if (OpensOnDisk(file.Size(), format)) {
        AdoptFileOnDisk(table, file.FileName(), delimiter, format, progress);
        return;
    }
    const TTableCounts counts = EstimatedCounts(file, delimiter);
    CheckTableLimits(file, counts, csv::TTableLimits::InForce());
    CheckMemoryForLoad(file, counts, MemoryAvailableToProcess());
    file.SetReadProgress(progress);
    file.SetOrigin(format.Encoding.Mark().size());
    if (format.Encoding.IsUtf8()) {
        AdoptDocument(table, delimiter, file, format, file.FileName());
        return;
    }
    try {
        text::TDecodingStream text(file, format.Encoding);
        AdoptDocument(table, delimiter, text, format, file.FileName());
    } catch (const text::EUndecodableText& error) {
        format.Encoding = EncodingAfterUndecodable(file.FileName(), intro, format.Encoding, error);
        file.SetOrigin(0);
        AdoptDocument(table, delimiter, file, format, file.FileName());
    }
}

// True when both names lead to one file, or to none and are alike.
bool SameFileName(const std::string& a, const std::string& b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return error ? a == b : same;
}

} // namespace

text::TTextEncoding EncodingAfterUndecodable(const std::string& fileName, const text::TFileIntro& intro,
                                             const text::TTextEncoding& tried, const text::EUndecodableText& error)
{
    if (intro.EncodingGiven)
        throw EGridError(GridMessages::FileNotInEncoding(fileName, tried.Name, error.Offset() + tried.Mark().size()));
    // Recognised from its start, the file is something else further on: its bytes as they are.
    return text::TTextEncoding::Utf8();
}

void LoadGridFromFile(TGridTable& table, const std::string& fileName, char delimiter,
                      const std::optional<text::TTextEncoding>& encoding, io::IProgress& progress)
{
    const auto file = text::OpenForLoading(fileName);
    LoadOpenedFile(table, *file, text::IntroOf(*file, encoding), delimiter, progress, false);
}

void LoadGridFromFile(TGridTable& table, const std::string& fileName, char delimiter, io::IProgress& progress)
{
    LoadGridFromFile(table, fileName, delimiter, std::nullopt, progress);
}

TOpenedFile OpenGridFile(TGridTable& table, const std::string& fileName, std::optional<char> delimiter,
                         const std::optional<text::TTextEncoding>& encoding, io::IProgress& progress,
                         bool cellLineBreaksAsRead)
{
    // Asked before the file is opened: a change made while it is read then shows as one.
    std::optional<TFileIdentity> identity = TFileIdentity::OfFileAt(fileName);
    const auto file = text::OpenForLoading(fileName);
    text::TFileIntro intro = text::IntroOf(*file, encoding);
    const char chosen = delimiter ? *delimiter : text::GuessSeparator(intro.FirstLine);
    LoadOpenedFile(table, *file, intro, chosen, progress, cellLineBreaksAsRead);
    // Left on disk, the rows are the ones of the file the index opened.
    if (const TFileRowIndex* index = table.Rows().File(); index != nullptr && identity)
        identity = index->Identity();
    return {chosen, std::move(intro.FirstLine), identity};
}

void WriteGrid(const TGridTable& table, char separator, const text::TTextFormat& format, io::TStream& out,
               io::IProgress& progress, std::uint64_t fileRowsEnd)
{
    TRowWriter writer(separator, format, out);
    // A table without columns has nothing to write, not a line per row.
    const auto rowCount = static_cast<std::uint64_t>(table.RowCount());
    const int last = table.ColCount() - 1;
    const bool onlyRow = rowCount - table.Rows().FileRowsFrom(fileRowsEnd) == 1;
    if (table.ColCount() > 0 && table.Rows().OnFile()) {
        // The threads that read a table's rows from its file format them too; this one only
        // writes their bytes out in order.
        const TRowStore& rows = table.Rows();
        const auto formatRows = [&](TRowReadAhead::TBatch& batch) {
            csv::TCSVBuilder builder;
            TRowWriter::Configure(builder, separator, format);
            io::TBufferStream bytes(batch.Bytes);
            if (batch.Begin == 0)
                builder.OpenOutput(bytes);
            else
                builder.ContinueOutput(bytes);
            rows.VisitBatch(batch, [&](std::size_t, const csv::TCSVRow& row) {
                builder.WriteRow(row, last, onlyRow);
                return true;
            });
        };
        rows.WalkBatchesOnFile(
            0, formatRows,
            [&](const TRowReadAhead::TBatch& batch) {
                progress.Advance(batch.Begin, rowCount);
                writer.WriteFormatted(batch.Bytes);
                return true;
            },
            fileRowsEnd);
    } else if (table.ColCount() > 0) {
        WalkRows(table.Rows(), 0, [&](std::size_t done, const csv::TCSVRow& row) {
            progress.AdvanceAtRow(done, rowCount);
            writer.Write(row, last, onlyRow);
            return true;
        });
    }
    writer.Finish();
    progress.Advance(rowCount, rowCount);
}

TSavedFile SaveGridToFile(const TGridTable& table, char separator, const std::string& fileName,
                          const text::TTextFormat& format, io::IProgress& progress, TOtherSave otherSave,
                          TUnreadableRows unreadable)
{
    // A table left on disk reads its rows from the file it replaces: the new file goes in
    // under the name, and the rows are read on from the old one, still open. A file another
    // program saved there meanwhile is not saved over, unless the user said so.
    const TFileRowIndex* source = table.Rows().File();
    std::uint64_t fileRowsEnd = TRowStore::AllFileRows;
    if (source != nullptr && unreadable == TUnreadableRows::LeaveOut) {
        source->TakeCut();
        fileRowsEnd = source->ReadableRows();
    }
    const bool overSource = source != nullptr && SameFileName(fileName, source->FileName());
    // A file cut short or changed fails here, before any new file is made.
    if (overSource && otherSave == TOtherSave::Refuse)
        source->CheckNameUnchanged();
    else if (source != nullptr)
        source->CheckUnchanged();
    // Written in place, the file would change under the rows still to be read from it.
    const auto file = [&] {
        if (!overSource)
            return std::make_unique<io::TReplacingFile>(fileName);
        try {
            return std::make_unique<io::TReplacingFile>(fileName, io::TReplacingFile::TInPlace::Refuse);
        } catch (const io::EFNoNewFileError&) {
            throw ENotWrittenInPlace(GridMessages::NotWrittenInPlace(fileName));
        }
    }();
    WriteGrid(table, separator, format, file->Stream(), progress, fileRowsEnd);
    if (source != nullptr) // the rows read last were read from the file as it was
        source->CheckUnchanged();
    file->Commit();
    if (overSource)
        source->NameTakenBySave();
    return {TFileIdentity::OfFileAt(fileName), table.Rows().FileRowsFrom(fileRowsEnd)};
}

TSavedFile SaveGridToFile(const TGridTable& table, char separator, const std::string& fileName, io::IProgress& progress)
{
    return SaveGridToFile(table, separator, fileName, text::TTextFormat{table.Format().Encoding, text::TLineEnding::CrLf}, progress);
}

} // namespace quillon::grid
