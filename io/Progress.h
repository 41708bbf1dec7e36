#pragma once

#include <cstdint>

namespace quillon::io {

// Where long work tells how far it has got: loading, saving, sorting, finding, exporting and
// printing a table. The work calls Advance at its buffer refills and row boundaries, never per
// byte; an Advance that learns the user cancelled throws ECancelled, and the work stops
// without having changed anything the user sees.
class IProgress {
public:
    // Loops over rows report every RowsPerReport-th row: a million rows make about a thousand
    // calls, and a row costs one counter test.
    static constexpr std::uint64_t RowsPerReport = 1024;

    virtual ~IProgress() = default;

    // `done` of `total` units (bytes or rows, as the work counts them). May throw ECancelled.
    virtual void Advance(std::uint64_t done, std::uint64_t total) = 0;

    // Advance at a row boundary, passed on for every RowsPerReport-th row only; `before` is
    // the work done ahead of the loop.
    void AdvanceAtRow(std::uint64_t row, std::uint64_t total, std::uint64_t before = 0)
    {
        if (row % RowsPerReport == 0)
            Advance(before + row, total);
    }
};

// A progress that nobody watches: the command line's and the benchmarks'.
[[nodiscard]] IProgress& NoProgress();

} // namespace quillon::io
