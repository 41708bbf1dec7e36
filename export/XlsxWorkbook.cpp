#include "export/XlsxWorkbook.h"

#include <cstdio>
#include <new>
#include <stdexcept>

#include <xlsxwriter.h>

#include "io/StreamErrors.h"
#include "export/ExportErrors.h"
#include "export/TemporaryFile.h"

namespace quillon::exports {

TXlsxWorkbook::TXlsxWorkbook(const std::string& fileName, const char* sheetName)
    : m_fileName(fileName), m_folder(TTemporaryFile::Folder())
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_folder.data();
    m_workbook = workbook_new_opt(m_fileName.c_str(), &options);
    if (m_workbook == nullptr)
        throw std::bad_alloc();
    // In constant-memory mode the worksheet makes its rows' temporary file at once; that, or
    // memory, is what fails here.
    m_sheet = workbook_add_worksheet(m_workbook, sheetName);
    if (m_sheet == nullptr) {
        Free();
        throw io::EStreamError(TemporaryFilesFailed(m_folder));
    }
    m_blank = workbook_add_format(m_workbook);
    if (m_blank == nullptr) {
        Free();
        throw std::bad_alloc();
    }
}

TXlsxWorkbook::~TXlsxWorkbook()
{
    Free();
}

void TXlsxWorkbook::Free()
{
    if (m_workbook == nullptr)
        return;
    // lxw_workbook_free leaves the rows' temporary file open, and with it its disk space.
    if (m_sheet != nullptr && m_sheet->optimize_tmpfile != nullptr)
        std::fclose(m_sheet->optimize_tmpfile);
    lxw_workbook_free(m_workbook);
    m_workbook = nullptr;
}

void TXlsxWorkbook::WriteBlank(int row, int col)
{
    // libxlsxwriter drops a blank cell without a format; this one adds nothing to the look.
    Check(worksheet_write_blank(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), m_blank));
}

void TXlsxWorkbook::Close()
{
    // workbook_close frees the workbook whatever it returns.
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;
    Check(workbook_close(workbook));
}

void TXlsxWorkbook::Check(int error) const
{
    switch (error) {
    case LXW_NO_ERROR:
        return;
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        throw std::bad_alloc();
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        // Every file libxlsxwriter writes, the package too, is in the temporary folder.
        throw io::EStreamError(TemporaryFilesFailed(m_folder));
    default:
        throw std::runtime_error(WorkbookFailed(lxw_strerror(static_cast<lxw_error>(error))));
    }
}

} // namespace quillon::exports
