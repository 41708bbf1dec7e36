#pragma once

#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillon::exports {

class TBiffBuilder;

// The workbook's shared strings ([MS-XLS] 2.4.265 SST): each distinct cell text once, in
// UTF-16, and the cells pointing at it by index.
class TSharedStrings {
public:
    TSharedStrings();
    TSharedStrings(const TSharedStrings&) = delete;
    TSharedStrings& operator=(const TSharedStrings&) = delete;

    // The index of the text given as UTF-8 bytes, added at the end when new. Bytes that are
    // not UTF-8 become U+FFFD, as the grid shows them.
    [[nodiscard]] std::uint32_t Add(std::string_view utf8);
    [[nodiscard]] std::uint32_t Count() const { return static_cast<std::uint32_t>(m_starts.size() - 1); }
    // The text at `index` in UTF-16 code units, the unit of Excel's limits.
    [[nodiscard]] std::u16string_view Text(std::uint32_t index) const
    {
        return {m_units.data() + m_starts[index], m_starts[index + 1] - m_starts[index]};
    }

    // Writes the SST record, Continue records where it outgrows one record, and the ExtSST
    // record. `references` is the number of cells that point at a string.
    void Write(TBiffBuilder& out, std::uint32_t references) const;

private:
    // The set holds indices only, the texts staying in one buffer; a new text is looked up
    // by its units before it gets an index.
    struct TTextHash {
        using is_transparent = void;
        const TSharedStrings* Owner;
        [[nodiscard]] std::size_t operator()(std::uint32_t index) const { return (*this)(Owner->Text(index)); }
        [[nodiscard]] std::size_t operator()(std::u16string_view text) const
        {
            return std::hash<std::u16string_view>{}(text);
        }
    };
    struct TTextEqual {
        using is_transparent = void;
        const TSharedStrings* Owner;
        [[nodiscard]] bool operator()(std::uint32_t a, std::uint32_t b) const { return a == b; }
        [[nodiscard]] bool operator()(std::u16string_view text, std::uint32_t index) const
        {
            return text == Owner->Text(index);
        }
        [[nodiscard]] bool operator()(std::uint32_t index, std::u16string_view text) const
        {
            return text == Owner->Text(index);
        }
    };

    std::u16string m_units;                 // every text, one after the other
    std::vector<std::size_t> m_starts{0};   // where each text begins, then the end of the last
    std::unordered_set<std::uint32_t, TTextHash, TTextEqual> m_indexes;
    QStringDecoder m_decoder;
};

} // namespace quillon::exports
