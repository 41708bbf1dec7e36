#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "csv/CSVBuilder.h"
#include "csv/CSVHandler.h"
#include "csv/CSVParser.h"
#include "csv/CSVRow.h"
#include "io/Stream.h"

namespace quillon::csv {

// An in-memory table of rows of cells, loaded through a parser and saved through a builder
// with the document's own dialect. Writing outside the table grows it. Evening the row
// widths after a load is a matter of reading: the loaded rows keep their own cells, report
// the widest row's width, and read the missing cells as empty, so that a first line of a
// hundred thousand delimiters does not make every short row below it that wide in memory.
class TCSVDocument : public TCSVHandler {
public:
    TCSVDocument() = default;
    ~TCSVDocument() override;

    [[nodiscard]] int RowTotal() const { return static_cast<int>(m_rowList.size()); }
    [[nodiscard]] bool RowInRange(int row) const { return row >= 0 && row < RowTotal(); }
    [[nodiscard]] int RowWidth(int row) const
    {
        if (!RowInRange(row))
            return 0;
        const int own = m_rowList[row].Width();
        return row < m_evenedRows ? std::max(own, m_evenedWidth) : own;
    }
    [[nodiscard]] int WidestRowWidth() const;

    [[nodiscard]] std::string CellAt(int col, int row) const { return std::string(CellView(col, row)); }
    [[nodiscard]] std::string_view CellView(int col, int row) const
    {
        return RowInRange(row) ? m_rowList[row].TextView(col) : std::string_view();
    }
    void PutCellAt(int col, int row, std::string_view text);
    void GrowToRow(int row);
    void AppendNewRow(std::string_view text = {});
    void DropAllRows();

    void ReadFromFile(const std::string& fileName);
    void ReadFromStream(io::TStream& stream);
    void WriteToFile(const std::string& fileName);
    void WriteToStream(io::TStream& stream);

    // The rows themselves, so that a caller can move a whole table in or out without a copy.
    [[nodiscard]] TRowList& Rows() { return m_rowList; }
    [[nodiscard]] const TRowList& Rows() const { return m_rowList; }

private:
    TRowList m_rowList;
    // The first m_evenedRows rows were loaded with EvenRowWidths on and read as at least
    // m_evenedWidth cells wide.
    int m_evenedRows = 0;
    int m_evenedWidth = 0;
    std::unique_ptr<TCSVParser> m_reader;
    std::unique_ptr<TCSVBuilder> m_writer;
};

} // namespace quillon::csv
