#pragma once

#include <optional>
#include <string>

#include "io/Progress.h"
#include "io/Stream.h"
#include "grid/ondisk/FileIdentity.h"
#include "grid/model/GridTable.h"
#include "text/FileIntro.h"
#include "text/TextDecoding.h"
#include "text/TextEncoding.h"

namespace quillon::grid {

// Replaces the table by the file's content read with `delimiter`, decoded to UTF-8.
// Without `encoding` the file's encoding is recognised from its start; a file that turns out
// not to be text in it is read as it is, bytes unchanged. A given encoding the file is not in
// fails with a message that tells where. A byte-order mark is skipped and remembered, as are
// the encoding and the file's line ending. A file whose table would not fit in the memory
// left to the process is refused before it is read. On failure the table is untouched. A load
// is not an undo step: the table's recorded history ends with the old table. The reading
// reports its bytes to `progress`; a cancel there leaves the table untouched too.
void LoadGridFromFile(TGridTable& table, const std::string& fileName, char delimiter,
                      const std::optional<text::TTextEncoding>& encoding, io::IProgress& progress = io::NoProgress());
void LoadGridFromFile(TGridTable& table, const std::string& fileName, char delimiter,
                      io::IProgress& progress = io::NoProgress());

// The encoding a read of `fileName` goes on in after it met bytes that are not text in
// `tried` (`error` tells where): for an encoding recognised from the file's start, the file's
// bytes as they are (UTF-8, no mark); a given one fails with a message that tells where.
[[nodiscard]] text::TTextEncoding EncodingAfterUndecodable(const std::string& fileName, const text::TFileIntro& intro,
                                                           const text::TTextEncoding& tried,
                                                           const text::EUndecodableText& error);

// What opening a file found: the delimiter it was read with, its first line (in UTF-8) and,
// for a regular file, the file as it was read.
struct TOpenedFile {
    char Delimiter = ',';
    std::string FirstLine;
    std::optional<TFileIdentity> Identity;
};

// Loads the file as the editor opens it, reading it once: with `delimiter`, or else with the
// one its first line suggests (text::GuessSeparator); in `encoding`, or else in the one
// recognised. With cellLineBreaksAsRead, line breaks inside cells stay as the file has them
// (the table's format says so), else each becomes CR LF.
TOpenedFile OpenGridFile(TGridTable& table, const std::string& fileName, std::optional<char> delimiter,
                         const std::optional<text::TTextEncoding>& encoding, io::IProgress& progress = io::NoProgress(),
                         bool cellLineBreaksAsRead = false);

// Whether a save over the file a table left on disk reads its rows from may replace a file
// another program saved under that name since the table read it or last saved there.
enum class TOtherSave { Refuse, Replace };
// What a save does with the rows of a table on disk that its file no longer holds, because
// another program cut it short: fail with EFileCutShort, or leave them out.
enum class TUnreadableRows { Fail, LeaveOut };
// What a save wrote: the file as its name leads to it after the replace (none where it is not
// a regular file), and how many rows of a table on disk it left out.
struct TSavedFile {
    std::optional<TFileIdentity> Identity;
    std::size_t LeftOut = 0;
};

// Writes every cell of the table to `fileName` with `separator` in `format` (encoding with
// its byte-order mark, and row ends), reading the rows where they are, and replaces the file
// only once the new one is complete. Text the encoding cannot carry fails the save with
// text::EUnencodableText and leaves the old file. The rows written are reported to `progress`; a
// cancel there leaves the old file as it was and no other behind. A table on disk whose file
// was cut short fails with EFileCutShort, or with `unreadable` LeaveOut writes the rows still
// read from it and every row held in memory (the changed and added ones). A table on disk
// is never written in place over its own file: where the folder takes no new file, that
// save fails with ENotWrittenInPlace and leaves the file as it was.
TSavedFile SaveGridToFile(const TGridTable& table, char separator, const std::string& fileName,
                          const text::TTextFormat& format, io::IProgress& progress = io::NoProgress(),
                          TOtherSave otherSave = TOtherSave::Refuse, TUnreadableRows unreadable = TUnreadableRows::Fail);
// In the table's encoding, every row ending in CR LF.
TSavedFile SaveGridToFile(const TGridTable& table, char separator, const std::string& fileName,
                          io::IProgress& progress = io::NoProgress());
// What SaveGridToFile writes, written to `out`: the encoding's byte-order mark, then the rows,
// for a table on disk without those of its file from `fileRowsEnd` on.
void WriteGrid(const TGridTable& table, char separator, const text::TTextFormat& format, io::TStream& out,
               io::IProgress& progress = io::NoProgress(), std::uint64_t fileRowsEnd = TRowStore::AllFileRows);

} // namespace quillon::grid
