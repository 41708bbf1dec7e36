#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "csv/CSVRow.h"

namespace quillon::grid {

// The texts one column of a table left in its file shows instead of the file's, by file row:
// sorted runs of file rows that each show one text, so that a column cleared or filled down
// a hundred million rows is one run. A file row no run covers shows the file's cell. Keyed by
// file row, the texts stay with their rows through every move and sort of the table.
class TColumnOverlay {
public:
    // A run's text: an index into the texts, or FileText: the file's own cell.
    static constexpr std::uint32_t FileText = ~std::uint32_t(0);
    struct TRun {
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
        std::uint32_t Text = FileText;
    };
    // Texts for some file rows: what an exchange writes, and what it gives back. Runs sorted,
    // apart from each other.
    struct TPatch {
        std::vector<TRun> Runs;
        csv::TCSVRow Texts;

        [[nodiscard]] std::size_t HeapBytes() const { return Runs.capacity() * sizeof(TRun) + Texts.HeapBytes(); }
        [[nodiscard]] bool Covers(std::uint32_t fileRow) const;
    };

    [[nodiscard]] bool empty() const { return m_runs.empty(); }
    // The text file row `fileRow` shows in this column, when a run covers it.
    [[nodiscard]] bool Find(std::uint32_t fileRow, std::string_view& text) const;
    // Writes `patch` over the file rows it covers; `patch` then holds what they showed before
    // (FileText where no run covered them), so that the same call takes it back.
    void Exchange(TPatch& patch);
    [[nodiscard]] std::size_t HeapBytes() const { return m_runs.capacity() * sizeof(TRun) + m_texts.HeapBytes(); }
    [[nodiscard]] std::size_t RunCount() const { return m_runs.size(); }

private:
    std::vector<TRun> m_runs;
    csv::TCSVRow m_texts;
};

// A patch for one column of the table.
struct TColumnPatch {
    int Col = 0;
    TColumnOverlay::TPatch Patch;
};

// Builds a patch from file rows given one at a time, each with its text: rows that follow each
// other with the same text become one run. Rows may come in any order (a sorted table's).
class TOverlayPatchBuilder {
public:
    void Add(std::uint32_t fileRow, std::string_view text);
    [[nodiscard]] TColumnOverlay::TPatch Finish();

private:
    TColumnOverlay::TPatch m_patch;
    bool m_inOrder = true;
};

} // namespace quillon::grid
