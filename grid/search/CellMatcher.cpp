#include "grid/search/CellMatcher.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/Utf8Check.h"

namespace quillon::grid {
namespace {

constexpr std::size_t NotFound = std::string_view::npos;

// More byte sequences than this to look for, and every cell above ASCII is looked at instead.
// No character has more than three others folding to it.
constexpr std::size_t MaxCandidates = 8;
// A needle's characters above ASCII that a cell is checked to hold before it is folded; more
// would cost more than they save.
constexpr std::size_t MaxTellingCharacters = 4;

unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

constexpr std::array<unsigned char, 256> AsciiLower = [] {
    std::array<unsigned char, 256> lower{};
    for (std::size_t byte = 0; byte < lower.size(); ++byte)
        lower[byte] = static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    return lower;
}();

// The folding that decides: every other path must give its answer.
QByteArray FoldedUtf8(std::string_view text)
{
    return QString::fromUtf8(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))).toCaseFolded().toUtf8();
}

std::string Utf8Of(char32_t character)
{
    const QByteArray bytes = QString::fromUcs4(&character, 1).toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

struct TFold {
    char32_t Folded;
    char32_t Original;
};

// Every character above ASCII that folds to another, ordered by what it folds to; built once
// (a few milliseconds) so that a needle's characters can be found in every case they take.
const std::vector<TFold>& FoldsAboveAscii()
{
    static const std::vector<TFold> folds = [] {
        std::vector<TFold> list;
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const char32_t folded = QChar::toCaseFolded(c);
            if (folded != c)
                list.push_back({folded, c});
        }
        std::stable_sort(list.begin(), list.end(), [](const TFold& a, const TFold& b) { return a.Folded < b.Folded; });
        return list;
    }();
    return folds;
}

// The characters above ASCII, other than `folded` itself, that fold to `folded`, as UTF-8.
void AddOthersFoldingTo(char32_t folded, std::vector<std::string>& sequences)
{
    const std::vector<TFold>& folds = FoldsAboveAscii();
    auto it = std::lower_bound(folds.begin(), folds.end(), folded,
                               [](const TFold& fold, char32_t value) { return fold.Folded < value; });
    for (; it != folds.end() && it->Folded == folded; ++it)
        sequences.push_back(Utf8Of(it->Original));
}

// The characters above ASCII that fold to one of the (folded) ASCII text's characters.
std::vector<std::string> FoldingIntoAscii(std::string_view text)
{
    std::vector<std::string> sequences;
    std::array<bool, 128> seen{};
    for (const char c : text) {
        if (!seen[Byte(c)])
            AddOthersFoldingTo(Byte(c), sequences);
        seen[Byte(c)] = true;
    }
    return sequences;
}

std::string LongestAsciiRun(std::string_view text)
{
    std::string_view longest;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || Byte(text[at]) >= 0x80) {
            if (at - start > longest.size())
                longest = text.substr(start, at - start);
            start = at + 1;
        }
    }
    return std::string(longest);
}

// Where `needle` first starts in `text` at or after `from`. With IgnoreAsciiCase the needle is
// folded ASCII and the text's ASCII letters match it in either case. Sixteen places are tried
// at once on their first and last bytes, and only those where both agree are compared whole:
// the search runs over every byte of the table, so this is most of its time.
template <bool IgnoreAsciiCase>
std::size_t Find(std::string_view text, std::string_view needle, std::size_t from)
{
    const std::size_t length = needle.size();
    if (length > text.size() || from > text.size() - length)
        return NotFound;
    // The last place the needle can start.
    const std::size_t last = text.size() - length;
    const char* data = text.data();
    const auto matchesAt = [&](std::size_t at) {
        if constexpr (IgnoreAsciiCase) {
            for (std::size_t i = 0; i < length; ++i) {
                if (AsciiLower[Byte(data[at + i])] != Byte(needle[i]))
                    return false;
            }
            return true;
        } else {
            return std::memcmp(data + at, needle.data(), length) == 0;
        }
    };
    std::size_t at = from;
#if defined(__SSE2__)
    // OR-ing 0x20 into a byte makes an upper-case ASCII letter lower-case, and no other byte an
    // ASCII letter: the needle's letters are compared so, its other bytes as they are.
    const auto caseBit = [](char c) { return static_cast<char>(IgnoreAsciiCase && c >= 'a' && c <= 'z' ? 0x20 : 0); };
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i firstCase = _mm_set1_epi8(caseBit(needle.front()));
    const __m128i end = _mm_set1_epi8(needle.back());
    const __m128i endCase = _mm_set1_epi8(caseBit(needle.back()));
    // The places of the sixteen from `block` whose first and last bytes agree, as bits.
    const auto candidates = [&](std::size_t block) {
        const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block + length - 1));
        const __m128i agree = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(firsts, firstCase), first),
                                            _mm_cmpeq_epi8(_mm_or_si128(ends, endCase), end));
        return static_cast<unsigned>(_mm_movemask_epi8(agree));
    };
    const auto firstMatch = [&](std::size_t block, unsigned bits) {
        for (; bits != 0; bits &= bits - 1) {
            const std::size_t place = block + static_cast<std::size_t>(__builtin_ctz(bits));
            if (matchesAt(place))
                return place;
        }
        return NotFound;
    };
    if (last + 1 - at >= 16) {
        for (; last + 1 - at >= 16; at += 16) {
            if (const std::size_t hit = firstMatch(at, candidates(at)); hit != NotFound)
                return hit;
        }
        // The places left over, as the last sixteen, less those already tried.
        if (at <= last) {
            const std::size_t block = last + 1 - 16;
            return firstMatch(block, candidates(block) & (0xFFFFu << (at - block)));
        }
        return NotFound;
    }
