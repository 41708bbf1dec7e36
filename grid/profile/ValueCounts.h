#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
// that is still there.
class TValueCounts {
public:
    TValueCounts(std::size_t maxValues, std::size_t maxBytes);

    void Add(std::string_view text);

    [[nodiscard]] bool Exact() const { return m_undercount == 0 && !m_pruned; }
    // Different texts seen: exact only while Exact().
    [[nodiscard]] std::size_t Distinct() const { return m_counts.size(); }
    [[nodiscard]] std::uint64_t Undercount() const { return m_undercount; }
    // The `count` most frequent texts, the most frequent first; texts that came equally
    // often in the byte order of their texts.
    [[nodiscard]] std::vector<TValueCount> Top(std::size_t count) const;

    // Room one entry takes besides its text's bytes, as the limit counts it.
    static constexpr std::size_t EntryBytes = 64;

private:
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct TEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };
    void Prune();

    std::size_t m_maxValues;
    std::size_t m_maxBytes;
    std::size_t m_bytes = 0;
    std::uint64_t m_undercount = 0;
    bool m_pruned = false;
    std::unordered_map<std::string, std::uint64_t, THash, TEqual> m_counts;
};

} // namespace quillon::grid
