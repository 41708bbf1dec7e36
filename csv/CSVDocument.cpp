#include "csv/CSVDocument.h"

#include <algorithm>
#include <cstdint>

#include "io/FileStream.h"
#include "csv/RowCollector.h"
#include "csv/RowReader.h"

namespace quillon::csv {

TCSVDocument::~TCSVDocument()
{
    m_writer.reset();
    m_reader.reset();
    m_rowList.clear();
}

int TCSVDocument::WidestRowWidth() const
{
    int widest = m_evenedRows > 0 ? m_evenedWidth : 0;
    for (const TCSVRow& row : m_rowList)
        widest = std::max(widest, row.Width());
    return widest;
}

void TCSVDocument::PutCellAt(int col, int row, std::string_view text)
{
    GrowToRow(row);
    m_rowList[row].PutTextAt(col, text);
}

void TCSVDocument::GrowToRow(int row)
{
    while (row >= RowTotal())
        AppendNewRow();
}

void TCSVDocument::AppendNewRow(std::string_view text)
{
    TCSVRow& row = m_rowList.emplace_back();
    if (!text.empty())
        row.AppendNewCell(text);
}

void TCSVDocument::DropAllRows()
{
    m_rowList.clear();
    m_evenedRows = m_evenedWidth = 0;
}

void TCSVDocument::ReadFromFile(const std::string& fileName)
{
    const auto file = io::TFileStream::OpenForReading(fileName);
    ReadFromStream(*file);
}

void TCSVDocument::ReadFromStream(io::TStream& stream)
{
    DropAllRows();
    if (!m_reader)
        m_reader = std::make_unique<TCSVParser>();
    m_reader->TakeSettings(*this);
    m_reader->OpenInput(stream);
    // Each row is kept at its exact size, one block per row: most rows lie whole in the read
    // buffer and the parser splits them in one go; the others are put together in the
    // reader's own room and copied (TRowReader).
    TRowCollector rows(TTableLimits::InForce());
    // Once the first rows show how long a row is, room for all of them in one list.
    constexpr std::size_t SampleRows = 8192;
    const std::uint64_t aheadAtStart = stream.BytesAheadHint();
    const auto counted = [&] {
        if (rows.Count() != SampleRows || aheadAtStart == 0)
            return;
        const std::uint64_t ahead = stream.BytesAheadHint();
        if (ahead >= aheadAtStart)
            return;
        const double rowsPerByte = static_cast<double>(SampleRows) / static_cast<double>(aheadAtStart - ahead);
        // A tenth more, for rows that come out shorter; a line break at least per row.
        const auto more = static_cast<std::uint64_t>(static_cast<double>(ahead) * rowsPerByte * 1.1) + 1024;
        rows.Expect(SampleRows + static_cast<std::size_t>(std::min(more, ahead + 1)));
    };
    TRowReader reader(*m_reader, TTableLimits::InForce().Columns);
    while (const TCSVRow* row = reader.Next()) {
        if (TCSVRow* whole = reader.Whole())
            rows.Append(std::move(*whole));
        else
            rows.Append(*row);
        counted();
    }
    const int widest = rows.WidestRow();
    rows.MoveInto(m_rowList);
    if (EvenRowWidths()) {
        m_evenedRows = RowTotal();
        m_evenedWidth = widest;
    }
}

void TCSVDocument::WriteToFile(const std::string& fileName)
{
    const auto file = io::TFileStream::Create(fileName);
    WriteToStream(*file);
    file->Close();
}

void TCSVDocument::WriteToStream(io::TStream& stream)
{
    if (!m_writer)
        m_writer = std::make_unique<TCSVBuilder>();
    m_writer->TakeSettings(*this);
    int last = EvenRowWidths() ? WidestRowWidth() - 1 : 0;
    m_writer->OpenOutput(stream);
    // Rows some way ahead are fetched while this one is written: their blocks need not lie
    // in order once the rows have been sorted or moved.
    constexpr int Ahead = 16;
    for (int index = 0; index < RowTotal(); ++index) {
        if (index + Ahead < RowTotal())
            m_rowList[static_cast<std::size_t>(index + Ahead)].Prefetch();
        const TCSVRow& row = m_rowList[static_cast<std::size_t>(index)];
        if (!EvenRowWidths())
            last = RowWidth(index) - 1;
        m_writer->WriteRow(row, last, RowTotal() == 1);
    }
}

} // namespace quillon::csv
