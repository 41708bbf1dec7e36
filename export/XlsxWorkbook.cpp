#include "export/XlsxWorkbook.h"

#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>

#include <xlsxwriter.h>
#include <zip.h>

#include "csv/StreamErrors.h"
#include "export/ExportErrors.h"
#include "export/TemporaryFile.h"

namespace quillon::exports {

namespace {

constexpr std::string_view SheetPart = "xl/worksheets/sheet1.xml";
// What a sheet's XML holds around its rows at the least.
constexpr std::int64_t SheetFraming = std::string_view("<sheetData></sheetData></worksheet>").size();

using TArchive = std::unique_ptr<zip_t, void (*)(zip_t*)>;

} // namespace

TXlsxWorkbook::TXlsxWorkbook(const std::string& fileName, const char* sheetName, bool largeSheet)
    : m_fileName(fileName), m_folder(TTemporaryFile::Folder())
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_folder.data();
    // ZIP64 only where a plain zip entry might not hold the sheet, as libxlsxwriter's default
    // has it: other workbooks stay plain zips.
    options.use_zip64 = largeSheet ? LXW_TRUE : LXW_FALSE;
    m_workbook = workbook_new_opt(m_fileName.c_str(), &options);
    if (m_workbook == nullptr)
        throw std::bad_alloc();
    // In constant-memory mode the worksheet makes its rows' temporary file at once; that, or
    // memory, is what fails here.
    m_sheet = workbook_add_worksheet(m_workbook, sheetName);
    if (m_sheet == nullptr) {
        Free();
        throw csv::EStreamError(TemporaryFilesFailed(m_folder));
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

void TXlsxWorkbook::WriteText(int row, int col, const char* text)
{
    Check(worksheet_write_string(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), text, nullptr));
}

void TXlsxWorkbook::WriteBlank(int row, int col)
{
    // libxlsxwriter drops a blank cell without a format; this one adds nothing to the look.
    Check(worksheet_write_blank(m_sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), m_blank));
}

void TXlsxWorkbook::Close()
{
    const std::int64_t rowBytes = CheckedRowBytes();
    // workbook_close frees the workbook whatever it returns.
    lxw_workbook* workbook = m_workbook;
    m_workbook = nullptr;
    Check(workbook_close(workbook));
    CheckPackage(rowBytes);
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
        throw csv::EStreamError(TemporaryFilesFailed(m_folder));
    default:
        throw std::runtime_error(WorkbookFailed(lxw_strerror(static_cast<lxw_error>(error))));
    }
}

std::int64_t TXlsxWorkbook::CheckedRowBytes() const
{
    // The last row is still in libxlsxwriter's memory; out with it (workbook_close then finds
    // it written), so that the file holds every row.
    lxw_worksheet_write_single_row(m_sheet);
    std::FILE* rows = m_sheet->optimize_tmpfile;
    const bool written = std::fflush(rows) == 0 && std::ferror(rows) == 0;
    const long bytes = written ? std::ftell(rows) : -1;
    if (bytes < 0)
        throw csv::EStreamError(TemporaryFilesFailed(m_folder));
    return bytes;
}

void TXlsxWorkbook::CheckPackage(std::int64_t rowBytes) const
{
    // workbook_close copies the rows' file into the sheet's XML, and writes every other part,
    // through temporary files whose writes it does not check either: a part that came out
    // empty, or a sheet shorter than its rows, lost bytes there.
    int error = 0;
    const TArchive archive(zip_open(m_fileName.c_str(), ZIP_RDONLY, &error), &zip_discard);
    bool complete = archive != nullptr;
    bool sheetFound = false;
    const zip_int64_t count = complete ? zip_get_num_entries(archive.get(), 0) : 0;
    for (zip_int64_t index = 0; complete && index < count; ++index) {
        zip_stat_t entry;
        zip_stat_init(&entry);
        complete = zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &entry) == 0
                && (entry.valid & ZIP_STAT_SIZE) != 0 && entry.size > 0;
        if (complete && entry.name != nullptr && SheetPart == entry.name) {
            sheetFound = true;
            complete = entry.size >= static_cast<zip_uint64_t>(rowBytes + SheetFraming);
        }
    }
    if (!complete || !sheetFound)
        throw csv::EStreamError(TemporaryFilesFailed(m_folder));
}

} // namespace quillon::exports
