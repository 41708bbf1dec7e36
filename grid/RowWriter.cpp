#include "grid/RowWriter.h"

namespace quillon::grid {

TRowWriter::TRowWriter(char separator, const text::TTextFormat& format, csv::TStream& out)
{
    m_builder.SetSeparatorChar(separator);
    m_builder.SetQuoteMark('"');
    // Line breaks inside cells follow the rows' ends, unless the format keeps them as read.
    m_builder.SetRowTerminator(format.LineEnding == text::TLineEnding::Lf ? "\n" : "\r\n");
    m_builder.SetKeepCellLineBreaks(format.CellLineBreaksAsRead);
    out.WriteBuffer(format.Encoding.Mark());
    if (!format.Encoding.IsUtf8())
        m_encoded.emplace(out, format.Encoding);
    m_builder.OpenOutput(m_encoded ? static_cast<csv::TStream&>(*m_encoded) : out);
}

void TRowWriter::Finish()
{
    if (m_encoded)
        m_encoded->Finish();
}

} // namespace quillon::grid
