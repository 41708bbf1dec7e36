#include "export/XlsWriter.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "io/ReplacingFile.h"
#include "io/StreamErrors.h"
#include "export/BiffBuilder.h"
#include "export/ExportErrors.h"
#include "export/SharedStrings.h"

namespace quillon::exports {

namespace {

constexpr const char* FormatName = "Excel format 8.0";
constexpr int MaxRows = 65536;
constexpr int MaxColumns = 256;
constexpr std::size_t MaxCellUnits = 32767;
constexpr std::string_view SheetName = "Worksheet";

constexpr std::uint16_t BofRecord = 0x0809;
constexpr std::uint16_t EofRecord = 0x000A;
constexpr std::uint16_t CodePageRecord = 0x0042;
constexpr std::uint16_t Window1Record = 0x003D;
constexpr std::uint16_t FontRecord = 0x0031;
constexpr std::uint16_t XfRecord = 0x00E0;
constexpr std::uint16_t StyleRecord = 0x0293;
constexpr std::uint16_t BoundSheetRecord = 0x0085;
constexpr std::uint16_t DimensionsRecord = 0x0200;
constexpr std::uint16_t LabelSstRecord = 0x00FD;
constexpr std::uint16_t Window2Record = 0x023E;

constexpr std::uint16_t GlobalsSubstream = 0x0005;
constexpr std::uint16_t WorksheetSubstream = 0x0010;

// Excel reads a workbook only with at least this many fonts; it numbers them skipping 4,
// so four records make fonts 0 to 3 (and 5 would be the next).
constexpr int FontCount = 4;
// Excel's 15 built-in style XFs come first; the one cell XF after them is what every cell uses.
constexpr int StyleXfCount = 15;
constexpr std::uint16_t CellXf = StyleXfCount;

// The grid's table flattened: each cell's index in the shared strings, row by row.
struct TCellStrings {
    int Rows = 0;
    int Columns = 0;
    std::vector<std::uint32_t> Indexes;
};

// Every cell's text into the shared strings, refusing the table before anything is written
// when Excel could not hold it. The first half of the progress.
TCellStrings CollectStrings(const grid::IReadOnlyTable& table, TSharedStrings& strings, io::IProgress& progress)
{
    TCellStrings cells{table.RowCount(), table.ColCount(), {}};
    if (cells.Rows > MaxRows)
        throw ETableTooLarge(TooManyLines(FormatName, "rows", MaxRows, cells.Rows));
    if (cells.Columns > MaxColumns)
        throw ETableTooLarge(TooManyLines(FormatName, "columns", MaxColumns, cells.Columns));
    cells.Indexes.reserve(static_cast<std::size_t>(cells.Rows) * static_cast<std::size_t>(cells.Columns));
    const auto total = 2 * static_cast<std::uint64_t>(cells.Rows);
    for (int row = 0; row < cells.Rows; ++row) {
        progress.AdvanceAtRow(static_cast<std::uint64_t>(row), total);
        for (int col = 0; col < cells.Columns; ++col) {
            const std::uint32_t index = strings.Add(table.Cells(col, row));
            const std::size_t length = strings.Text(index).size();
            if (length > MaxCellUnits)
                throw ETableTooLarge(CellTooLong(FormatName, MaxCellUnits, col, row, static_cast<long long>(length)));
            cells.Indexes.push_back(index);
        }
    }
    return cells;
}

void WriteBof(TBiffBuilder& out, std::uint16_t substream)
{
    // [MS-XLS] 2.4.21 BOF: BIFF8, the substream's kind, the build and year Excel 97 writes,
    // no file history flags, and BIFF8 as the lowest version that reads the file.
    out.BeginRecord(BofRecord);
    out.U16(0x0600);
    out.U16(substream);
    out.U16(0x0DBB);
    out.U16(0x07CC);
    out.U32(0);
    out.U32(0x0006);
    out.EndRecord();
}

void WriteFonts(TBiffBuilder& out)
{
    constexpr std::string_view Name = "Arial";
    for (int font = 0; font < FontCount; ++font) {
        // [MS-XLS] 2.4.122 Font: 10 points (in twentieths), no attributes, automatic colour,
        // normal weight, no super/subscript or underline, default family and character set.
        out.BeginRecord(FontRecord);
        out.U16(200);
        out.U16(0);
        out.U16(0x7FFF);
        out.U16(400);
        out.U16(0);
        out.U8(0);
        out.U8(0);
        out.U8(0);
        out.U8(0);
        // [MS-XLS] 2.5.240 ShortXLUnicodeString, 8-bit characters.
        out.U8(static_cast<std::uint8_t>(Name.size()));
        out.U8(0);
        out.Ascii(Name);
        out.EndRecord();
    }
}

void WriteXf(TBiffBuilder& out, bool style)
{
    // [MS-XLS] 2.4.353 XF: font 0, the General number format, locked; a style XF has no
    // parent (0xFFF), the cell XF takes everything from style XF 0 (Normal).
    out.BeginRecord(XfRecord);
    out.U16(0);
    out.U16(0);
    out.U16(style ? 0xFFF5 : 0x0001);
    out.U8(0x20); // general horizontal alignment, bottom vertical alignment, no wrap
    out.U8(0);    // no rotation
    out.U8(0);    // no indent, no shrink, reading order from the context
    out.U8(0);    // style XF: every attribute valid; cell XF: every attribute from the parent
    out.U32(0);   // no borders
    out.U32(0);   // no diagonal border, no fill pattern
    out.U16(0x20C0); // pattern colours: system foreground (64) and background (65)
    out.EndRecord();
}

// The workbook globals substream; returns where BoundSheet8's lbPlyPos waits for the
// sheet's position.
std::size_t WriteGlobals(TBiffBuilder& out, const TSharedStrings& strings, std::uint32_t references)
{
    WriteBof(out, GlobalsSubstream);

    // [MS-XLS] 2.4.52 CodePage: 1200, UTF-16 (strings say per string whether they are 8-bit).
    out.BeginRecord(CodePageRecord);
    out.U16(1200);
    out.EndRecord();

    // [MS-XLS] 2.4.345 Window1: the workbook window, scroll bars and sheet tabs shown, the
    // first sheet active and selected.
    out.BeginRecord(Window1Record);
    out.U16(0);
    out.U16(0);
    out.U16(0x4000);
    out.U16(0x2000);
    out.U16(0x0038);
    out.U16(0);
    out.U16(0);
    out.U16(1);
    out.U16(600);
    out.EndRecord();

    WriteFonts(out);
    for (int xf = 0; xf < StyleXfCount; ++xf)
        WriteXf(out, true);
    WriteXf(out, false);

    // [MS-XLS] 2.4.269 Style: style XF 0 is the built-in Normal style.
    out.BeginRecord(StyleRecord);
    out.U16(0x8000);
    out.U8(0);
    out.U8(0xFF);
    out.EndRecord();

    // [MS-XLS] 2.4.28 BoundSheet8: a visible worksheet; its position is known once the
    // globals are laid out.
    out.BeginRecord(BoundSheetRecord);
    const std::size_t sheetPosition = out.Size();
    out.U32(0);
    out.U8(0);
    out.U8(0);
    out.U8(static_cast<std::uint8_t>(SheetName.size()));
    out.U8(0);
    out.Ascii(SheetName);
    out.EndRecord();

    strings.Write(out, references);

    // [MS-XLS] 2.4.103 EOF
    out.EmptyRecord(EofRecord);
    return sheetPosition;
}

// The second half of the progress.
void WriteSheet(TBiffBuilder& out, const TCellStrings& cells, io::IProgress& progress)
{
    WriteBof(out, WorksheetSubstream);

    // [MS-XLS] 2.4.90 Dimensions: the rows and columns used, the last ones plus one. Some
    // readers drop cell A1 without it.
    const bool empty = cells.Indexes.empty();
    out.BeginRecord(DimensionsRecord);
    out.U32(0);
    out.U32(empty ? 0 : static_cast<std::uint32_t>(cells.Rows));
    out.U16(0);
    out.U16(empty ? 0 : static_cast<std::uint16_t>(cells.Columns));
    out.U16(0);
    out.EndRecord();

    // [MS-XLS] 2.4.149 LabelSst: every cell, an empty one pointing at the empty string, so
    // that readers see text in each.
    std::size_t cell = 0;
    const auto rows = static_cast<std::uint64_t>(cells.Rows);
    for (int row = 0; row < cells.Rows; ++row) {
        progress.AdvanceAtRow(static_cast<std::uint64_t>(row), 2 * rows, rows);
        for (int col = 0; col < cells.Columns; ++col) {
            out.BeginRecord(LabelSstRecord);
            out.U16(static_cast<std::uint16_t>(row));
            out.U16(static_cast<std::uint16_t>(col));
            out.U16(CellXf);
            out.U32(cells.Indexes[cell++]);
            out.EndRecord();
        }
    }

    // [MS-XLS] 2.4.346 Window2: grid lines, headers, zeros, automatic grid colour, outline
    // symbols; the sheet selected and shown; A1 at the top left; default zoom.
    out.BeginRecord(Window2Record);
    out.U16(0x06B6);
    out.U16(0);
    out.U16(0);
    out.U16(64);
    out.U16(0);
    out.U16(0);
    out.U16(0);
    out.U16(0);
    out.U16(0);
    out.EndRecord();

    out.EmptyRecord(EofRecord);
}

std::string WorkbookStream(const TSharedStrings& strings, const TCellStrings& cells, io::IProgress& progress)
{
    TBiffBuilder out;
    // A LabelSst record per cell, and roughly the strings in UTF-16.
    out.Reserve(14 * cells.Indexes.size() + 2 * strings.Count() * 16 + 4096);
    const std::size_t sheetPosition = WriteGlobals(out, strings, static_cast<std::uint32_t>(cells.Indexes.size()));
    out.PatchU32(sheetPosition, static_cast<std::uint32_t>(out.Size()));
    WriteSheet(out, cells, progress);
    return out.TakeBytes();
}

struct TGObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using TGObject = std::unique_ptr<T, TGObjectUnref>;

// The compound file ([MS-CFB]) that holds the workbook as its "Workbook" stream, made in
// memory by libgsf, handed to `write` as bytes.
template <typename Write>
void WithCompoundFile(std::string_view workbook, Write&& write)
{
    static std::once_flag initialized;
    std::call_once(initialized, gsf_init);
    const TGObject<GsfOutput> sink(gsf_output_memory_new());
    bool written = false;
    {
        const TGObject<GsfOutfile> outfile(gsf_outfile_msole_new(sink.get()));
        const TGObject<GsfOutput> stream(gsf_outfile_new_child(outfile.get(), "Workbook", FALSE));
        written = stream != nullptr
            && gsf_output_write(stream.get(), workbook.size(), reinterpret_cast<const guint8*>(workbook.data()))
            && gsf_output_close(stream.get());
        written = gsf_output_close(GSF_OUTPUT(outfile.get())) && written;
    }
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    if (!written || bytes == nullptr)
        throw io::EWriteError();
    const auto size = static_cast<std::size_t>(gsf_output_size(sink.get()));
    write(std::string_view(reinterpret_cast<const char*>(bytes), size));
}

} // namespace

void ExportXls(const grid::IReadOnlyTable& table, const std::string& fileName, io::IProgress& progress)
{
    std::string workbook;
    {
        TSharedStrings strings;
        const TCellStrings cells = CollectStrings(table, strings, progress);
        workbook = WorkbookStream(strings, cells, progress);
        progress.Advance(2 * static_cast<std::uint64_t>(cells.Rows), 2 * static_cast<std::uint64_t>(cells.Rows));
    }
    WithCompoundFile(workbook, [&](std::string_view bytes) {
        io::TReplacingFile file(fileName);
        file.Stream().WriteBuffer(bytes);
        file.Commit();
    });
}

} // namespace quillon::exports
