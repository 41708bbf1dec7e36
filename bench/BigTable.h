#pragma once

// The big benchmark file loaded once into a grid table, shared by the benchmarks of one
// program that read it (sorting, finding, exporting).

#include <cstdint>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "grid/files/GridFile.h"
#include "grid/model/GridTable.h"

namespace quillon::bench {

inline constexpr const char* BigFile = "rows-1m.csv";

// The table, loaded on first use; null, and the benchmark skipped, when the file is missing.
// `size` is the file's size.
inline grid::TGridTable* BigTable(benchmark::State& state, std::int64_t& size)
{
    const std::string path = DataFile(BigFile);
    if (!RequireDataFile(state, path, size))
        return nullptr;
    static std::unique_ptr<grid::TGridTable> table;
    if (!table) {
        table = std::make_unique<grid::TGridTable>();
        grid::LoadGridFromFile(*table, path, ',');
    }
    return table.get();
}

inline grid::TGridTable* BigTable(benchmark::State& state)
{
    std::int64_t size = 0;
    return BigTable(state, size);
}

} // namespace quillon::bench
