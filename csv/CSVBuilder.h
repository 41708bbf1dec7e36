#pragma once

#include <string>
#include <string_view>

#include "csv/CSVHandler.h"
#include "csv/CSVRow.h"
#include "io/MemoryStream.h"

namespace quillon::csv {

// Writes delimiter-separated text to a stream, one cell and one row end at a time,
// quoting a cell only where its content requires it.
class TCSVBuilder : public TCSVHandler {
public:
    TCSVBuilder();
    ~TCSVBuilder() override = default;

    // Writes to `stream` (not owned) from its current position; without a stream, to the
    // builder's own buffer, which is emptied first.
    void OpenOutput(io::TStream& stream);
    void OpenOutput();
    void RestartOutput();
    // Writes to `stream` the rest of an output whose start was written elsewhere (rows
    // written on several threads, each its own part): nothing it writes is at the start.
    void ContinueOutput(io::TStream& stream);

    // A cell at the very start of the output that begins with the bytes of a UTF-8
    // byte-order mark is quoted: a reader takes those bytes there for the mark.
    void WriteCell(std::string_view text);
    void EndRow();
    // Writes the cells 0 .. last of `row` (those beyond its end empty) and ends the row, as
    // WriteCell for each and EndRow would, but looking at all the row's text at once. The
    // `onlyRow` of the output, when it is one empty cell, is written as a quoted empty text,
    // since a bare line break alone reads back as no row at all.
    void WriteRow(const TCSVRow& row, int last, bool onlyRow = false);

    // The cell as written: quoted and escaped when required, otherwise unchanged.
    [[nodiscard]] std::string EncodeCell(std::string_view text) const;

    [[nodiscard]] io::TStream& OutputStream() { return *m_outputStream; }
    [[nodiscard]] const io::TMemoryStream& OwnBuffer() const { return m_ownBuffer; }

private:
    [[nodiscard]] bool MustQuote(std::string_view text) const;
    // The cell holds line breaks that are written as the row terminator.
    [[nodiscard]] bool ConvertsLineBreaks(std::string_view text) const
    {
        return !KeepCellLineBreaks() && HasLineBreak(text);
    }
    // Some cell of the first `width` of the row begins or ends with a space or a tab.
    [[nodiscard]] static bool AnySpacedCell(const TCSVRow& row, int width);
    // WriteRow cell by cell.
    void WriteCells(const TCSVRow& row, int last);
    // The first byte of [begin, end) that forces a quote: the delimiter, the quote mark, CR
    // or LF; end when there is none.
    [[nodiscard]] const char* FirstTrigger(const char* begin, const char* end) const;
    // Writes the row straight into the stream's window; false, and nothing written, where
    // the stream offers none or a cell holds a line break.
    bool WriteRowInPlace(const TCSVRow& row, int width, int last);
    void EmitQuoted(std::string_view text);

    io::TMemoryStream m_ownBuffer;
    io::TStream* m_outputStream;
    bool m_separatorDue = false;
    // Nothing written since the output was opened.
    bool m_atStart = true;
};

} // namespace quillon::csv
