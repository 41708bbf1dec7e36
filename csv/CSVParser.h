#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "csv/CSVHandler.h"
#include "csv/CSVRow.h"
#include "io/Stream.h"

namespace quillon::csv {

// Reads delimiter-separated text from a stream, one cell per step.
class TCSVParser : public TCSVHandler {
public:
    TCSVParser();
    ~TCSVParser() override = default;

    // Attaches a source (not owned) and starts again at its beginning.
    void OpenInput(io::TStream& stream);
    void Restart();

    // Reads the next cell; false when the source is exhausted (the results keep their values).
    bool StepToNextCell();

    // How ReadWholeRow makes its row: at its exact size, for a row that is kept, or in the
    // room the row has, for one read and let go before the next.
    enum class TRowRoom : std::uint8_t { Exact, Reused };
    // At the end of a row: when the next row lies whole in the stream's buffer with no line
    // break inside quotes (and cells are not trimmed), makes `row` that row and steps past its
    // last cell, as StepToNextCell would cell by cell, and returns true. Otherwise false, and
    // nothing is read.
    bool ReadWholeRow(TCSVRow& row, TRowRoom room = TRowRoom::Exact);
    // The last cell read ended its row.
    [[nodiscard]] bool AtRowEnd() const { return m_atLineBreak && !m_inputEnded; }

    [[nodiscard]] std::int32_t RowNo() const { return m_rowNo; }
    [[nodiscard]] std::int32_t ColNo() const { return m_colNo; }
    [[nodiscard]] const std::string& CellValue() const
    {
        if (m_cellInBuffer)
            KeepCellText();
        return m_cellValue;
    }
    // The same text without a copy: valid until the next step. A plain cell that ends inside
    // the stream's buffer is not copied out of it.
    [[nodiscard]] std::string_view CellText() const
    {
        return m_cellInBuffer ? m_cellView : std::string_view(m_cellValue);
    }

private:
    void ReadChar()
    {
        if (m_inputStream->ReadByte(m_curChar) < 1) {
            m_curChar = 0;
            m_inputEnded = true;
        }
        m_atLineBreak = m_curChar == '\r' || m_curChar == '\n';
    }
    void PassLineBreak();
    // PassLineBreak, the bytes passed appended to the cell.
    void TakeLineBreak();
    void PassSeparator();
    void PassSpaces();
    void ClearPosition();
    void ReadCell();
    void ReadQuotedPart();
    void ReadPlainPart();
    // Appends the current byte and the bytes after it, up to `stop`, a line break or the
    // end; the current byte must be none of these.
    void AppendRun(char stop);
    // Takes a plain cell's run as a view of the buffer when the run ends inside it; false,
    // and nothing taken, when it goes on past the buffer.
    bool ViewRun(char stop);
    // Makes the row scratch take rows of `capacity` bytes, and at least twice as long ones as
    // it took (up to RowScanLimit).
    void GrowRowScratch(std::size_t capacity);
    // Copies a cell that lies in the buffer into the cell's own string, before the buffer
    // may be refilled.
    void KeepCellText() const;

    // The cells of the row ReadWholeRow splits, gathered before the row is made at its size.
    // Rows longer than RowScanLimit are read cell by cell, so that this stays small; it is no
    // larger than the longest buffer it has looked at, for a small text.
    static constexpr std::size_t RowScanLimit = 64 * 1024;
    struct TRowScratch {
        explicit TRowScratch(std::size_t capacity)
            : Capacity(capacity), Offsets(new std::uint32_t[capacity]), Ends(new std::uint32_t[capacity + 1]),
              Text(new char[capacity + 16])
        {
        }
        std::size_t Capacity; // the longest row it can take, in bytes
        std::unique_ptr<std::uint32_t[]> Offsets;
        std::unique_ptr<std::uint32_t[]> Ends;
        // Room for a 16-byte copy past the last byte.
        std::unique_ptr<char[]> Text;
    };
    std::unique_ptr<TRowScratch> m_rowScratch;

    io::TStream* m_inputStream = nullptr;
    bool m_inputEnded = true;
    bool m_atLineBreak = false;
    char m_curChar = 0;
    std::int32_t m_rowNo = 0;
    std::int32_t m_colNo = -1;
    mutable std::string m_cellValue;
    std::string_view m_cellView;
    mutable bool m_cellInBuffer = false;
};

} // namespace quillon::csv
