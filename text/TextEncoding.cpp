#include "text/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "text/Iconv.h"

namespace quillon::text {

namespace {

// Shift_JIS is read as Windows' code page 932, which is what spreadsheet programs write under
// that name: it keeps the backslash and the tilde ASCII, where strict Shift_JIS has the yen
// sign and the overline.
constexpr std::array<TKnownEncoding, 13> Known = {{
    {"UTF-8", "UTF-8"},
    {"UTF-16 LE", "UTF-16LE"},
    {"UTF-16 BE", "UTF-16BE"},
    {"Windows-1250", "CP1250"},
    {"Windows-1251", "CP1251"},
    {"Windows-1252", "CP1252"},
    {"ISO-8859-1", "ISO-8859-1"},
    {"ISO-8859-2", "ISO-8859-2"},
    {"ISO-8859-15", "ISO-8859-15"},
    {"Shift_JIS", "CP932"},
    {"GB18030", "GB18030"},
    {"Big5", "BIG5"},
    {"KOI8-R", "KOI8-R"},
}};

// Upper case without spaces, hyphens and underscores: "utf-16 le" and "UTF16LE" match.
std::string Squeezed(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        if (c != ' ' && c != '-' && c != '_')
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string Upper(std::string_view name)
{
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

const TKnownEncoding* KnownNamed(std::string_view name)
{
    const std::string wanted = Squeezed(name);
    for (const TKnownEncoding& known : Known) {
        if (Squeezed(known.Name) == wanted || Squeezed(known.IconvName) == wanted)
            return &known;
    }
    return nullptr;
}

bool IconvKnows(const std::string& name)
{
    return TIconv::Supports("UTF-8", name) && TIconv::Supports(name, "UTF-8");
}

// Other names iconv knows are shown as given, with the Windows code pages spelled as above.
std::string DisplayName(std::string name)
{
    if (name.starts_with("WINDOWS-"))
        name.replace(0, 8, "Windows-");
    return name;
}

} // namespace

std::string_view TTextEncoding::Mark() const
{
    if (!ByteOrderMark)
        return {};
    if (IconvName == "UTF-16LE")
        return {"\xFF\xFE", 2};
    if (IconvName == "UTF-16BE")
        return {"\xFE\xFF", 2};
    return IsUtf8() ? "\xEF\xBB\xBF" : "";
}

std::span<const TKnownEncoding> KnownEncodings()
{
    return Known;
}

std::optional<TTextEncoding> EncodingNamed(std::string_view name)
{
    std::string squeezed = Squeezed(name);
    const bool mark = squeezed.size() > 3 && squeezed.ends_with("BOM");
    if (mark)
        squeezed.resize(squeezed.size() - 3);
    if (const TKnownEncoding* known = KnownNamed(squeezed)) {
        TTextEncoding encoding{known->Name, known->IconvName, mark};
        // Only the Unicode forms have a byte-order mark.
        if (mark && !encoding.IsUtf8() && !encoding.IsUtf16())
            return std::nullopt;
        return encoding;
    }
    const std::string upper = Upper(name);
    if (mark || upper.empty() || !IconvKnows(upper))
        return std::nullopt;
    return TTextEncoding{DisplayName(upper), upper, false};
}

std::optional<TTextEncoding> EncodingOfDetectorName(std::string_view name)
{
    std::string upper = Upper(name);
    if (upper.empty() || upper == "ASCII" || upper == "UTF-8")
        return std::nullopt;
    // Text said to be ISO-8859-1 is read as Windows-1252, which agrees on every printable
    // character and adds the ones (€, curly quotes, dashes) that spreadsheet files hold in
    // the range ISO-8859-1 gives to control codes.
    if (upper == "ISO-8859-1")
        upper = "WINDOWS-1252";
    if (const TKnownEncoding* known = KnownNamed(upper))
        return TTextEncoding{known->Name, known->IconvName, false};
    if (!IconvKnows(upper))
        return std::nullopt;
    return TTextEncoding{DisplayName(upper), upper, false};
}

} // namespace quillon::text
