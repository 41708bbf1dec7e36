// Saving a TCSVDocument: the 10 MB and the 100 MB files of bench/data are loaded once, then
// written again and again with WriteToFile into a temporary file (a new file each time, as
// a save does). The bytes processed are the bytes written. Times are CPU times, user and
// system (write() included), so that other programs on the machine do not count.
//
// The generator quotes only where it must and ends every line with CR LF, which is what the
// document writes too, so the file written is the file read: the "identical" counter checks
// that after the run (1 when the bytes match).
//
// The memory-stream benchmarks write the same rows into a TMemoryStream, which leaves the
// file system out and shows what the writing alone costs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "csv/CSVDocument.h"
#include "io/MemoryStream.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The document of the data file, loaded once per process and file.
csv::TCSVDocument* LoadedDocument(benchmark::State& state, const std::string& path, std::int64_t& fileSize)
{
    if (!RequireDataFile(state, path, fileSize))
        return nullptr;
    static std::string loadedPath;
    static std::unique_ptr<csv::TCSVDocument> doc;
    if (loadedPath != path) {
        doc.reset();
        ReleaseFreeMemory();
        doc = std::make_unique<csv::TCSVDocument>();
        doc->ReadFromFile(path);
        loadedPath = path;
    }
    return doc.get();
}

void ReportSizes(benchmark::State& state, std::int64_t outputSize, std::int64_t rows)
{
    const auto iterations = static_cast<std::int64_t>(state.iterations());
    state.SetBytesProcessed(iterations * outputSize);
    state.SetItemsProcessed(iterations * rows);
    state.counters["MB/s"] = DecimalMegabytesRate(static_cast<double>(iterations * outputSize));
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_WriteToFile(benchmark::State& state, const char* fileName)
{
    const std::string path = DataFile(fileName);
    std::int64_t fileSize = 0;
    csv::TCSVDocument* loaded = LoadedDocument(state, path, fileSize);
    if (loaded == nullptr)
        return;
    csv::TCSVDocument& doc = *loaded;
    const std::string target = TempFile("save");

    std::int64_t outputSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(target.c_str());
        state.ResumeTiming();

        doc.WriteToFile(target);

        state.PauseTiming();
        outputSize = FileSize(target);
        state.ResumeTiming();
    }

    ReportSizes(state, outputSize, doc.RowTotal());
    state.counters["identical"] = outputSize == fileSize && ReadAll(target) == ReadAll(path) ? 1 : 0;
    std::remove(target.c_str());
}

void BM_WriteToMemoryStream(benchmark::State& state, const char* fileName)
{
    const std::string path = DataFile(fileName);
    std::int64_t fileSize = 0;
    csv::TCSVDocument* loaded = LoadedDocument(state, path, fileSize);
    if (loaded == nullptr)
        return;
    csv::TCSVDocument& doc = *loaded;

    std::int64_t outputSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto stream = std::make_unique<io::TMemoryStream>();
        state.ResumeTiming();

        doc.WriteToStream(*stream);

        state.PauseTiming();
        outputSize = static_cast<std::int64_t>(stream->Bytes().size());
        stream.reset();
        state.ResumeTiming();
    }
    ReportSizes(state, outputSize, doc.RowTotal());
}

} // namespace

BENCHMARK_CAPTURE(BM_WriteToFile, rows_100k, "rows-100k.csv")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_WriteToMemoryStream, rows_100k, "rows-100k.csv")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_WriteToFile, rows_1m, "rows-1m.csv")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK_CAPTURE(BM_WriteToMemoryStream, rows_1m, "rows-1m.csv")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
