#pragma once

#include <string>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

namespace quillon::exports {

// libxlsxwriter's workbook of one worksheet in its constant-memory mode, every call's outcome
// checked: the package the export's sheet goes into. Close() packages the workbook into the
// file named, in the temporary folder. Failures throw: std::bad_alloc, TemporaryFilesFailed's
// message for a temporary file that could not be made, WorkbookFailed's for anything else
// libxlsxwriter reports.
class TXlsxWorkbook {
public:
    TXlsxWorkbook(const std::string& fileName, const char* sheetName);
    // A workbook never closed is freed with its temporary file.
    ~TXlsxWorkbook();
    TXlsxWorkbook(const TXlsxWorkbook&) = delete;
    TXlsxWorkbook& operator=(const TXlsxWorkbook&) = delete;

    // An empty cell in its place, which makes the sheet's used area reach it; rows come in
    // order (libxlsxwriter holds only the last one).
    void WriteBlank(int row, int col);

    // Writes the package into the file.
    void Close();

private:
    // Frees a workbook that was not closed, with its rows' temporary file.
    void Free();
    // Throws for a libxlsxwriter error code other than success.
    void Check(int error) const;

    std::string m_fileName;
    std::string m_folder; // the temporary folder, which libxlsxwriter takes as char*
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_blank = nullptr;
};

} // namespace quillon::exports
