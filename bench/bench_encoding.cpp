// What reading a file in its encoding costs, on the 100 MB file of bench/data in UTF-8 and
// made from it (by the system's iconv, once) in Windows-1252 (the letters it lacks dropped)
// and in UTF-16 LE:
//
//   BM_Recognise/<file>    ReadFileIntro: reading the first MiB, recognising the encoding,
//                          the first line and the line ending. Open and --convert do this once;
//                          the load goes on from the MiB read.
//   BM_Load/<file>         LoadGridFromFile, the encoding recognised: for the other two,
//                          decoding with iconv and checking that each block encodes back.
//   BM_Save/<file>         SaveGridToFile of that table in its encoding.
//
//   build/bench_encoding --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "text/FileIntro.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

struct TEncodedFile {
    const char* Name;
    const char* IconvTo; // made from rows-1m.csv with iconv -c -t this; nothing: it is that file
};
const TEncodedFile Files[] = {{"rows-1m.csv", nullptr},
                              {"rows-1m-cp1252.csv", "CP1252"},
                              {"rows-1m-utf16le.csv", "UTF-16LE"}};

// The file's path, made first if it is missing; false (the benchmark skipped) when it cannot be.
bool PrepareFile(benchmark::State& state, std::string& path, std::int64_t& size)
{
    const TEncodedFile& file = Files[state.range(0)];
    path = DataFile(file.Name);
    if (file.IconvTo != nullptr && FileSize(path) <= 0) {
        const std::string command = std::string("iconv -c -f UTF-8 -t ") + file.IconvTo + " " + DataFile(Files[0].Name)
            + " > " + path;
        if (std::system(command.c_str()) != 0)
            std::remove(path.c_str());
    }
    return RequireDataFile(state, path, size);
}

void BM_Recognise(benchmark::State& state)
{
    std::string path;
    std::int64_t size = 0;
    if (!PrepareFile(state, path, size))
        return;
    for (auto _ : state) {
        const text::TFileIntro intro = text::ReadFileIntro(path);
        benchmark::DoNotOptimize(intro.FirstLine.data());
        state.SetLabel(intro.Encoding.Label());
    }
}

void BM_Load(benchmark::State& state)
{
    std::string path;
    std::int64_t size = 0;
    if (!PrepareFile(state, path, size))
        return;
    for (auto _ : state) {
        grid::TGridTable table;
        grid::LoadGridFromFile(table, path, ',');
        state.PauseTiming();
        state.counters["rows"] = table.RowCount();
        state.SetLabel(table.Format().Encoding.Label());
        ReleaseFreeMemory();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
}

void BM_Save(benchmark::State& state)
{
    std::string path;
    std::int64_t size = 0;
    if (!PrepareFile(state, path, size))
        return;
    grid::TGridTable table;
    grid::LoadGridFromFile(table, path, ',');
    state.SetLabel(table.Format().Encoding.Label());
    const std::string out = TempFile("encoding-save");
    for (auto _ : state)
        grid::SaveGridToFile(table, ',', out);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FileSize(out));
    std::remove(out.c_str());
}

} // namespace

BENCHMARK(BM_Recognise)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
