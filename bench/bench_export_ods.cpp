// The OpenDocument spreadsheet export of the 100 MB file of bench/data (1,000,001 rows: the
// header line and 1,000,000 records, 10 columns), loaded once into the editor's table.
//
//   BM_ExportOds              ExportOds of the whole table to a temporary file. Besides the
//                             time: file_MB, the file's size; peak_growth_MB, how far the
//                             peak resident size (VmHWM) rose above the resident size before
//                             the export; peak_growth_ratio, that growth over the CSV file's
//                             size; peak_MB, the process's peak with the table loaded.
//   BM_ContentXml             the content.xml alone, made and thrown away: the cost of
//                             writing the XML without compressing it; xml_MB is its size.
//   BM_ContentXmlDeflate/L    the content.xml alone deflated at level L into a zip, the
//                             trade of time for size behind the export's level; zip_MB is
//                             the archive's size.
//
// MB are 10^6 bytes. Each benchmark runs once an iteration; repeat for medians:
//   build/bench_export_ods --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <zip.h>

#include "BigTable.h"
#include "export/OdsContent.h"
#include "export/OdsWriter.h"
#include "export/ZipArchiveWriter.h"
#include "export/ZipStreamSource.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

double Megabytes(double bytes)
{
    return bytes / 1e6;
}

std::string OutputFile(const std::string& stem)
{
    return std::filesystem::path(TempFile(stem)).replace_extension(".ods").string();
}

void BM_ExportOds(benchmark::State& state)
{
    std::int64_t size = 0;
    const grid::TGridTable* table = BigTable(state, size);
    if (table == nullptr)
        return;
    const std::string out = OutputFile("export-ods");
    for (auto _ : state) {
        state.PauseTiming();
        ReleaseFreeMemory();
        const bool peakReset = ResetPeakRss();
        const auto before = static_cast<double>(ProcStatusBytes("VmRSS"));
        state.ResumeTiming();
        exports::ExportOds(*table, out);
        state.PauseTiming();
        const auto peak = static_cast<double>(ProcStatusBytes("VmHWM"));
        state.counters["peak_reset"] = peakReset ? 1 : 0;
        state.counters["peak_MB"] = Megabytes(peak);
        state.counters["peak_growth_MB"] = Megabytes(peak - before);
        state.counters["peak_growth_ratio"] = (peak - before) / static_cast<double>(size);
        state.counters["file_MB"] = Megabytes(static_cast<double>(FileSize(out)));
        state.counters["rows"] = table->RowCount();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
    std::remove(out.c_str());
}

void BM_ContentXml(benchmark::State& state)
{
    std::int64_t size = 0;
    const grid::TGridTable* table = BigTable(state, size);
    if (table == nullptr)
        return;
    std::vector<char> buffer(64 * 1024);
    std::int64_t xmlBytes = 0;
    for (auto _ : state) {
        exports::TOdsContent content(*table);
        xmlBytes = 0;
        while (const std::size_t count = content.Read(buffer.data(), buffer.size()))
            xmlBytes += static_cast<std::int64_t>(count);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["xml_MB"] = Megabytes(static_cast<double>(xmlBytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * xmlBytes);
}

void BM_ContentXmlDeflate(benchmark::State& state)
{
    std::int64_t size = 0;
    const grid::TGridTable* table = BigTable(state, size);
    if (table == nullptr)
        return;
    const auto level = static_cast<zip_uint32_t>(state.range(0));
    const std::string out = OutputFile("content-xml");
    for (auto _ : state) {
        exports::TOdsContent content(*table);
        exports::TZipStreamSource source([&content](char* data, std::size_t length) { return content.Read(data, length); });
        try {
            exports::TZipArchiveWriter archive(out);
            archive.AddStream("content.xml", source, level);
            archive.Close();
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    state.counters["zip_MB"] = Megabytes(static_cast<double>(FileSize(out)));
    std::remove(out.c_str());
}

void Once(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

} // namespace

BENCHMARK(BM_ExportOds)->Apply(Once);
BENCHMARK(BM_ContentXml)->Apply(Once);
BENCHMARK(BM_ContentXmlDeflate)->Arg(1)->Arg(2)->Arg(3)->Arg(6)->Apply(Once);

BENCHMARK_MAIN();