#endif
    for (; at <= last; ++at) {
        if (matchesAt(at))
            return at;
    }
    return NotFound;
}

std::size_t FindBytes(std::string_view text, std::string_view needle, std::size_t from)
{
    return Find<false>(text, needle, from);
}

std::size_t FindAsciiFolded(std::string_view text, std::string_view needle, std::size_t from)
{
    return Find<true>(text, needle, from);
}

std::size_t FindHighByte(std::string_view text, std::size_t from)
{
    std::size_t at = from;
#if defined(__SSE2__)
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        if (const int high = _mm_movemask_epi8(bytes); high != 0)
            return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    }
#endif
    for (; at < text.size(); ++at) {
        if (Byte(text[at]) >= 0x80)
            return at;
    }
    return NotFound;
}

bool HoldsAny(std::string_view text, const std::vector<std::string>& sequences)
{
    return std::any_of(sequences.begin(), sequences.end(),
                       [&](const std::string& sequence) { return FindBytes(text, sequence, 0) != NotFound; });
}

// The cells searched at once: a stretch of a row's cells, whose texts lie one after the other,
// or a single cell. Offsets count from the start of Text.
struct TStretch {
    const csv::TCSVRow* Row;
    int First;
    std::string_view Text;

    [[nodiscard]] std::string_view Cell(int col) const { return Row == nullptr ? Text : Row->TextView(col); }
    [[nodiscard]] std::size_t CellEnd(int col) const
    {
        const std::string_view cell = Cell(col);
        return static_cast<std::size_t>(cell.data() + cell.size() - Text.data());
    }
    // The cell holding the byte at `offset`, at or after `col`.
    [[nodiscard]] int CellAt(std::size_t offset, int col) const
    {
        while (CellEnd(col) <= offset)
            ++col;
        return col;
    }
};

// The first cell of the stretch that holds the needle whole, as `find` finds it.
template <typename Find>
int FirstCellHolding(const TStretch& stretch, std::string_view needle, Find find)
{
    std::size_t from = 0;
    int col = stretch.First;
    for (;;) {
        const std::size_t hit = find(stretch.Text, needle, from);
        if (hit == NotFound)
            return -1;
        col = stretch.CellAt(hit, col);
        const std::size_t end = stretch.CellEnd(col);
        if (hit + needle.size() <= end)
            return col;
        // A later start in this cell would run past its end too.
        from = end;
    }
}

// Where the next of a few byte sequences starts, or the next byte above ASCII when there are
// none. Each sequence's next place is kept, so that a stretch is read once per sequence.
struct TCandidateSearch {
    const std::vector<std::string>& Sequences;
    std::array<std::size_t, MaxCandidates> Next{};
    bool Started = false;

    std::size_t Find(std::string_view text, std::size_t from)
    {
        if (Sequences.empty())
            return FindHighByte(text, from);
        std::size_t first = NotFound;
        for (std::size_t i = 0; i < Sequences.size(); ++i) {
            if (!Started || (Next[i] != NotFound && Next[i] < from))
                Next[i] = FindBytes(text, Sequences[i], from);
            first = std::min(first, Next[i]);
        }
        Started = true;
        return first;
    }
};

// The first cell before column `limit` that holds a candidate and that `accept` takes.
template <typename Accept>
int FirstAcceptedCandidate(const TStretch& stretch, const std::vector<std::string>& sequences, int limit, Accept accept)
{
    TCandidateSearch search{sequences};
    std::size_t from = 0;
    int col = stretch.First;
    for (;;) {
        const std::size_t at = search.Find(stretch.Text, from);
        if (at == NotFound)
            return -1;
        col = stretch.CellAt(at, col);
        if (col >= limit)
            return -1;
        if (accept(stretch.Cell(col)))
            return col;
        from = stretch.CellEnd(col);
    }
}

} // namespace

