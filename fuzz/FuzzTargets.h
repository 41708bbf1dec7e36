#pragma once

#include <concepts>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillon::fuzz {

// A property a target checks did not hold for its input; the message says which and where.
class EPropertyViolated : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Throws EPropertyViolated with `message` unless `holds`.
void Require(bool holds, std::string_view message);

// The same with the message `describe()` makes, made only when the property does not hold:
// the targets check every cell, and building each check's message would cost more than the
// check.
template <std::invocable TDescribe>
void Require(bool holds, TDescribe&& describe)
{
    if (!holds)
        Require(false, std::string_view(describe()));
}

// The targets. Each takes any bytes, returns when every property it checks holds and throws
// otherwise (EPropertyViolated, or an error the code under test let escape). The files they
// load are memory files (MemoryFile.h); the tables they save go to memory streams, and the
// files their exports write to the scratch folder (ScratchFolder.h).

// The first byte's low three bits pick one of the seven delimiters the program offers, the
// rest is a file. The file read through a memory stream into a TCSVDocument, read again in
// blocks of as many bytes as the first byte's other five bits say (none for 0), and read
// through LoadGridFromFile into a TGridTable gives the same cells (after a UTF-8 byte-order
// mark, which the table skips), and so does the file read as a conversion reads it
// (TStreamedTable), row by row and column by column; the document written and read again
// gives the same cells.
// The second byte's lowest bit switches trimming of cell spaces on for that.
void FuzzLoad(std::string_view data);

// The bytes after the first are a file, repeated as often as the first byte's value plus one
// while the file is no longer than FirstLineLimit: ReadFirstLine gives exactly its bytes up to
// the first CR or LF, at most FirstLineLimit of them, and GuessSeparator picks the delimiter
// that occurs most often in that line (and in the whole file), the earlier in its list on a
// tie, "," when none occurs.
void FuzzSeparatorGuess(std::string_view data);

// The bytes are settings.ini: the window's settings reading either finishes or refuses a
// value with grid::EConversionError and its message, and opens no dialog; the look it
// reaches, written at exit, reads back the same at the next start. The command line's
// reading of the page look never fails. Needs a QApplication.
void FuzzSettings(std::string_view data);

// The first byte's length in bytes (0 to 255) of date, then cells (FuzzCells.h): the XML
// export is a well-formed document of one "grid" element whose "cell" elements give each
// cell once, at its column and row, and the text of each cell XML can carry as it is.
void FuzzXmlExport(std::string_view data);

// Cells (FuzzCells.h): the ODS export's content.xml, read in pieces of every size up to 61
// bytes as its zip entry reads it, is well-formed, with one table row a table row and one
// table cell a cell, and the text of each cell XML can carry as it is in its paragraphs. (The
// zip archive around it depends on no cell: the export's tests read it with Python's zipfile
// and odfpy.)
void FuzzOdsExport(std::string_view data);

// Two bytes of choices, then cells (FuzzCells.h), saved with a delimiter and loaded back,
// once through the table (WriteGrid, LoadGridFromFile) and once through the document
// (WriteToStream, ReadFromStream) with a row terminator, trimming and quoting of spaced
// cells chosen. Both give back the cells, every row padded to the widest, with each line
// break inside a cell (CR LF, lone CR, lone LF) turned into the row terminator (CR LF for the
// table). Trimming is chosen only with quoting of spaced cells, since unquoted trimmed
// spaces are dropped on purpose.
void FuzzRoundTrip(std::string_view data);

// The first byte picks one of the encodings the menu offers, or none (the value past the last):
// the rest is a file. Its recognised encoding carries it without loss. Read in the encoding
// picked, the file is either refused because it does not decode in it, or gives a table;
// read with none, it is read in the encoding recognised. The table saved in its encoding and
// line ending and read back in that encoding gives the same cells.
void FuzzEncoding(std::string_view data);

// The targets by the names their programs, corpus folders and kept inputs go by.
struct TFuzzTarget {
    const char* Name;
    void (*Run)(std::string_view data);
    // Whether the target needs a QApplication.
    bool NeedsApplication;
};

inline constexpr TFuzzTarget FuzzTargets[] = {
    {"load", FuzzLoad, false},
    {"guess", FuzzSeparatorGuess, false},
    {"settings", FuzzSettings, true},
    {"xml", FuzzXmlExport, false},
    {"ods", FuzzOdsExport, false},
    {"roundtrip", FuzzRoundTrip, false},
    {"encoding", FuzzEncoding, false},
};

// The target of that name, or nullptr.
[[nodiscard]] const TFuzzTarget* FindFuzzTarget(std::string_view name);

} // namespace quillon::fuzz
