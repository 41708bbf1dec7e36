/*
 * Looks up and replaces the texts of one column, kept as sorted runs of file rows that do not
 * overlap. A builder gathers rows into a patch and puts its runs in order when finished, which has
 * to happen before the patch is exchanged. The exchange walks overlay and patch side by side and
 * fills two results, the new overlay and the reverse patch, through one appender that counts on
 * getting runs in ascending order.
 */
#include "grid/ondisk/ColumnOverlay.h"

#include <algorithm>

namespace quillon::grid {

namespace {

using TRun = TColumnOverlay::TRun;

[[nodiscard]] std::uint64_t EndOf(const TRun& run)
{
    // Widened before adding: a run of one row at 4294967295 ends at 4294967296, which 32 bits
    // would wrap to 0.
    return std::uint64_t(run.First) + run.Count;
}

// Runs and texts being built: a run that follows the last with the same text lengthens it;
// each source text is copied once.
class TRunsOut {
public:
    TRunsOut(std::vector<TRun>& runs, csv::TCSVRow& texts, bool keepsFileText)
        : m_runs(runs), m_texts(texts), m_keepsFileText(keepsFileText)
    {
    }

    void Add(std::uint32_t first, std::uint32_t count, const csv::TCSVRow& from, std::uint32_t text,
             std::vector<std::uint32_t>& copied)
    {
        // An overlay stores no FileText runs: leaving the rows uncovered already shows the file's
        // cell. A reverse patch keeps them, or those rows would not be restored.
        if (count == 0 || (text == TColumnOverlay::FileText && !m_keepsFileText))
            return;
        std::uint32_t index = TColumnOverlay::FileText;
        if (text != TColumnOverlay::FileText) {
            // `copied` maps a text's index in `from` to its index in m_texts, with FileText
            // standing for not copied yet.
            if (copied[text] == TColumnOverlay::FileText) {
                copied[text] = static_cast<std::uint32_t>(m_texts.Width());
                m_texts.AppendNewCell(from.TextView(static_cast<int>(text)));
            }
            index = copied[text];
        }
        if (!m_runs.empty() && EndOf(m_runs.back()) == first && SameText(m_runs.back().Text, index)) {
            m_runs.back().Count += count;
            return;
        }
        m_runs.push_back({first, count, index});
    }

private:
    [[nodiscard]] bool SameText(std::uint32_t a, std::uint32_t b) const
    {
        // FileText is a marker and not an index, so it must not reach TextView.
        if (a == TColumnOverlay::FileText || b == TColumnOverlay::FileText)
            return a == b;
        return a == b || m_texts.TextView(static_cast<int>(a)) == m_texts.TextView(static_cast<int>(b));
    }

