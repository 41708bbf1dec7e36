#include "csv/CSVDocument.h"

#include <algorithm>
#include <cstdint>

#include "csv/FileStream.h"
#include "csv/RowCollector.h"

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
    const auto file = TFileStream::OpenForReading(fileName);
    ReadFromStream(*file);
}

void TCSVDocument::ReadFromStream(TStream& stream)
{
    DropAllRows();
    if (!m_reader)
        m_reader = std::make_unique<TCSVParser>();
    m_reader->TakeSettings(*this);
    m_reader->OpenInput(stream);
    // The parser gives the cells in order, row by row, column by column. Each row is built
    // in `pending`, whose room is kept from row to row, and copied into the table when it is
    // complete: one block of the exact size per row, and no regrowing.
    // Most rows lie whole in the read buffer: those the parser splits in one go.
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
    TCSVRow pending;
    TCSVRow whole;
    int lastRow = -1;
    bool rowOpen = false;
    for (;;) {
        if (rowOpen && m_reader->AtRowEnd()) {
            rows.Append(pending);
            counted();
            pending.Truncate(0);
            rowOpen = false;
            while (m_reader->ReadWholeRow(whole)) {
                rows.Append(std::move(whole));
                counted();
                lastRow = m_reader->RowNo();
            }
        }
        if (!m_reader->StepToNextCell())
            break;
        const int row = m_reader->RowNo();
        if (row != lastRow || !rowOpen) {
            if (rowOpen) {
                rows.Append(pending);
                counted();
                pending.Truncate(0);
            }
            // A text that starts with a line break has an empty first row.
            rows.GrowTo(static_cast<std::size_t>(row));
            lastRow = row;
            rowOpen = true;
        }
        rows.CheckWidth(static_cast<std::uint64_t>(pending.Width()) + 1);
        pending.AppendNewCell(m_reader->CellText());
    }
    if (rowOpen)
        rows.Append(pending);
    const int widest = rows.WidestRow();
    rows.MoveInto(m_rowList);
    if (EvenRowWidths()) {
        m_evenedRows = RowTotal();
        m_evenedWidth = widest;
    }
}

void TCSVDocument::WriteToFile(const std::string& fileName)
{
    const auto file = TFileStream::Create(fileName);
    WriteToStream(*file);
    file->Close();
}

void TCSVDocument::WriteToStream(TStream& stream)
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
