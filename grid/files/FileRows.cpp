/*
 * Reads a file's rows in passes through a chain that Open builds: the file, a decoder unless the
 * text is UTF-8, the parser, then the row reader. Next pulls one row through that chain, and
 * Restart rebuilds it over a newly opened file. Measure runs whole passes until one decodes to the
 * end, then leaves the chain at the first row.
 */
#include "grid/files/FileRows.h"

#include <algorithm>

#include "csv/TableLimits.h"
#include "grid/files/GridFile.h"
#include "grid/base/GridMessages.h"
#include "text/SeparatorGuess.h"

namespace quillon::grid {

TFileRows::TFileRows(const std::string& fileName, std::optional<char> delimiter,
                     const std::optional<text::TTextEncoding>& encoding, const std::optional<std::string>& shownName,
                     bool cellLineBreaksAsRead)
    : m_fileName(fileName), m_shownName(shownName.value_or(fileName))
{
    m_file = text::OpenForLoading(fileName);
    m_identity = TFileIdentity::OfPath(fileName);
    m_intro = text::IntroOf(*m_file, encoding);
    m_delimiter = delimiter ? *delimiter : text::GuessSeparator(m_intro.FirstLine);
    m_format = {m_intro.Encoding, m_intro.LineEnding, cellLineBreaksAsRead};
    m_parser.SetKeepCellLineBreaks(cellLineBreaksAsRead);
    Open();
}

TFileRows::~TFileRows() = default;

void TFileRows::Open()
{
    // The origin follows the current encoding, so after a fall back to UTF-8 without a mark the
    // next pass starts at byte 0.
    m_file->SetOrigin(m_format.Encoding.Mark().size());
    m_file->SeekToStart();
    io::TStream* text = m_file.get();
    if (!m_format.Encoding.IsUtf8()) {
        m_decoded = std::make_unique<text::TDecodingStream>(*m_file, m_format.Encoding);
        text = m_decoded.get();
    }
    m_parser.SetSeparatorChar(m_delimiter);
    m_parser.OpenInput(*text);
    m_reader = std::make_unique<csv::TRowReader>(m_parser, csv::TTableLimits::InForce().Columns);
    m_fresh = true;
}

void TFileRows::Restart()
{
    // Nothing read yet means the chain already stands at the first row, as after Measure.
    if (m_fresh)
        return;
    // The decoder reads from the file object replaced below, so it must go first.
    m_reader.reset();
    m_decoded.reset();
    m_file = text::OpenForLoading(m_fileName);
    if (!TFileIdentity::SameBytes(TFileIdentity::OfPath(m_fileName), m_identity))
        throw EGridError(GridMessages::FileChangedWhileRead(m_shownName));
    Open();
}

const csv::TCSVRow* TFileRows::Next()
{
    // Cleared before the read, so that a row that throws still makes Restart reopen the file.
    m_fresh = false;
    try {
        return m_reader->Next();
    } catch (const csv::ETableLimitPassed& error) {
        throw EGridError(GridMessages::TooManyColumns(m_shownName, error.Limit()));
    }
}

TRowsMeasure TFileRows::Measure()
{
    for (;;) {
        Restart();
        TRowsMeasure measure;
        try {
            while (const csv::TCSVRow* row = Next()) {
                ++measure.Rows;
                const int width = row->Width();
                if (width > measure.Widest) {
                    measure.Widest = width;
                    // Columns new to a wider row start at 0: widths 2, then 3, keep two sums and
                    // add a third.
                    measure.ColumnBytes.resize(static_cast<std::size_t>(width));
                }
                for (int col = 0; col < width; ++col)
                    measure.ColumnBytes[static_cast<std::size_t>(col)] += row->TextView(col).size();
            }
            // Throws if the file has changed, before the measure is stored.
            Restart();
            m_measured = measure;
            return measure;
        } catch (const text::EUndecodableText& error) {
            m_format.Encoding = EncodingAfterUndecodable(m_shownName, m_intro, m_format.Encoding, error);
            m_fresh = false; // read again from the start, in that one
        }
    }
}

} // namespace quillon::grid
