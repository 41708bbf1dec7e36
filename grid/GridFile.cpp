#include "grid/GridFile.h"

#include <string_view>

#include "csv/CSVDocument.h"
#include "csv/FileStream.h"
#include "csv/ReplacingFile.h"

namespace quillon::grid {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool SkipByteOrderMark(csv::TFileStream& file)
{
    char c = 0;
    for (const char expected : ByteOrderMark) {
        if (file.ReadByte(c) != 1 || c != expected)
            return false;
    }
    file.SetOrigin(ByteOrderMark.size());
    return true;
}

// Lends the table's rows to a document for the length of a write, and gives them back on
// every path, so that saving a large table copies nothing.
class TRowLoan {
public:
    TRowLoan(TGridTable& table, csv::TCSVDocument& document) : m_table(table), m_document(document)
    {
        m_table.ExchangeRows(m_document.Rows());
    }
    ~TRowLoan() { m_table.ExchangeRows(m_document.Rows()); }
    TRowLoan(const TRowLoan&) = delete;
    TRowLoan& operator=(const TRowLoan&) = delete;

private:
    TGridTable& m_table;
    csv::TCSVDocument& m_document;
};

} // namespace

void LoadGridFromFile(TGridTable& table, const std::string& fileName, char delimiter)
{
    csv::TCSVDocument document;
    document.SetSeparatorChar(delimiter);
    const auto file = csv::TFileStream::OpenForReading(fileName);
    const bool byteOrderMark = SkipByteOrderMark(*file);
    document.ReadFromStream(*file);

    const int colCount = document.RowWidth(0);
    table.LockRedraw();
    table.AdoptRows(std::move(document.Rows()), colCount);
    table.SetHasByteOrderMark(byteOrderMark);
    table.SetModified(false);
    table.UnlockRedraw();
}

void SaveGridToFile(TGridTable& table, char separator, const std::string& fileName)
{
    csv::TCSVDocument document;
    document.SetSeparatorChar(separator);
    document.SetQuoteMark('"');
    csv::TReplacingFile file(fileName);
    if (table.HasByteOrderMark())
        file.Stream().WriteBuffer(ByteOrderMark);
    // A table without columns has nothing to write, not a line per row.
    if (table.ColCount() > 0) {
        const TRowLoan loan(table, document);
        document.WriteToStream(file.Stream());
    }
    file.Commit();
    table.SetModified(false);
}

} // namespace quillon::grid
