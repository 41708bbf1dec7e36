#pragma once

#include <optional>
#include <string>

#include "csv/CSVRow.h"
#include "grid/ondisk/FileIdentity.h"
#include "text/TextEncoding.h"

namespace quillon::grid {
class TGridTable;
}

namespace quillon::view {

// What a recovery journal's changes start from: a file as it was opened or last saved (and
// how it was opened), or a table that belongs to no file, held whole.
struct TJournalBase {
    std::string FileName; // empty: a table of no file, in Rows
    grid::TFileIdentity Identity;
    char Delimiter = ',';
    text::TTextEncoding Encoding;
    bool KeepLineEndings = false;
    bool HeaderRow = false;
    // A table of no file.
    int ColCount = 0;
    text::TTextFormat Format;
    csv::TRowList Rows;

    // The file `table` was read from with `delimiter`, in its version `identity`.
    [[nodiscard]] static TJournalBase OfFile(const std::string& fileName, const grid::TFileIdentity& identity,
                                             const grid::TGridTable& table, char delimiter, bool keepLineEndings);
    // The same for a file as it is now, just read (line breaks in cells as the table holds them).
    [[nodiscard]] static TJournalBase OfOpenedFile(const std::string& fileName, const grid::TGridTable& table,
                                                   char delimiter);

    [[nodiscard]] bool OfFile() const { return !FileName.empty(); }
    // A table of no file with text in it is unsaved work by itself; a new table is not.
    [[nodiscard]] bool HoldsText() const;
    [[nodiscard]] std::string Encode() const;
    // None when the bytes are out of shape.
    [[nodiscard]] static std::optional<TJournalBase> Decode(std::string_view bytes);
};

} // namespace quillon::view
