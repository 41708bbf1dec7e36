#include "grid/sort/SortBytes.h"

#include <cstdint>
#include <utility>

#include "grid/sort/NaturalText.h"
#include "grid/sort/NumberText.h"

namespace quillon::grid {

TSortBytes::TSortBytes(TSortKeys keys, std::vector<char> marks) : m_keys(std::move(keys)), m_marks(std::move(marks)) {}

void TSortBytes::AppendText(std::string_view text, bool folded, bool ascending, std::string& out)
{
    // A zero byte is 00 FF and the end 00 00: a text sorts before the longer ones it begins,
    // and no key runs into the next one.
    const unsigned char flip = ascending ? 0 : 0xFF;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const unsigned char value = folded ? SortFolded(byte) : byte;
        out.push_back(static_cast<char>(value ^ flip));
        if (value == 0)
            out.push_back(static_cast<char>(0xFF ^ flip));
    }
    out.push_back(static_cast<char>(flip));
    out.push_back(static_cast<char>(flip));
}

void TSortBytes::Append(const csv::TCSVRow& row, std::string& out)
{
    std::size_t mark = 0;
    for (const TSortKey& key : m_keys) {
        const std::string_view text = row.TextView(key.Col);
        switch (key.Kind) {
        case TSortKind::Text:
            AppendText(text, true, key.Ascending, out);
            break;
        case TSortKind::Bytes:
            AppendText(text, false, key.Ascending, out);
            break;
        case TSortKind::Natural:
            m_scratch.clear();
            AppendNaturalKey(text, m_scratch);
            AppendText(m_scratch, false, key.Ascending, out);
            break;
        case TSortKind::Number:
            // Cells holding no number come after the numbers in either direction, in the
            // key's text order.
            if (const auto number = NumberIn(text, m_marks[mark], m_scratch)) {
                const std::uint64_t bits = key.Ascending ? OrderedNumberBits(*number) : ~OrderedNumberBits(*number);
                out.push_back('\0');
                for (int shift = 56; shift >= 0; shift -= 8)
                    out.push_back(static_cast<char>(bits >> shift));
            } else {
                out.push_back('\1');
                AppendText(text, true, key.Ascending, out);
            }
            ++mark;
            break;
        }
    }
}

} // namespace quillon::grid
