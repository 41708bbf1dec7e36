#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::grid {

// A text and how often it came.
struct TValueCount {
    std::string Value;
    std::uint64_t Count = 0;
    bool operator==(const TValueCount&) const = default;
};

// How often each text came, exactly while the different texts fit in `maxValues` entries and
// `maxBytes`; past that a Misra-Gries summary in the same room: when it is full, every count
// drops by the median count and the texts left at nothing go. A count is then at most
// Undercount() below the truth and never above it, and a text that came more often than
// that is still there. The texts lie one after another in one block and the table is open
// addressing: a column of a million different texts costs no million allocations.
class TValueCounts {
public:
    TValueCounts(std::size_t maxValues, std::size_t maxBytes);

    // `hash` is the text's TDistinctEstimate::Hash.
    void Add(std::string_view text, std::uint64_t hash);

    [[nodiscard]] bool Exact() const { return !m_pruned; }
    // Different texts seen: exact only while Exact().
    [[nodiscard]] std::size_t Distinct() const { return m_size; }
    [[nodiscard]] std::uint64_t Undercount() const { return m_undercount; }
    // The `count` most frequent texts, the most frequent first; texts that came equally
    // often in the byte order of their texts.
    [[nodiscard]] std::vector<TValueCount> Top(std::size_t count) const;

    // Room one entry takes besides its text's bytes, as the limit counts it: its slot, in a
    // table at most seven in ten full and at least a third full.
    static constexpr std::size_t EntryBytes = 48;

private:
    struct TSlot {
        std::uint64_t Hash = 0;
        std::uint64_t Count = 0; // 0: a free slot
        std::uint32_t Offset = 0;
        std::uint32_t Length = 0;
    };

    [[nodiscard]] std::string_view TextOf(const TSlot& slot) const { return {m_texts.data() + slot.Offset, slot.Length}; }
    // The slot that holds `text`, or the free one where it would go.
    [[nodiscard]] std::size_t Find(std::string_view text, std::uint64_t hash) const;
    void Put(std::string_view text, std::uint64_t hash, std::uint64_t count);
    // Makes the table `slots` slots (a power of two) with the entries kept, each `drop` less.
    void Rebuild(std::size_t slots, std::uint64_t drop);
    void Prune();

    std::size_t m_maxValues;
    std::size_t m_maxBytes;
    std::size_t m_size = 0;
    std::uint64_t m_undercount = 0;
    bool m_pruned = false;
    std::vector<TSlot> m_slots;
    std::string m_texts;
};

} // namespace quillon::grid
