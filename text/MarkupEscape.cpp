/*
 * Copies text into markup by looking up each byte's kind in a table built at compile time.
 * AppendEscaped picks one table from the options, appends runs of Plain bytes in one go and hands
 * each other byte to AppendSpecial, which writes the replacement and returns where to go on. Since
 * character set, quotes and stopping at a space are settled by the choice of table, the loop
 * doesn't test them per byte.
 */
#include "text/MarkupEscape.h"

#include "text/Utf8Check.h"

#include <array>

namespace quillon::text {

namespace {

using TCharacters = TMarkupEscape::TCharacters;

// How a byte is written; Plain bytes go out as they are, in runs.
enum TKind : unsigned char { Plain, Ampersand, Less, Greater, Quote, Cr, Lf, Control, NonAscii, Stop, CellControl, Underscore };

using TKinds = std::array<TKind, 256>;

constexpr TKinds SpreadsheetCellKinds()
{
    // Zero-initialised entries are Plain, the first enumerator. The ranges are filled first
    // because the single entries below overwrite parts of them; CR isn't overwritten, so it stays
    // CellControl and comes out as "_x000D_".
    TKinds kinds{};
    for (std::size_t b = 0; b < 0x20; ++b)
        kinds[b] = CellControl;
    for (std::size_t b = 0x80; b < 256; ++b)
        kinds[b] = NonAscii;
    kinds['\0'] = Control;
    kinds['\t'] = Plain;
    kinds['\n'] = Plain;
    kinds['&'] = Ampersand;
    kinds['<'] = Less;
    kinds['>'] = Greater;
    kinds['_'] = Underscore;
    return kinds;
}

constexpr TKinds KindsFor(TCharacters characters, bool quotes, bool stopAtSpace)
{
    // Quotes and StopAtSpace have no effect on cell text, nor has LineBreak, because this table
    // holds neither Cr nor Lf.
    if (characters == TCharacters::SpreadsheetCell)
        return SpreadsheetCellKinds();
    TKinds kinds{};
    // With Any, neither branch applies, so control bytes and bytes from 0x80 stay Plain.
    for (std::size_t b = 0; b < 256; ++b) {
        if (b < 0x20 && characters == TCharacters::Xml)
            kinds[b] = Control;
        else if (b >= 0x80 && characters != TCharacters::Any)
            kinds[b] = NonAscii;
    }
    kinds['\t'] = Plain;
    kinds['\r'] = Cr;
    kinds['\n'] = Lf;
    kinds['&'] = Ampersand;
    kinds['<'] = Less;
    kinds['>'] = Greater;
    if (quotes)
        kinds['"'] = Quote;
    if (stopAtSpace)
        kinds[' '] = Stop;
    return kinds;
}

// By TCharacters, then by Quotes and StopAtSpace.
constexpr std::array<std::array<TKinds, 4>, 4> Kinds = [] {
    std::array<std::array<TKinds, 4>, 4> kinds{};
    // Bit 0 of `flags` is Quotes and bit 1 StopAtSpace, so index 3 means both; AppendEscaped must
    // build its index the same way.
    for (std::size_t characters = 0; characters < kinds.size(); ++characters)
        for (std::size_t flags = 0; flags < 4; ++flags)
            kinds[characters][flags] = KindsFor(static_cast<TCharacters>(characters), (flags & 1) != 0, (flags & 2) != 0);
    return kinds;
}();

// Appends what the byte at `at`, of the kind `kind`, stands for, and returns where the text
// goes on.
std::size_t AppendSpecial(std::string& out, std::string_view text, std::size_t at, TKind kind, const TMarkupEscape& escape)
{
    switch (kind) {
    case Ampersand:
        out += "&amp;";
        break;
    case Less:
        out += "&lt;";
        break;
    case Greater:
        out += "&gt;";
        break;
    case Quote:
        out += "&quot;";
        break;
    case Cr:
        // CR LF counts as one break: in "a\r\nb" the CR at 1 moves `at` to 2, and the return below
        // gives 3.
        if (at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        out += escape.LineBreak;
        break;
    case Lf:
        out += escape.LineBreak;
        break;
    case Control:
        out += ReplacementCharacter;
        break;
    case NonAscii:
        // At least one byte is taken even for a broken sequence, so the caller's loop moves on.
        return at + AppendCharacterOrReplacement(out, text, at);
    case CellControl: {
        constexpr char HexDigits[] = "0123456789ABCDEF";
        const auto c = static_cast<unsigned char>(text[at]);
        // The two nibbles of the byte give the last two digits: 0x1F becomes "_x001F_".
        const char escaped[] = {'_', 'x', '0', '0', HexDigits[c >> 4], HexDigits[c & 0xF], '_'};
        out.append(escaped, sizeof escaped);
        break;
    }
    case Underscore:
        // Only the underscore is consumed; the rest follows as ordinary text, so "_x0041_" becomes
        // "_x005F_x0041_".
        out += StartsSpreadsheetEscape(text, at) ? EscapedUnderscore : std::string_view("_");
        break;
    case Plain:
    case Stop:
        out += text[at];
        break;
    }
    return at + 1;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

bool StartsSpreadsheetEscape(std::string_view text, std::size_t at)
{
    // The length test comes first, as it guards the indexing after it; `at` must not exceed the
    // size, or the unsigned subtraction wraps.
    if (text.size() - at < 7 || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_')
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i)
        if (!IsHexDigit(text[i]))
            return false;
    return true;
}

std::size_t AppendEscaped(std::string& out, std::string_view text, const TMarkupEscape& escape)
{
    const std::size_t flags = (escape.Quotes ? 1 : 0) | (escape.StopAtSpace ? 2 : 0);
    const TKinds& kinds = Kinds[static_cast<std::size_t>(escape.Characters)][flags];
    const auto kindAt = [&](std::size_t at) { return kinds[static_cast<unsigned char>(text[at])]; };
    std::size_t at = 0;
    for (;;) {
        const std::size_t run = at;
        while (at < text.size() && kindAt(at) == Plain)
            ++at;
        out.append(text.data() + run, at - run);
        // The end is tested before the lookup, which would read past the text. A stopping space is
        // neither written nor counted, so the caller finds it at the returned index.
        if (at == text.size() || kindAt(at) == Stop)
            return at;
        at = AppendSpecial(out, text, at, kindAt(at), escape);
    }
}

} // namespace quillon::text
