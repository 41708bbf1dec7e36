#pragma once

#include <optional>
#include <string_view>

#include "csv/CSVBuilder.h"
#include "csv/CSVRow.h"
#include "io/Stream.h"
#include "text/EncodingStream.h"
#include "text/TextEncoding.h"

namespace quillon::grid {

// Writes rows to a stream as a save does: the delimiter given, double quotes, rows ended as
// `format` says (its line breaks inside cells too, unless the format keeps them as read), in
// its encoding with its byte-order mark written first. Text the encoding cannot carry fails
// with text::EUnencodableText.
class TRowWriter {
public:
    TRowWriter(char separator, const text::TTextFormat& format, io::TStream& out);

    // Writes cells 0 .. last of `row` (those beyond its end empty) and ends the row; the one
    // row of a table of one empty cell is written as "" (see csv::TCSVBuilder::WriteRow).
    void Write(const csv::TCSVRow& row, int last, bool onlyRow) { m_builder.WriteRow(row, last, onlyRow); }
    // Writes rows that `builder`, set up by Configure, wrote elsewhere: a part of the output
    // made on another thread.
    void WriteFormatted(std::string_view bytes) { m_builder.OutputStream().WriteBuffer(bytes); }
    // Writes what the encoding still holds; the last call.
    void Finish();

    // Sets `builder` to write rows as a writer of `separator` and `format` does.
    static void Configure(csv::TCSVBuilder& builder, char separator, const text::TTextFormat& format);

private:
    csv::TCSVBuilder m_builder;
    std::optional<text::TEncodingStream> m_encoded;
};

} // namespace quillon::grid
