// The Excel 97-2003 export of the 100 MB file of bench/data (10 columns), loaded once into
// the editor's table: its first 65,536 rows, as many as the format holds.
//
//   BM_ExportXls   ExportXls of those rows to a temporary file, written out and renamed
//
// file_MB is the file written; peak_MB the peak resident size (VmHWM) during the export,
// table included; peak_growth_MB how far the export raised it above the resident size
// before it, when the kernel lets the peak be reset (peak_reset = 1). MB are 10^6 bytes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "BigTable.h"
#include "export/XlsWriter.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

constexpr int ExportedRows = 65'536;

double Megabytes(double bytes)
{
    return bytes / 1e6;
}

// The first rows of a table, as the export reads them.
class TFirstRows : public grid::IReadOnlyTable {
public:
    TFirstRows(const grid::IReadOnlyTable& table, int rows)
        : m_table(table), m_rows(std::min(rows, table.RowCount())) {}

    [[nodiscard]] int ColCount() const override { return m_table.ColCount(); }
    [[nodiscard]] int RowCount() const override { return m_rows; }
    [[nodiscard]] int FixedRows() const override { return m_table.FixedRows(); }
    [[nodiscard]] std::string_view Cells(int col, int row) const override { return m_table.Cells(col, row); }

private:
    const grid::IReadOnlyTable& m_table;
    int m_rows;
};

void BM_ExportXls(benchmark::State& state)
{
    const grid::TGridTable* table = BigTable(state);
    if (table == nullptr)
        return;
    const TFirstRows rows(*table, ExportedRows);
    const std::string target = std::filesystem::path(TempFile("export")).replace_extension(".xls").string();
    double peak = 0;
    double growth = 0;
    bool peakReset = true;
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseFreeMemory();
        peakReset = ResetPeakRss() && peakReset;
        const auto before = static_cast<double>(ProcStatusBytes("VmRSS"));
        state.ResumeTiming();
        exports::ExportXls(rows, target);
        state.PauseTiming();
        const auto high = static_cast<double>(ProcStatusBytes("VmHWM"));
        peak = std::max(peak, high);
        growth = std::max(growth, high - before);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows.RowCount();
    state.counters["cells"] = static_cast<double>(rows.RowCount()) * rows.ColCount();
    state.counters["file_MB"] = Megabytes(static_cast<double>(FileSize(target)));
    state.counters["peak_MB"] = Megabytes(peak);
    state.counters["peak_growth_MB"] = Megabytes(growth);
    state.counters["peak_reset"] = peakReset ? 1 : 0;
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
}

} // namespace

BENCHMARK(BM_ExportXls)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
