// ConvertLineBreaks over realistic cell texts (names, cities, comments, states), made by the
// same code as the data files:
//   plain      no line break at all (what nearly every cell is);
//   crlf       every text holds CR LF breaks, converted to CR LF (same length);
//   lf         every text holds LF breaks, converted to CR LF (the text grows);
//   mixed_eol  every text holds CR LF, lone LF and lone CR breaks;
// and, for comparison, what the writer pays per cell: HasLineBreak on every cell, and the
// conversion only for the cells that have a break, at the share of the data files (0.2 %).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SampleData.h"
#include "csv/CSVHandler.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

constexpr int CellCount = 100000;
constexpr std::string_view Terminator = "\r\n";

enum class TBreaks { None, CrLf, Lf, Mixed, FileShare };

// The text columns of the data files, in turn.
constexpr int TextColumns[] = {1, 2, 3, 8, 9};

std::string Replace(std::string text, std::string_view from, std::string_view to)
{
    std::string result;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start);
        result += to;
        start = at + from.size();
    }
    result.append(text, start);
    return result;
}

std::vector<std::string> MakeCells(TBreaks breaks)
{
    TRandom random(7);
    std::vector<std::string> cells;
    cells.reserve(CellCount);
    for (int i = 0; i < CellCount; ++i) {
        const int col = TextColumns[i % 5];
        TCellKind kind = TCellKind::Plain;
        if (breaks == TBreaks::FileShare)
            kind = random.PerMillion() < 2000 ? TCellKind::LineBreak : TCellKind::Plain;
        else if (breaks != TBreaks::None)
            kind = TCellKind::LineBreak;
        std::string text = CellText(random, col, static_cast<std::uint64_t>(i) + 1, kind);
        if (breaks == TBreaks::Lf) {
            text = Replace(std::move(text), "\r\n", "\n");
        } else if (breaks == TBreaks::Mixed) {
            // One more break, and each cell's breaks of one of the three kinds in turn.
            text += "\r\n" + Sentence(random, 1, 3);
            if (i % 3 == 1)
                text = Replace(std::move(text), "\r\n", "\n");
            else if (i % 3 == 2)
                text = Replace(std::move(text), "\r\n", "\r");
        }
        cells.push_back(std::move(text));
    }
    return cells;
}

std::int64_t TotalBytes(const std::vector<std::string>& cells)
{
    std::int64_t bytes = 0;
    for (const std::string& cell : cells)
        bytes += static_cast<std::int64_t>(cell.size());
    return bytes;
}

void Report(benchmark::State& state, const std::vector<std::string>& cells)
{
    const auto iterations = static_cast<std::int64_t>(state.iterations());
    state.SetBytesProcessed(iterations * TotalBytes(cells));
    state.SetItemsProcessed(iterations * static_cast<std::int64_t>(cells.size()));
    state.counters["avg_cell_bytes"] = static_cast<double>(TotalBytes(cells)) / static_cast<double>(cells.size());
}

void BM_ConvertLineBreaks(benchmark::State& state, TBreaks breaks)
{
    const std::vector<std::string> cells = MakeCells(breaks);
    for (auto _ : state) {
        for (const std::string& cell : cells) {
            std::string converted = csv::ConvertLineBreaks(cell, Terminator);
            benchmark::DoNotOptimize(converted.data());
        }
    }
    Report(state, cells);
}

// What TCSVBuilder::WriteCell does before quoting: convert only when there is a break.
void BM_WriterLineBreakCheck(benchmark::State& state, TBreaks breaks)
{
    const std::vector<std::string> cells = MakeCells(breaks);
    for (auto _ : state) {
        for (const std::string& cell : cells) {
            std::string_view text = cell;
            std::string converted;
            if (csv::HasLineBreak(text)) {
                converted = csv::ConvertLineBreaks(text, Terminator);
                text = converted;
            }
            benchmark::DoNotOptimize(text.data());
        }
    }
    Report(state, cells);
}

} // namespace

BENCHMARK_CAPTURE(BM_ConvertLineBreaks, plain, TBreaks::None)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_ConvertLineBreaks, crlf, TBreaks::CrLf)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_ConvertLineBreaks, lf, TBreaks::Lf)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_ConvertLineBreaks, mixed_eol, TBreaks::Mixed)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK_CAPTURE(BM_WriterLineBreakCheck, file_share, TBreaks::FileShare)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

BENCHMARK_MAIN();
