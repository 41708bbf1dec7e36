#include "grid/profile/ValueCounts.h"

#include <algorithm>

namespace quillon::grid {

TValueCounts::TValueCounts(std::size_t maxValues, std::size_t maxBytes)
    : m_maxValues(std::max<std::size_t>(maxValues, 2)), m_maxBytes(maxBytes)
{
}

void TValueCounts::Add(std::string_view text)
{
    if (const auto found = m_counts.find(text); found != m_counts.end()) {
        ++found->second;
        return;
    }
    if (m_counts.size() + 1 > m_maxValues || m_bytes + text.size() + EntryBytes > m_maxBytes) {
        Prune();
        // A text alone larger than the room is counted only as what it takes from the others.
        if (m_bytes + text.size() + EntryBytes > m_maxBytes) {
            m_pruned = true;
            return;
        }
    }
    m_counts.emplace(std::string(text), 1);
    m_bytes += text.size() + EntryBytes;
}

void TValueCounts::Prune()
{
    m_pruned = true;
    if (m_counts.empty())
        return;
    std::vector<std::uint64_t> counts;
    counts.reserve(m_counts.size());
    for (const auto& entry : m_counts)
        counts.push_back(entry.second);
    const auto middle = counts.begin() + static_cast<std::ptrdiff_t>(counts.size() / 2);
    std::nth_element(counts.begin(), middle, counts.end());
    // At least 1, so that room is always made; the text about to come is one more dropped.
    const std::uint64_t drop = std::max<std::uint64_t>(*middle, 1);
    for (auto entry = m_counts.begin(); entry != m_counts.end();) {
        if (entry->second <= drop) {
            m_bytes -= entry->first.size() + EntryBytes;
            entry = m_counts.erase(entry);
        } else {
            entry->second -= drop;
            ++entry;
        }
    }
    m_undercount += drop;
}

std::vector<TValueCount> TValueCounts::Top(std::size_t count) const
{
    std::vector<const std::pair<const std::string, std::uint64_t>*> entries;
    entries.reserve(m_counts.size());
    for (const auto& entry : m_counts)
        entries.push_back(&entry);
    const auto before = [](const auto* a, const auto* b) {
        return a->second != b->second ? a->second > b->second : a->first < b->first;
    };
    const std::size_t kept = std::min(count, entries.size());
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end(), before);
    std::vector<TValueCount> top;
    top.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        top.push_back({entries[i]->first, entries[i]->second});
    return top;
}

} // namespace quillon::grid
