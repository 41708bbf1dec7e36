#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "csv/CSVRow.h"

namespace quillon::csv {

// Gathers the rows of a load in segments of fixed size and hands them over in one list of
// exactly their number. A list grown by doubling would hold up to twice the room it needs,
// and need three times it while it moves: for ten million rows, hundreds of megabytes.
class TRowCollector {
public:
    [[nodiscard]] std::size_t Count() const { return m_count; }

    // A copy of `row` at its exact size.
    void Append(const TCSVRow& row) { Room().push_back(row); ++m_count; }
    // `row` itself, already at its exact size.
    void Append(TCSVRow&& row) { Room().push_back(std::move(row)); ++m_count; }
    // Empty rows until there are `count`.
    void GrowTo(std::size_t count)
    {
        while (m_count < count) {
            Room().emplace_back();
            ++m_count;
        }
    }

    // Appends the rows to `rows`, giving each segment back as soon as it is moved.
    void MoveInto(std::vector<TCSVRow>& rows)
    {
        rows.reserve(rows.size() + m_count);
        for (std::vector<TCSVRow>& segment : m_segments) {
            for (TCSVRow& row : segment)
                rows.push_back(std::move(row));
            std::vector<TCSVRow>().swap(segment);
        }
        m_segments.clear();
        m_count = 0;
    }

private:
    static constexpr std::size_t SegmentRows = 64 * 1024;

    std::vector<TCSVRow>& Room()
    {
        if (m_segments.empty() || m_segments.back().size() == SegmentRows) {
            m_segments.emplace_back();
            m_segments.back().reserve(SegmentRows);
        }
        return m_segments.back();
    }

    std::vector<std::vector<TCSVRow>> m_segments;
    std::size_t m_count = 0;
};

} // namespace quillon::csv
