#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "csv/CSVParser.h"
#include "io/KeptStartFile.h"
#include "csv/RowReader.h"
#include "grid/ondisk/FileIdentity.h"
#include "text/FileIntro.h"
#include "text/TextDecoding.h"
#include "text/TextEncoding.h"

namespace quillon::grid {

// What a pass over all of a file's rows found.
struct TRowsMeasure {
    std::uint64_t Rows = 0;
    int Widest = 0; // the most cells a row has
    std::vector<std::uint64_t> ColumnBytes; // the bytes of each column's cells, all rows
};

// The rows of a file read as the editor reads it (the encoding recognised or given, a
// byte-order mark skipped, the delimiter given or guessed from the first line), one at a time
// and never all at once, in passes from the first row: what a conversion of a file of any
// size reads. A second pass opens the file again, so the file must be one that can be read
// twice (not a pipe), and must not change in between.
class TFileRows {
public:
    // `shownName`, when given, is the name the messages give the file: a pipe's, for the copy
    // of it that is read in its place. With cellLineBreaksAsRead, line breaks inside cells stay
    // as the file has them (the format says so), as a load of the window's with Keep line
    // endings keeps them.
    TFileRows(const std::string& fileName, std::optional<char> delimiter,
              const std::optional<text::TTextEncoding>& encoding, const std::optional<std::string>& shownName = {},
              bool cellLineBreaksAsRead = false);
    ~TFileRows();

    [[nodiscard]] char Delimiter() const { return m_delimiter; }
    // The encoding (with its mark) and the row ends of the file.
    [[nodiscard]] const text::TTextFormat& Format() const { return m_format; }
    // The file's name as the messages give it.
    [[nodiscard]] const std::string& FileName() const { return m_shownName; }

    // A whole pass that counts the rows and finds the widest, from the first row: the
    // encoding is known to hold then. A recognised encoding the file turns out not to be in
    // is dropped for the file's bytes as they are, as a load does; a given one fails with a
    // message that tells where. Rows past the table's limits are not refused here.
    [[nodiscard]] TRowsMeasure Measure();
    // What the last Measure found; none before one.
    [[nodiscard]] const std::optional<TRowsMeasure>& Measured() const { return m_measured; }
    // Starts a pass at the first row.
    void Restart();
    // The next row of the pass, or null after the last; valid until the next call.
    [[nodiscard]] const csv::TCSVRow* Next();

private:
    void Open();

    std::string m_fileName;
    std::string m_shownName;
    text::TFileIntro m_intro;
    char m_delimiter = ',';
    text::TTextFormat m_format;
    std::unique_ptr<io::TKeptStartFile> m_file;
    std::unique_ptr<text::TDecodingStream> m_decoded;
    csv::TCSVParser m_parser;
    std::unique_ptr<csv::TRowReader> m_reader;
    // The file as first opened, to notice a change.
    std::optional<TFileIdentity> m_identity;
    std::optional<TRowsMeasure> m_measured;
    bool m_fresh = true; // the pass has not read a row yet
};

} // namespace quillon::grid
