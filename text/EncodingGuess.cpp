#include "text/EncodingGuess.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include <uchardet/uchardet.h>

#include "text/TextDecoding.h"
#include "text/Utf8Check.h"

namespace quillon::text {

namespace {

std::optional<TTextEncoding> ByteOrderMarkOf(std::string_view sample)
{
    for (TTextEncoding encoding : {TTextEncoding::Utf8(true), TTextEncoding{"UTF-16 LE", "UTF-16LE", true},
                                   TTextEncoding{"UTF-16 BE", "UTF-16BE", true}}) {
        if (sample.starts_with(encoding.Mark()))
            return encoding;
    }
    return std::nullopt;
}

// How often CR LF occurs as two bytes: a line end of 8-bit text, which text in UTF-16 holds
// only where two rare letters meet.
std::size_t ByteLineBreaks(std::string_view sample)
{
    std::size_t count = 0;
    for (std::size_t at = sample.find("\r\n"); at != std::string_view::npos; at = sample.find("\r\n", at + 2))
        ++count;
    return count;
}

// UTF-16 without a mark: text in it is the only text that holds zero bytes. Its code units
// must pair their surrogates and be no control character other than tab, CR and LF, so that
// binary data with zero bytes is not taken for it. A zero byte is no evidence, though: text
// in another encoding may hold a stray one. So the line breaks must be 16-bit units, more of
// them than line breaks of two bytes, and ASCII units (the delimiters, the line breaks, the
// digits, each with a zero byte) must not be as rare as stray zero bytes are.
bool LooksLikeUtf16(std::string_view sample, bool bigEndian, bool complete)
{
    const std::size_t units = sample.size() / 2;
    if (units == 0 || std::memchr(sample.data(), 0, sample.size()) == nullptr)
        return false;
    std::size_t ascii = 0;
    std::size_t lineBreaks = 0;
    bool highSurrogateOpen = false;
    for (std::size_t i = 0; i < units; ++i) {
        const auto first = static_cast<unsigned char>(sample[2 * i]);
        const auto second = static_cast<unsigned char>(sample[2 * i + 1]);
        const std::uint16_t unit = bigEndian ? (first << 8 | second) : (second << 8 | first);
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (highSurrogateOpen != low)
            return false;
        highSurrogateOpen = unit >= 0xD800 && unit <= 0xDBFF;
        if (unit < 0x20 && unit != '\t' && unit != '\r' && unit != '\n')
            return false;
        if (unit == 0xFFFE || unit == 0xFFFF)
            return false;
        if (unit < 0x80) {
            ++ascii;
            lineBreaks += unit == '\r' || unit == '\n' ? 1 : 0;
        }
    }
    if (complete && (highSurrogateOpen || sample.size() % 2 != 0))
        return false;
    // A table of CJK text holds a delimiter or a line break every few units; one of long lines
    // of such text still one in 64.
    constexpr std::size_t UnitsPerAsciiUnit = 64;
    return lineBreaks > ByteLineBreaks(sample) && ascii * UnitsPerAsciiUnit >= units;
}

// The ISO-8859 encodings give bytes 0x80 to 0x9F to control codes that no text holds; the
// Windows code page of the same script puts letters there (š, ž, ť in Central European text).
// A sample with such bytes is in the Windows one, whichever of the two the detector names.
std::string WithWindowsSibling(std::string name, std::string_view sample)
{
    static constexpr std::pair<const char*, const char*> Siblings[] = {
        {"ISO-8859-2", "WINDOWS-1250"}, {"ISO-8859-7", "WINDOWS-1253"},  {"ISO-8859-8", "WINDOWS-1255"},
        {"ISO-8859-9", "WINDOWS-1254"}, {"ISO-8859-13", "WINDOWS-1257"},
    };
    const bool controlBytes = std::any_of(sample.begin(), sample.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F;
    });
    for (const auto& [iso, windows] : Siblings) {
        if (controlBytes && name == iso)
            return windows;
    }
    return name;
}

std::string DetectorName(std::string_view sample)
{
    // The detector's statistics settle long before this; the rest of the sample would only
    // cost time (about 130 ms a MiB).
    constexpr std::size_t DetectorBytes = 256 * 1024;
    sample = sample.substr(0, DetectorBytes);
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(uchardet_new(),
                                                                                            uchardet_delete);
    if (uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0)
        return {};
    uchardet_data_end(detector.get());
    return uchardet_get_charset(detector.get());
}

} // namespace

TTextEncoding RecogniseEncoding(std::string_view sample, bool complete)
{
    if (const auto marked = ByteOrderMarkOf(sample))
        return *marked;
    if (LooksLikeUtf16(sample, false, complete))
        return TTextEncoding{"UTF-16 LE", "UTF-16LE", false};
    if (LooksLikeUtf16(sample, true, complete))
        return TTextEncoding{"UTF-16 BE", "UTF-16BE", false};
    if (IsValidUtf8(sample, !complete))
        return TTextEncoding::Utf8();
    // No text in an 8-bit or multi-byte encoding holds a zero byte.
    if (std::memchr(sample.data(), 0, sample.size()) != nullptr)
        return TTextEncoding::Utf8();
    const std::optional<TTextEncoding> detected =
        EncodingOfDetectorName(WithWindowsSibling(DetectorName(sample), sample));
    if (!detected || !DecodesWithoutLoss(sample, *detected, complete))
        return TTextEncoding::Utf8();
    return *detected;
}

} // namespace quillon::text
