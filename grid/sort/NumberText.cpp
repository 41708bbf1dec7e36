/*
 * Reads numbers out of cell texts and gives them a form that sorts as unsigned integers. NumberIn
 * walks the text once from left to right, copying sign, digits, point and exponent into `scratch`
 * in the plain form std::from_chars takes, and gives up at the first thing that does not fit. The
 * decimal mark must be known beforehand: TDecimalMarkVote is fed a column's cells first, and its
 * Mark() is then passed to NumberIn. OrderedNumberBits turns the resulting double into the sort
 * key.
 */
#include "grid/sort/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>

namespace quillon::grid {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t DigitsAt(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - at;
}

// `at` may equal the text's size, which compares an empty piece, but must not exceed it: substr
// would throw.
bool StartsWithAt(std::string_view text, std::size_t at, std::string_view part)
{
    return text.substr(at, part.size()) == part;
}

constexpr std::string_view MinusSign = "\xE2\x88\x92";

// The length of the digit group separator at `at`, or 0.
std::size_t GroupSeparatorAt(std::string_view text, std::size_t at, char decimalMark)
{
    if (at >= text.size())
        return 0;
    const char c = text[at];
    if (c == ' ' || c == '\'' || ((c == '.' || c == ',') && c != decimalMark))
        return 1;
    // No-break space, narrow no-break space, thin space.
    for (const std::string_view wide : {std::string_view("\xC2\xA0"), std::string_view("\xE2\x80\xAF"),
                                        std::string_view("\xE2\x80\x89")})
        if (StartsWithAt(text, at, wide))
            return wide.size();
    return 0;
}

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// An exponent's value, held within a range no number written in a cell needs more of.
long long ExponentOf(std::string_view digits, bool negative)
{
    // The cap is applied at each digit, so the value stays at or below 1'000'000'000 and the next
    // step cannot overflow, however many digits there are.
    long long value = 0;
    for (const char c : digits)
        value = std::min(value * 10 + (c - '0'), 1'000'000'000LL);
    return negative ? -value : value;
}

// Out of range for a double: infinite when the number's first digit stands above the units.
double OutOfRange(std::string_view mantissa, std::size_t integerDigits, long long exponent, bool negative)
{
    // std::from_chars reports too large and too small alike, so the place of the first nonzero
    // digit decides. "1e400" gives 1 - 1 - 0 + 400 = 400, infinite; "0.001e-400" has three zeros
    // before its 1 and gives 1 - 1 - 3 - 400 = -403, zero.
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return negative ? -0.0 : 0.0;
    // The position of the first digit that is not zero, as a power of ten (units: 0).
    const long long digitsBefore = static_cast<long long>(std::count_if(
        mantissa.begin(), mantissa.begin() + static_cast<std::ptrdiff_t>(first), [](char c) { return c != '.'; }));
    const long long power = static_cast<long long>(integerDigits) - 1 - digitsBefore + exponent;
    const double value = power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

} // namespace

// `scratch` is cleared and rewritten here, so `text` must not be a view into it. Passing the same
// string for many cells reuses its memory.
std::optional<double> NumberIn(std::string_view text, char decimalMark, std::string& scratch)
{
    text = Trimmed(text);
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        // A plus is read but not copied, as std::from_chars takes no leading one.
        negative = text[at] == '-';
        ++at;
    } else if (StartsWithAt(text, at, MinusSign)) {
        negative = true;
        at += MinusSign.size();
    }
    scratch.clear();
    if (negative)
        scratch.push_back('-');
    // Taken after the sign, so that OutOfRange is handed digits and the point alone.
    const std::size_t mantissaStart = scratch.size();

    // The whole part: a first group, then groups of three after one kind of separator.
    std::size_t digits = DigitsAt(text, at);
    scratch.append(text.substr(at, digits));
    at += digits;
    std::size_t integerDigits = digits;
    // Groups can only follow one to three digits: after "1234" a separator is left unread, and the
    // check for the text's end then rejects the cell.
    if (digits > 0 && digits <= 3) {
        std::string_view separator;
        while (const std::size_t length = GroupSeparatorAt(text, at, decimalMark)) {
            const std::string_view found = text.substr(at, length);
            // Exactly three digits must follow each separator, and it must be the same bytes as
            // the one before. With the mark '.', "1,234,567" passes, while "1,23" and "1,234 567"
            // hold no number.
            if ((!separator.empty() && found != separator) || DigitsAt(text, at + length) != 3)
                return std::nullopt;
            separator = found;
            scratch.append(text.substr(at + length, 3));
            at += length + 3;
            integerDigits += 3;
        }
    }
    std::size_t fractionDigits = 0;
    if (at < text.size() && text[at] == decimalMark) {
        ++at;
        fractionDigits = DigitsAt(text, at);
        // Whichever mark the cell uses, std::from_chars reads a point.
        scratch.push_back('.');
        scratch.append(text.substr(at, fractionDigits));
        at += fractionDigits;
    }
    // Digits on one side of the mark are enough, so "5." and ".5" go on, while an empty text, a
    // lone sign or a lone mark ends here.
    if (integerDigits + fractionDigits == 0)
        return std::nullopt;
    const std::size_t mantissaEnd = scratch.size();
    long long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negativeExponent = text[at] == '-';
            ++at;
        }
        const std::size_t exponentDigits = DigitsAt(text, at);
        if (exponentDigits == 0)
            return std::nullopt;
        exponent = ExponentOf(text.substr(at, exponentDigits), negativeExponent);
        scratch.push_back('e');
        if (negativeExponent)
            scratch.push_back('-');
        scratch.append(text.substr(at, exponentDigits));
        at += exponentDigits;
    }
    if (at != text.size())
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(scratch.data(), scratch.data() + scratch.size(), value);
    // On this error std::from_chars leaves `value` as it was, so the result has to be worked out
    // from the parts.
    if (error == std::errc::result_out_of_range)
        return OutOfRange(std::string_view(scratch).substr(mantissaStart, mantissaEnd - mantissaStart), integerDigits,
                          exponent, negative);
    if (error != std::errc() || end != scratch.data() + scratch.size())
        return std::nullopt;
    return value;
}