TCellMatcher::TCellMatcher(std::string_view text, bool matchCase, bool regularExpression)
{
    if (text.empty())
        return;
    if (regularExpression) {
        m_mode = TMode::Regex;
        m_regex.emplace(text, matchCase);
        return;
    }
    if (matchCase) {
        m_mode = TMode::Bytes;
        m_needle = std::string(text);
        return;
    }
    const QByteArray folded = FoldedUtf8(text);
    m_needle = std::string(folded.constData(), static_cast<std::size_t>(folded.size()));
    if (text::IsAscii(m_needle)) {
        m_mode = TMode::AsciiFolded;
        m_candidates = FoldingIntoAscii(m_needle);
        m_anyHighByte = m_candidates.size() > MaxCandidates;
    } else {
        m_mode = TMode::Folded;
        // A matching cell holds, for each of the needle's characters above ASCII, one that
        // folds to it. U+FFFD does not tell: every byte that is not UTF-8 reads as it.
        const QList<uint> characters = QString::fromUtf8(folded).toUcs4();
        std::vector<char32_t> telling;
        for (const uint c : characters) {
            if (c >= 0x80 && c != QChar::ReplacementCharacter && telling.size() < MaxTellingCharacters
                && std::find(telling.begin(), telling.end(), c) == telling.end())
                telling.push_back(c);
        }
        for (const char32_t c : telling) {
            std::vector<std::string> sequences{Utf8Of(c)};
            AddOthersFoldingTo(c, sequences);
            m_required.push_back(std::move(sequences));
        }
        if (!m_required.empty())
            m_candidates = m_required.front();
        m_anyHighByte = m_candidates.empty() || m_candidates.size() > MaxCandidates;
        m_run = LongestAsciiRun(m_needle);
        m_runFolders = FoldingIntoAscii(m_run);
    }
    if (m_anyHighByte)
        m_candidates.clear();
}

bool TCellMatcher::Matches(std::string_view cell) const
{
    return FirstMatch(nullptr, 0, 1, cell) == 0;
}

int TCellMatcher::FirstMatchIn(const csv::TCSVRow& row, int firstCol, int endCol) const
{
    const int first = std::max(firstCol, 0);
    const int end = std::min(endCol, row.Width());
    if (first >= end)
        return -1;
    // The cells' texts lie one after the other: one search covers them all.
    const std::string_view text{row.TextView(first).data(), row.SpanBytes(first, end - first)};
    return FirstMatch(&row, first, end, text);
}

int TCellMatcher::FirstMatch(const csv::TCSVRow* row, int first, int end, std::string_view text) const
{
    const TStretch stretch{row, first, text};
    switch (m_mode) {
    case TMode::Nothing:
        return -1;
    case TMode::Bytes:
        return FirstCellHolding(stretch, m_needle, FindBytes);
    case TMode::AsciiFolded: {
        // ASCII folds to ASCII, and an ASCII byte reads as itself even next to bytes that are not
        // UTF-8: where a cell's bytes match the folded needle, its folding holds it too.
        const int hit = FirstCellHolding(stretch, m_needle, FindAsciiFolded);
        if (m_candidates.empty() && !m_anyHighByte)
            return hit;
        // An earlier cell may match through a character that folds to ASCII (the Kelvin sign).
        const int folding = FirstAcceptedCandidate(stretch, m_candidates, hit < 0 ? end : hit,
                                                   [this](std::string_view cell) { return FoldedCellMatches(cell); });
        return folding >= 0 ? folding : hit;
    }
    case TMode::Folded:
        // Most stretches lack some part of the needle: a pass over them all rules them out.
        if (!MayMatchFolded(text))
            return -1;
        return FirstAcceptedCandidate(stretch, m_candidates, end, [this](std::string_view cell) {
            return MayMatchFolded(cell) && FoldedCellMatches(cell);
        });
    case TMode::Regex:
        for (int col = first; col < end; ++col)
            if (m_regex->Matches(row != nullptr ? row->TextView(col) : text))
                return col;
        return -1;
    }
    return -1;
}

bool TCellMatcher::FoldedCellMatches(std::string_view cell) const
{
    return FoldedUtf8(cell).contains(QByteArrayView(m_needle.data(), static_cast<qsizetype>(m_needle.size())));
}

// The needle's ASCII stretch folds only from ASCII bytes of either case or from characters that
// fold to ASCII, and each of its other characters from one of a few characters: a text that
// lacks one of them cannot match, and is not folded.
bool TCellMatcher::MayMatchFolded(std::string_view text) const
{
    if (!m_run.empty() && FindAsciiFolded(text, m_run, 0) == NotFound && !HoldsAny(text, m_runFolders))
        return false;
    return std::all_of(m_required.begin(), m_required.end(),
                       [&](const std::vector<std::string>& sequences) { return HoldsAny(text, sequences); });
}

std::string CaseFolded(std::string_view text)
{
    const QByteArray folded = FoldedUtf8(text);
    return std::string(folded.constData(), static_cast<std::size_t>(folded.size()));
}

} // namespace quillon::grid
