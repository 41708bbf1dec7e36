#include "grid/files/RowWriter.h"

namespace quillon::grid {

void TRowWriter::Configure(csv::TCSVBuilder& builder, char separator, const text::TTextFormat& format)
{
    builder.SetSeparatorChar(separator);
    builder.SetQuoteMark('"');
    // Line breaks inside cells follow the rows' ends, unless the format keeps them as read.
    builder.SetRowTerminator(format.LineEnding == text::TLineEnding::Lf ? "\n" : "\r\n");
    builder.SetKeepCellLineBreaks(format.CellLineBreaksAsRead);
}

TRowWriter::TRowWriter(char separator, const text::TTextFormat& format, io::TStream& out)
{
    Configure(m_builder, separator, format);
    out.WriteBuffer(format.Encoding.Mark());
    if (!format.Encoding.IsUtf8())
        m_encoded.emplace(out, format.Encoding);
    m_builder.OpenOutput(m_encoded ? static_cast<io::TStream&>(*m_encoded) : out);
}

void TRowWriter::Finish()
{
    if (m_encoded)
        m_encoded->Finish();
}

} // namespace quillon::grid
