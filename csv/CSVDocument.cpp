#include "csv/CSVDocument.h"

#include <algorithm>

#include "csv/FileStream.h"

namespace quillon::csv {

TCSVDocument::~TCSVDocument()
{
    m_writer.reset();
    m_reader.reset();
    m_rowList.clear();
}

int TCSVDocument::WidestRowWidth() const
{
    int widest = 0;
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
    int lastRow = -1;
    while (m_reader->StepToNextCell()) {
        const int row = m_reader->RowNo();
        if (row != lastRow) {
            // A row is complete: give back the room kept for appending to it.
            if (RowInRange(lastRow))
                m_rowList[lastRow].ShrinkToFit();
            lastRow = row;
        }
        PutCellAt(m_reader->ColNo(), row, m_reader->CellValue());
    }
    if (RowInRange(lastRow))
        m_rowList[lastRow].ShrinkToFit();
    if (EvenRowWidths()) {
        const int last = WidestRowWidth() - 1;
        for (TCSVRow& row : m_rowList) {
            if (row.Width() <= last) {
                row.GrowToCell(last);
                row.ShrinkToFit();
            }
        }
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
    for (const TCSVRow& row : m_rowList) {
        if (!EvenRowWidths())
            last = row.Width() - 1;
        for (int col = 0; col <= last; ++col)
            m_writer->WriteCell(row.TextView(col));
        m_writer->EndRow();
    }
}

} // namespace quillon::csv
