#pragma once

// Realistic cell contents for the benchmark data: the generator of the CSV files and the
// benchmarks that need cell texts share this code, so both see the same kind of text.
// Everything is derived from a fixed-seed generator of our own (the standard distributions
// may differ between library versions), so the same calls give the same bytes everywhere.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace quillon::bench {

// xoshiro256** seeded through splitmix64: small, fast and fully specified.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed)
    {
        for (auto& word : m_state) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t Next()
    {
        const std::uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = Rotl(m_state[3], 45);
        return result;
    }

    // A number in [0, n).
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(((Next() >> 32) * n) >> 32); }

    // A number in [0, 1000000): for probabilities in parts per million.
    std::uint32_t PerMillion() { return Below(1000000); }

    template <typename T, std::size_t N>
    const T& Pick(const std::array<T, N>& items) { return items[Below(static_cast<std::uint32_t>(N))]; }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::array<std::uint64_t, 4> m_state {};
};

inline constexpr std::array<std::string_view, 24> FirstNames {
    "Anna", "José", "Zoë", "Renée", "Jürgen", "Søren", "Noël", "Chloé", "Björn", "Iñaki", "Peter", "María",
    "Lukas", "Inès", "Mónica", "Begoña", "Åsa", "Øystein", "Françoise", "Günther", "Tom", "Sofía", "Raphaël", "Emma"};

inline constexpr std::array<std::string_view, 24> LastNames {
    "Müller", "García", "Núñez", "Østergaard", "Lefèvre", "Schröder", "Peña", "Dubois", "Smith", "Jensen", "Brontë",
    "Martínez", "Kovač", "Andersen", "Fernández", "Weiß", "Bäcker", "Rossi", "Nowak", "Løvland", "Muñoz", "Côté",
    "Ibáñez", "Hansen"};

inline constexpr std::array<std::string_view, 24> Cities {
    "São Paulo", "Zürich", "Málaga", "Tromsø", "Besançon", "Köln", "Genève", "A Coruña", "Oslo", "Lyon", "Berlin",
    "Madrid", "Bergen", "Nîmes", "Düsseldorf", "León", "Århus", "Montréal", "Göteborg", "Lisbon", "Bordeaux", "Graz",
    "Cádiz", "Ålesund"};

inline constexpr std::array<std::string_view, 12> States {
    "shipped", "pending", "returned", "cancelled", "en route", "délivré", "in Prüfung", "entregado", "on hold",
    "paid", "refunded", "backorder"};

inline constexpr std::array<std::string_view, 64> Words {
    "the", "quick", "delivery", "arrived", "late", "café", "crème", "naïve", "façade", "résumé", "piñata",
    "jalapeño", "smørrebrød", "über", "fiancée", "order", "customer", "asked", "for", "a", "refund", "please",
    "call", "back", "before", "noon", "package", "damaged", "in", "transit", "señor", "müsli", "déjà", "vu",
    "again", "blue", "small", "box", "left", "at", "door", "thanks", "great", "service", "will", "buy", "wrong",
    "size", "sent", "to", "old", "address", "gift", "wrap", "no", "invoice", "needed", "fragile", "glass", "keep",
    "dry", "ring", "twice", "soon"};

inline constexpr std::array<std::string_view, 8> Suffixes {"Jr.", "Sr.", "Dr.", "c/o office", "2nd floor", "ext. 12",
                                                             "see note", "and family"};

// The number of columns of the generated table and their names.
inline constexpr std::array<std::string_view, 10> ColumnNames {
    "id", "first_name", "last_name", "city", "price", "quantity", "date", "sku", "comment", "status"};

// A short sentence of `minWords` to `maxWords` words, capitalised, ending with a full stop.
inline std::string Sentence(TRandom& random, std::uint32_t minWords, std::uint32_t maxWords)
{
    const std::uint32_t count = minWords + random.Below(maxWords - minWords + 1);
    std::string text;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i > 0)
            text.push_back(' ');
        text += random.Pick(Words);
    }
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    text.push_back('.');
    return text;
}

// What a cell holds besides plain text.
enum class TCellKind { Plain, Comma, Quote, LineBreak };

// Gives the text of cell `col` of data row `row` (1-based), made of the kind `kind`.
// Numbers never get a comma, a quote or a line break; the text columns do.
inline std::string CellText(TRandom& random, int col, std::uint64_t row, TCellKind kind)
{
    char buffer[64];
    std::string text;
    switch (col) {
    case 0:
        std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(row));
        return buffer;
    case 1:
        text = random.Pick(FirstNames);
        break;
    case 2:
        text = random.Pick(LastNames);
        break;
    case 3:
        text = random.Pick(Cities);
        break;
    case 4: {
        // Prices between 0.01 and 9999.99, with every magnitude about as likely.
        static constexpr std::array<std::uint32_t, 4> Limits {10, 100, 1000, 10000};
        const std::uint32_t whole = random.Below(random.Pick(Limits));
        const std::uint32_t cents = random.Below(100);
        std::snprintf(buffer, sizeof buffer, "%u.%02u", whole, cents == 0 && whole == 0 ? 1u : cents);
        return buffer;
    }
    case 5:
        std::snprintf(buffer, sizeof buffer, "%u", 1 + random.Below(250));
        return buffer;
    case 6:
        std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u", 2015 + random.Below(10), 1 + random.Below(12),
                      1 + random.Below(28));
        return buffer;
    case 7:
        std::snprintf(buffer, sizeof buffer, "SKU-%04u", random.Below(10000));
        return buffer;
    case 8:
        text = Sentence(random, 3, 5);
        break;
    default:
        text = random.Pick(States);
        break;
    }
    switch (kind) {
    case TCellKind::Plain:
        break;
    case TCellKind::Comma: {
        // In a sentence, a comma after one of its words; elsewhere, an addition after a comma.
        const std::size_t space = col == 8 ? text.find(' ', random.Below(static_cast<std::uint32_t>(text.size())))
                                           : std::string::npos;
        const std::size_t at = space != std::string::npos ? space : col == 8 ? text.find(' ') : std::string::npos;
        if (at != std::string::npos)
            text = text.substr(0, at) + "," + text.substr(at);
        else
            text += ", " + std::string(random.Pick(Suffixes));
        break;
    }
    case TCellKind::Quote: {
        // One word put in quotes: the writer doubles them.
        std::size_t begin = text.rfind(' ', random.Below(static_cast<std::uint32_t>(text.size())));
        begin = begin == std::string::npos ? 0 : begin + 1;
        std::size_t end = text.find(' ', begin);
        if (end == std::string::npos)
            end = text.back() == '.' ? text.size() - 1 : text.size();
        text = text.substr(0, begin) + "\"" + text.substr(begin, end - begin) + "\"" + text.substr(end);
        break;
    }
    case TCellKind::LineBreak:
        text += "\r\n" + Sentence(random, 2, 4);
        break;
    }
    return text;
}

// True when the cell must be written between quotes.
inline bool NeedsQuotes(std::string_view text)
{
    return text.find_first_of(",\"\r\n") != std::string_view::npos;
}

// Appends the cell to `out` as it appears in a CSV file: quoted, with doubled quotes, when needed.
inline void AppendCsvCell(std::string& out, std::string_view text)
{
    if (!NeedsQuotes(text)) {
        out += text;
        return;
    }
    out.push_back('"');
    for (const char c : text) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

} // namespace quillon::bench
