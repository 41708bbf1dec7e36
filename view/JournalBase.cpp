/*
 * Describes the state a recovery journal starts from and turns it into bytes and back. A base is
 * either a file, kept as its name, identity and reading settings, or a whole table, kept as its
 * format and rows. Encode writes a kind byte first and Decode branches on it; the two must read
 * and write the same fields in the same order and widths, so a change to one needs the same change
 * in the other.
 */
#include "view/JournalBase.h"

#include <algorithm>

#include "grid/model/GridTable.h"
#include "grid/model/RecordBytes.h"

namespace quillon::view {

namespace {
// These values are written into the journal: renumbering them would make existing records decode
// as the wrong kind or not at all.
constexpr std::uint8_t FileKind = 0;
constexpr std::uint8_t TableKind = 1;
} // namespace

TJournalBase TJournalBase::OfFile(const std::string& fileName, const grid::TFileIdentity& identity,
                                  const grid::TGridTable& table, char delimiter, bool keepLineEndings)
{
    // Rows, ColCount and Format stay at their defaults, as Encode leaves them out for a file.
    TJournalBase base;
    base.FileName = fileName;
    base.Identity = identity;
    base.Delimiter = delimiter;
    base.Encoding = table.Format().Encoding;
    base.HeaderRow = table.HeaderRowOn();
    base.KeepLineEndings = keepLineEndings;
    return base;
}

TJournalBase TJournalBase::OfOpenedFile(const std::string& fileName, const grid::TGridTable& table, char delimiter)
{
    // Where the file's identity can't be had, a default one stands in and the base is still made.
    return OfFile(fileName, grid::TFileIdentity::OfPath(fileName).value_or(grid::TFileIdentity{}), table, delimiter,
                  table.Format().CellLineBreaksAsRead);
}

bool TJournalBase::HoldsText() const
{
    // Stops at the first cell with text; no rows, or rows of empty cells only, give false.
    return std::any_of(Rows.begin(), Rows.end(), [](const csv::TCSVRow& row) {
        for (int i = 0; i < row.Width(); ++i)
            if (!row.TextView(i).empty())
                return true;
        return false;
    });
}

std::string TJournalBase::Encode() const
{
    std::string bytes;
    grid::TRecordWriter out(bytes);
    out.Put<std::uint8_t>(OfFile() ? FileKind : TableKind);
    out.Put<std::uint8_t>(HeaderRow ? 1 : 0);
    if (OfFile()) {
        out.PutText(FileName);
        // Fixed widths keep the layout independent of how wide the platform's own types are.
        out.Put<std::uint64_t>(Identity.Device);
        out.Put<std::uint64_t>(Identity.Inode);
        out.Put<std::int64_t>(Identity.Size);
        for (const timespec& time : {Identity.Modified, Identity.StatusChanged}) {
            out.Put<std::int64_t>(time.tv_sec);
            out.Put<std::int64_t>(time.tv_nsec);
        }
        // Goes through an unsigned byte, so a delimiter above 127 comes back as the same char.
        out.Put<std::uint8_t>(static_cast<std::uint8_t>(Delimiter));
        out.PutText(Encoding.Name);
        out.PutText(Encoding.IconvName);
        out.Put<std::uint8_t>(Encoding.ByteOrderMark ? 1 : 0);
        out.Put<std::uint8_t>(KeepLineEndings ? 1 : 0);
    } else {
        out.Put<std::int32_t>(ColCount);
        out.PutFormat(Format);
        // The count goes ahead of the rows so that Decode knows how many to read.
        out.Put<std::uint64_t>(Rows.size());
        for (const csv::TCSVRow& row : Rows)
            out.PutRow(row);
    }
    return bytes;
}

std::optional<TJournalBase> TJournalBase::Decode(std::string_view bytes)
{
    // A grid::EGridError thrown while reading ends as an empty result, so callers needn't catch
    // it.
    try {
        grid::TRecordReader in(bytes);
        TJournalBase base;
        const auto kind = in.Get<std::uint8_t>();
        base.HeaderRow = in.Get<std::uint8_t>() != 0;
        if (kind == FileKind) {
            base.FileName = std::string(in.GetText());
            if (base.FileName.empty())
                return std::nullopt;
            base.Identity.Device = static_cast<dev_t>(in.Get<std::uint64_t>());
            base.Identity.Inode = static_cast<ino_t>(in.Get<std::uint64_t>());
            base.Identity.Size = static_cast<off_t>(in.Get<std::int64_t>());
            for (timespec* time : {&base.Identity.Modified, &base.Identity.StatusChanged}) {
                time->tv_sec = static_cast<time_t>(in.Get<std::int64_t>());
                time->tv_nsec = static_cast<long>(in.Get<std::int64_t>());
            }
            base.Delimiter = static_cast<char>(in.Get<std::uint8_t>());
            base.Encoding.Name = std::string(in.GetText());
            base.Encoding.IconvName = std::string(in.GetText());
            base.Encoding.ByteOrderMark = in.Get<std::uint8_t>() != 0;
            base.KeepLineEndings = in.Get<std::uint8_t>() != 0;
        } else if (kind == TableKind) {
            base.ColCount = in.Get<std::int32_t>();
            base.Format = in.GetFormat();
            base.Rows.resize(in.GetCount(sizeof(std::int32_t)));
            for (csv::TCSVRow& row : base.Rows) {
                row = in.GetRow();
                // With ColCount 3, a row of two cells is accepted, while one of four refuses the
                // whole record.
                if (row.Width() > base.ColCount)
                    return std::nullopt;
            }
            // Reached with a negative count only when there are no rows, as any row would be wider
            // and already refused.
            if (base.ColCount < 0)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        // Bytes left over mean the record isn't in this layout, even though every field could be
        // read.
        if (!in.AtEnd())
            return std::nullopt;
        return base;
    } catch (const grid::EGridError&) {
        return std::nullopt;
    }
}

} // namespace quillon::view
