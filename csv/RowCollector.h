#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "csv/CSVRow.h"
#include "csv/TableLimits.h"

namespace quillon::csv {

// Gathers the rows of a load in segments (growing up to a fixed size) and hands them over in
// one list of exactly their number. A list grown by doubling would hold up to twice the room
// it needs, and need three times it while it moves: for ten million rows, hundreds of
// megabytes.
// Told how many rows to expect, it fills one list of that room first, which it hands over
// as it is when the rows fit: no copy, and room never used costs no page.
// A row past the limits, or a row of more cells than they allow, is refused with
// ETableLimitPassed.
class TRowCollector {
public:
    explicit TRowCollector(const TTableLimits::TLimits& limits) : m_limits(limits) {}

    // Room for `rows` rows in one list (no more than the limit); only before that many are
    // gathered, and once.
    void Expect(std::size_t rows)
    {
        rows = static_cast<std::size_t>(std::min<std::uint64_t>(rows, m_limits.Rows));
        if (rows <= m_count || m_list.capacity() != 0)
            return;
        TRowList list;
        list.reserve(rows);
        for (TRowList& segment : m_segments) {
            for (TCSVRow& row : segment)
                list.push_back(std::move(row));
        }
        m_segments.clear();
        m_list = std::move(list);
    }

    [[nodiscard]] std::size_t Count() const { return m_count; }
    // The most cells a row gathered has: no pass over the rows is needed for it afterwards.
    [[nodiscard]] int WidestRow() const { return m_widest; }

    // Refuses a row of `width` cells when the limits allow fewer.
    void CheckWidth(std::uint64_t width) const
    {
        if (width > m_limits.Columns)
            throw ETableLimitPassed(ETableLimitPassed::TWhat::Columns, m_limits.Columns);
    }

    // A copy of `row` at its exact size.
    void Append(const TCSVRow& row)
    {
        CheckWidth(static_cast<std::uint64_t>(row.Width()));
        m_widest = std::max(m_widest, row.Width());
        Room().push_back(row);
        ++m_count;
    }
    // `row` itself, already at its exact size.
    void Append(TCSVRow&& row)
    {
        CheckWidth(static_cast<std::uint64_t>(row.Width()));
        m_widest = std::max(m_widest, row.Width());
        Room().push_back(std::move(row));
        ++m_count;
    }
    // Empty rows until there are `count`.
    void GrowTo(std::size_t count)
    {
        while (m_count < count) {
            Room().emplace_back();
            ++m_count;
        }
    }

    // Appends the rows to `rows`, giving each segment back as soon as it is moved.
    void MoveInto(TRowList& rows)
    {
        if (rows.empty() && m_segments.empty()) {
            rows.swap(m_list);
            TRowList().swap(m_list);
            m_count = 0;
            m_widest = 0;
            return;
        }
        rows.reserve(rows.size() + m_count);
        for (TCSVRow& row : m_list)
            rows.push_back(std::move(row));
        TRowList().swap(m_list);
        for (TRowList& segment : m_segments) {
            for (TCSVRow& row : segment)
                rows.push_back(std::move(row));
            TRowList().swap(segment);
        }
        m_segments.clear();
        m_count = 0;
        m_widest = 0;
    }

private:
    // The first segments are small, so that a table of a few rows takes little room; each
    // is twice the one before, up to SegmentRows.
    static constexpr std::size_t FirstSegmentRows = 256;
    static constexpr std::size_t SegmentRows = 64 * 1024;

    TRowList& Room()
    {
        if (m_count >= m_limits.Rows)
            throw ETableLimitPassed(ETableLimitPassed::TWhat::Rows, m_limits.Rows);
        if (m_segments.empty() && m_list.size() < m_list.capacity())
            return m_list;
        if (m_segments.empty() || m_segments.back().size() == m_segments.back().capacity()) {
            const std::size_t rows =
                m_segments.empty() ? FirstSegmentRows : std::min(2 * m_segments.back().capacity(), SegmentRows);
            m_segments.emplace_back();
            m_segments.back().reserve(rows);
        }
        return m_segments.back();
    }

    TTableLimits::TLimits m_limits;
    TRowList m_list; // the expected rows, before any segment
    std::vector<TRowList> m_segments;
    std::size_t m_count = 0;
    int m_widest = 0;
};

} // namespace quillon::csv
