/*
 * Counts texts in a hash table whose slots point into one shared block of text. Add raises the
 * count of a text already held; a new one goes in through Put, after Prune has made room if a
 * limit is reached. Growing and pruning both go through Rebuild, which writes slots and block
 * anew, so slot indexes and offsets do not outlive it.
 */
#include "grid/profile/ValueCounts.h"

#include <algorithm>
#include <limits>

namespace quillon::grid {

namespace {

// A power of two, and doubling keeps it one, as the mask in Find needs. 1024 slots hold 716
// entries; the 717th doubles them.
constexpr std::size_t FirstSlots = 1024;

// The block's offsets are 32 bits wide.
constexpr std::size_t MostTextBytes = std::numeric_limits<std::uint32_t>::max();

} // namespace

TValueCounts::TValueCounts(std::size_t maxValues, std::size_t maxBytes)
    : m_maxValues(std::max<std::size_t>(maxValues, 2)), m_maxBytes(std::min(maxBytes, MostTextBytes))
{
}

std::size_t TValueCounts::Find(std::string_view text, std::uint64_t hash) const
{
    // The table must have slots, and at least one free, or the probing for an absent text would
    // not end.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const TSlot& slot = m_slots[at];
        if (slot.Count == 0 || (slot.Hash == hash && TextOf(slot) == text))
            return at;
    }
}

void TValueCounts::Put(std::string_view text, std::uint64_t hash, std::uint64_t count)
{
    // At most seven in ten slots taken, so that a search ends soon.
    if ((m_size + 1) * 10 > m_slots.size() * 7)
        Rebuild(std::max(FirstSlots, m_slots.size() * 2), 0);
    // Looked up after any rebuild, since that moves the slots. The text must not be in the table
    // yet.
    TSlot& slot = m_slots[Find(text, hash)];
    slot = {hash, count, static_cast<std::uint32_t>(m_texts.size()), static_cast<std::uint32_t>(text.size())};
    m_texts.append(text);
    ++m_size;
}

void TValueCounts::Add(std::string_view text, std::uint64_t hash)
{
    // There are no slots before the first Put, and Find cannot run without them.
    if (!m_slots.empty()) {
        TSlot& slot = m_slots[Find(text, hash)];
        if (slot.Count != 0) {
            ++slot.Count;
            return;
        }
    }
    const auto fits = [&] {
        return m_size + 1 <= m_maxValues && m_texts.size() + text.size() + (m_size + 1) * EntryBytes <= m_maxBytes;
    };
    if (!fits()) {
        Prune();
        // A text alone larger than the room is counted only as what it takes from the others.
        if (!fits())
            return;
    }
    Put(text, hash, 1);
}

void TValueCounts::Rebuild(std::size_t slots, std::uint64_t drop)
{
    // After the swaps the members are the new, empty table and block, while the old ones live on
    // in locals: `text` stays valid as m_texts grows.
    std::vector<TSlot> old(slots);
    old.swap(m_slots);
    std::string texts;
    texts.swap(m_texts);
    m_size = 0;
    for (const TSlot& slot : old) {
        if (slot.Count <= drop)
            continue;
        const std::string_view text(texts.data() + slot.Offset, slot.Length);
        TSlot& placed = m_slots[Find(text, slot.Hash)];
        placed = {slot.Hash, slot.Count - drop, static_cast<std::uint32_t>(m_texts.size()), slot.Length};
        m_texts.append(text);
        ++m_size;
    }
}

void TValueCounts::Prune()
{
    // Set even for an empty table: a text too large by itself then goes uncounted, and the counts
    // are no longer exact.
    m_pruned = true;
    if (m_size == 0)
        return;
    std::vector<std::uint64_t> counts;
    counts.reserve(m_size);
    for (const TSlot& slot : m_slots)
        if (slot.Count != 0)
            counts.push_back(slot.Count);
    // For an even number of counts this is the upper median: of 1, 1, 3, 5 it is 3, so the 5 alone
    // stays, as 2, and the undercount rises by 3.
    const auto middle = counts.begin() + static_cast<std::ptrdiff_t>(counts.size() / 2);
    std::nth_element(counts.begin(), middle, counts.end());
    // At least 1, so that room is always made; the text about to come is one more dropped.
    const std::uint64_t drop = std::max<std::uint64_t>(*middle, 1);
    Rebuild(m_slots.size(), drop);
    m_undercount += drop;
}

std::vector<TValueCount> TValueCounts::Top(std::size_t count) const
{
    std::vector<const TSlot*> entries;
    entries.reserve(m_size);
    for (const TSlot& slot : m_slots)
        if (slot.Count != 0)
            entries.push_back(&slot);
    // The tie-break by text keeps the result independent of where the hashes put the slots.
    const auto before = [this](const TSlot* a, const TSlot* b) {
        return a->Count != b->Count ? a->Count > b->Count : TextOf(*a) < TextOf(*b);
    };
    const std::size_t kept = std::min(count, entries.size());
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end(), before);
    std::vector<TValueCount> top;
    top.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i)
        top.push_back({std::string(TextOf(*entries[i])), entries[i]->Count});
    return top;
}

} // namespace quillon::grid
