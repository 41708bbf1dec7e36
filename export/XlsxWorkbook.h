#pragma once

#include <cstdint>
#include <string>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

namespace quillon::exports {

// libxlsxwriter's workbook of one worksheet in its constant-memory mode, every call's outcome
// checked. The rows go to a temporary file in the temporary folder as they are written, so
// that the memory stays the same for any number of rows; Close() packages the workbook into
// the file named. Failures throw: std::bad_alloc, TemporaryFilesFailed's message for a
// temporary file that could not be made or written (also where libxlsxwriter does not tell),
// WorkbookFailed's for anything else libxlsxwriter reports.
class TXlsxWorkbook {
public:
    // `largeSheet`: the sheet's XML may pass 4 GiB, the most a plain zip entry holds.
    TXlsxWorkbook(const std::string& fileName, const char* sheetName, bool largeSheet);
    // A workbook never closed is freed with its temporary file.
    ~TXlsxWorkbook();
    TXlsxWorkbook(const TXlsxWorkbook&) = delete;
    TXlsxWorkbook& operator=(const TXlsxWorkbook&) = delete;

    // A text cell; rows come in order (libxlsxwriter holds only the last one).
    void WriteText(int row, int col, const char* text);
    // An empty cell in its place, so that the sheet's used area is the table's even where its
    // last rows or columns are empty.
    void WriteBlank(int row, int col);

    // Writes the package into the file.
    void Close();

private:
    // Frees a workbook that was not closed, with its rows' temporary file.
    void Free();
    // Throws for a libxlsxwriter error code other than success.
    void Check(int error) const;
    // libxlsxwriter does not check its writes into its temporary files: the rows' file is
    // checked here before the package is made, and the package afterwards.
    [[nodiscard]] std::int64_t CheckedRowBytes() const;
    void CheckPackage(std::int64_t rowBytes) const;

    std::string m_fileName;
    std::string m_folder; // the temporary folder, which libxlsxwriter takes as char*
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_blank = nullptr;
};

} // namespace quillon::exports
