#include <string>

#include "io/MemoryStream.h"
#include "fuzz/FuzzCells.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/MemoryFile.h"
#include "text/EncodingGuess.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "grid/model/GridTable.h"
#include "text/TextDecoding.h"
#include "text/TextEncoding.h"

namespace quillon::fuzz {

void FuzzEncoding(std::string_view data)
{
    if (data.empty())
        return;
    const auto known = text::KnownEncodings();
    const unsigned choice = static_cast<unsigned char>(data[0]) % (known.size() + 1);
    const std::string_view file = data.substr(1);
    std::optional<text::TTextEncoding> given;
    if (choice < known.size())
        given = text::TTextEncoding{known[choice].Name, known[choice].IconvName, false};

    const text::TTextEncoding recognised = text::RecogniseEncoding(file, true);
    static TMemoryFile encoded("encoded.csv");
    grid::TGridTable table;
    try {
        grid::LoadGridFromFile(table, encoded.Write(file), ',', given);
    } catch (const grid::EGridError&) {
        // A chosen encoding the file is not in: refused with a message.
        Require(given.has_value(), "a recognised encoding failed to read the file");
        Require(!text::DecodesWithoutLoss(file.substr(given->Mark().size()), *given, false),
                "a file that decodes in " + given->Name + " was refused");
        return;
    }
    // Recognised, the file is read in that encoding, or as its bytes where the encoding its
    // start promised (a byte-order mark) does not carry the rest; either carries it whole.
    const text::TTextEncoding& read = table.Format().Encoding;
    if (!given)
        Require(read == recognised || read == text::TTextEncoding::Utf8(),
                "the load read " + read.Label() + " where " + recognised.Label() + " was recognised");
    Require(text::DecodesWithoutLoss(file.substr(read.Mark().size()), read, false),
            "the encoding read, " + read.Label() + ", does not carry the file");

    // Written in its format and read back in it, the table comes back as it was.
    io::TMemoryStream written;
    grid::WriteGrid(table, ',', table.Format(), written);
    static TMemoryFile saved("saved.csv");
    grid::TGridTable again;
    grid::LoadGridFromFile(again, saved.Write(written.Bytes()), ',', table.Format().Encoding);
    Require(CellsOf(table) == CellsOf(again), "the table saved in its encoding and read back differs");
}

} // namespace quillon::fuzz