    std::vector<TRun>& m_runs;
    csv::TCSVRow& m_texts;
    bool m_keepsFileText;
};

// The run of `runs` that covers `fileRow`, or end.
std::vector<TRun>::const_iterator RunAt(const std::vector<TRun>& runs, std::uint32_t fileRow)
{
    // Finds the first run starting after the row, so the one before it is the sole candidate. With
    // runs 10..14 and 20..24, row 17 steps back to the first run and fails, as 17 is not below its
    // end, 15.
    auto after = std::upper_bound(runs.begin(), runs.end(), fileRow,
                                  [](std::uint32_t row, const TRun& run) { return row < run.First; });
    if (after == runs.begin())
        return runs.end();
    const auto run = std::prev(after);
    return fileRow < EndOf(*run) ? run : runs.end();
}

} // namespace

bool TColumnOverlay::TPatch::Covers(std::uint32_t fileRow) const
{
    return RunAt(Runs, fileRow) != Runs.end();
}

bool TColumnOverlay::Find(std::uint32_t fileRow, std::string_view& text) const
{
    const auto run = RunAt(m_runs, fileRow);
    if (run == m_runs.end())
        return false;
    // The index is a real one, since Exchange keeps FileText runs out of m_runs. Use the text
    // before the next Exchange, which replaces m_texts.
    text = m_texts.TextView(static_cast<int>(run->Text));
    return true;
}

void TColumnOverlay::Exchange(TPatch& patch)
{
    std::vector<TRun> runs;
    csv::TCSVRow texts;
    TPatch old;
    // A patch run adds at most two runs: itself, and the second half of a run it splits.
    runs.reserve(m_runs.size() + 2 * patch.Runs.size() + 1);
    old.Runs.reserve(patch.Runs.size());
    TRunsOut toNew(runs, texts, false);
    TRunsOut toOld(old.Runs, old.Texts, true);
    // One map for each pair of source and target: m_texts is copied into both results, where the
    // same text may get different indexes.
    std::vector<std::uint32_t> keptTexts(static_cast<std::size_t>(m_texts.Width()), FileText);
    std::vector<std::uint32_t> oldTexts(keptTexts.size(), FileText);
    std::vector<std::uint32_t> patchTexts(static_cast<std::size_t>(patch.Texts.Width()), FileText);

    std::size_t a = 0;
    std::uint64_t aFrom = m_runs.empty() ? 0 : m_runs.front().First; // where what is left of run a starts
    const auto nextRun = [&] {
        ++a;
        if (a < m_runs.size())
            aFrom = m_runs[a].First;
    };
    for (const TRun& p : patch.Runs) {
        const std::uint64_t pEnd = EndOf(p);
        // The overlay's runs before the patch's run stay.
        while (a < m_runs.size() && aFrom < p.First) {
            // Cuts a run that reaches into the patch's. For an overlay run 0..9 and a patch run
            // 3..4, rows 0..2 are kept here, 3..4 go to the old patch, and aFrom is left at 5 for
            // the rest.
            const std::uint64_t end = std::min<std::uint64_t>(EndOf(m_runs[a]), p.First);
            toNew.Add(static_cast<std::uint32_t>(aFrom), static_cast<std::uint32_t>(end - aFrom), m_texts, m_runs[a].Text,
                      keptTexts);
            if (end == EndOf(m_runs[a]))
                nextRun();
            else
                aFrom = end;
        }
        // Under the patch's run: what was there goes to the old patch.
        std::uint64_t at = p.First;
        while (at < pEnd) {
            if (a < m_runs.size() && aFrom <= at) {
                const std::uint64_t end = std::min(EndOf(m_runs[a]), pEnd);
                toOld.Add(static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end - at), m_texts, m_runs[a].Text,
                          oldTexts);
                if (end == EndOf(m_runs[a]))
                    nextRun();
                else
                    aFrom = end;
                at = end;
            } else {
                // No run covers `at`: the gap lasts until the next overlay run or the patch run's
                // end, and is recorded as FileText.
                const std::uint64_t end = a < m_runs.size() ? std::min<std::uint64_t>(aFrom, pEnd) : pEnd;
                toOld.Add(static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end - at), m_texts, FileText, oldTexts);
                at = end;
            }
        }
        // Added after the kept rows before it and ahead of those behind it, so that the new runs
        // stay sorted.
        toNew.Add(p.First, p.Count, patch.Texts, p.Text, patchTexts);
    }
    for (; a < m_runs.size(); nextRun())
        toNew.Add(static_cast<std::uint32_t>(aFrom), static_cast<std::uint32_t>(EndOf(m_runs[a]) - aFrom), m_texts,
                  m_runs[a].Text, keptTexts);
    runs.shrink_to_fit();
    old.Runs.shrink_to_fit();
    // Until here overlay and patch are only read, so an allocation that fails above leaves both as
    // they were.
    m_runs = std::move(runs);
    m_texts = std::move(texts);
    patch = std::move(old);
}

void TOverlayPatchBuilder::Add(std::uint32_t fileRow, std::string_view text)
{
    std::vector<TRun>& runs = m_patch.Runs;
    csv::TCSVRow& texts = m_patch.Texts;
    // The last text stored is also the last run's, so one comparison serves both to lengthen that
    // run and to share its text with a new one.
    const bool sameText = texts.Width() > 0 && texts.TextView(texts.Width() - 1) == text;
    if (!runs.empty()) {
        if (EndOf(runs.back()) == fileRow && sameText) {
            ++runs.back().Count;
            return;
        }
        // Stays false once a row has come before the last run's end. Each row is to be given once,
        // as runs of a patch must not overlap.
        m_inOrder = m_inOrder && fileRow >= EndOf(runs.back());
    }
    if (!sameText)
        texts.AppendNewCell(text);
    runs.push_back({fileRow, 1, static_cast<std::uint32_t>(texts.Width() - 1)});
}

TColumnOverlay::TPatch TOverlayPatchBuilder::Finish()
{
    std::vector<TRun>& runs = m_patch.Runs;
    if (!m_inOrder) {
        std::sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) { return a.First < b.First; });
        // Rows of a sorted table come apart: those that meet again with one text join.
        std::size_t kept = 0;
        // Compacts in place: rows 5 and then 4, both "a", make two runs that sort to 4, 5 and join
        // as one run of two rows.
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (kept > 0 && EndOf(runs[kept - 1]) == runs[i].First
                && m_patch.Texts.TextView(static_cast<int>(runs[kept - 1].Text))
                       == m_patch.Texts.TextView(static_cast<int>(runs[i].Text)))
                runs[kept - 1].Count += runs[i].Count;
            else
                runs[kept++] = runs[i];
        }
        runs.resize(kept);
    }
    runs.shrink_to_fit();
    m_inOrder = true;
    return std::move(m_patch);
}

} // namespace quillon::grid