std::optional<double> NumberIn(std::string_view text, char decimalMark)
{
    std::string scratch;
    return NumberIn(text, decimalMark, scratch);
}

std::uint64_t OrderedNumberBits(double value)
{
    if (value == 0)
        value = 0; // -0.0 sorts with 0.0
    const auto bits = std::bit_cast<std::uint64_t>(value);
    constexpr std::uint64_t Sign = std::uint64_t(1) << 63;
    // A negative's bits grow with its magnitude, so complementing them reverses their order and
    // clears the top bit; the others get the top bit set and so stand above. -2.0 becomes 3FFF...,
    // -1.0 becomes 400F..., 0.0 becomes 8000... and 1.0 becomes BFF0...
    return (bits & Sign) != 0 ? ~bits : bits | Sign;
}

void TDecimalMarkVote::Add(std::string_view cell)
{
    // Only texts made of what numbers are written with have a say.
    bool hasDigit = false;
    for (const char c : cell) {
        if (IsDigit(c))
            hasDigit = true;
        else if (c != '.' && c != ',' && c != ' ' && c != '\'' && c != '+' && c != '-' && c != 'e' && c != 'E')
            return;
    }
    if (!hasDigit)
        return;
    const std::size_t lastPoint = cell.rfind('.');
    const std::size_t lastComma = cell.rfind(',');
    if (lastPoint != std::string_view::npos && lastComma != std::string_view::npos) {
        // With both marks present the later one is the decimal mark: "1.234,5" counts for the
        // comma.
        ++(lastPoint > lastComma ? m_points : m_commas);
        return;
    }
    // One kind of mark: several are groups; one is the decimal mark unless exactly three
    // digits follow a whole part that could stand before a group.
    const bool point = lastPoint != std::string_view::npos;
    const std::size_t last = point ? lastPoint : lastComma;
    if (last == std::string_view::npos)
        return;
    std::size_t& forThisMark = point ? m_points : m_commas;
    std::size_t& forTheOther = point ? m_commas : m_points;
    // A mark that occurs twice splits groups, so "1.234.567" speaks for the comma as the decimal
    // mark.
    if (cell.find(cell[last]) != last) {
        ++forTheOther;
        return;
    }
    std::size_t wholeStart = last;
    while (wholeStart > 0 && IsDigit(cell[wholeStart - 1]))
        --wholeStart;
    const std::string_view whole = cell.substr(wholeStart, last - wholeStart);
    // "1,234" could be a group and casts no vote. "0,123", ",123" and "1234,567" cannot be, since
    // the whole part starts with a zero, is empty or is too long, so each counts for its mark, as
    // does "3,5" with a single digit after it.
    const bool couldGroup = !whole.empty() && whole.size() <= 3 && whole.front() != '0';
    if (DigitsAt(cell, last + 1) != 3 || !couldGroup)
        ++forThisMark;
}

} // namespace quillon::grid
