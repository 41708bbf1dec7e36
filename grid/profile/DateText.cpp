/*
 * Recognises dates by moving one position, at, through the text: each helper reads its piece there
 * and advances it. LooksLikeDate trims spaces, has DateAt read the date and TimeOfDay whatever
 * follows, and accepts only when the position reaches the end. Nothing is converted or kept; the
 * numbers serve only for range checks.
 */
#include "grid/profile/DateText.h"

#include <cstddef>

namespace quillon::grid {

namespace {

// Reads exactly `digits` digits at `at` into `value`.
bool Digits(std::string_view text, std::size_t& at, std::size_t digits, int& value)
{
    // The position moves only when all the digits are there, so a caller can try again from the
    // same place with another count; value may be overwritten even on failure.
    if (at + digits > text.size())
        return false;
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    at += digits;
    return true;
}

// One or two digits (a day or a month may come without its leading zero).
bool ShortNumber(std::string_view text, std::size_t& at, int& value)
{
    // Two digits are tried first, or "12" would be read as 1 and the 2 left where a mark is
    // expected.
    if (Digits(text, at, 2, value))
        return true;
    return Digits(text, at, 1, value);
}

bool Mark(std::string_view text, std::size_t& at, char mark)
{
    if (at < text.size() && text[at] == mark) {
        ++at;
        return true;
    }
    return false;
}

bool DayExists(int year, int month, int day)
{
    // February has 29 here; the return below takes that day away in common years, so 2000 and 2024
    // have it and 1900 does not.
    static constexpr int Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > Days[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day < 29 || leap;
}

bool TimeOfDay(std::string_view text, std::size_t& at)
{
    int hour = 0;
    int minute = 0;
    if (!Digits(text, at, 2, hour) || !Mark(text, at, ':') || !Digits(text, at, 2, minute) || hour > 23 || minute > 59)
        return false;
    int second = 0;
    // Seconds are optional, and a fraction is looked for only after them.
    if (Mark(text, at, ':')) {
        // 60 is let through for a leap second, as in 23:59:60.
        if (!Digits(text, at, 2, second) || second > 60)
            return false;
        if (Mark(text, at, '.') || Mark(text, at, ',')) {
            const std::size_t start = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
            // A mark needs at least one digit after it: "14:05:59." is refused.
            if (at == start)
                return false;
        }
    }
    if (Mark(text, at, 'Z'))
        return true;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
        int zoneHour = 0;
        int zoneMinute = 0;
        // The zone's minutes are read only after a colon, so both "+01" and "+01:00" end the text
        // properly.
        return Digits(text, at, 2, zoneHour) && (!Mark(text, at, ':') || Digits(text, at, 2, zoneMinute));
    }
    return true;
}

// A date at the start of `text`, its end in `at`.
bool DateAt(std::string_view text, std::size_t& at)
{
    int first = 0;
    std::size_t start = at;
    // Four digits in a row settle the order: "2024-3-1" goes on here, while "31.03.2024" stops at
    // its first dot and is read below.
    if (Digits(text, at, 4, first)) {
        // Year first: the marks agree, month then day.
        if (at >= text.size())
            return false;
        const char mark = text[at];
        if (mark != '-' && mark != '/' && mark != '.')
            return false;
        ++at;
        int month = 0;
        int day = 0;
        return ShortNumber(text, at, month) && Mark(text, at, mark) && ShortNumber(text, at, day)
            && DayExists(first, month, day);
    }
    at = start;
    int second = 0;
    int year = 0;
    if (!ShortNumber(text, at, first) || at >= text.size())
        return false;
    const char mark = text[at];
    if (mark != '-' && mark != '/' && mark != '.')
        return false;
    ++at;
    // The second mark must equal the first, so "31.03/2024" is no date, and the year needs all
    // four digits.
    if (!ShortNumber(text, at, second) || !Mark(text, at, mark) || !Digits(text, at, 4, year))
        return false;
    // Day first everywhere; with slashes month first too, as in the United States.
    return DayExists(year, second, first) || (mark == '/' && DayExists(year, first, second));
}

} // namespace

bool LooksLikeDate(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return false;
    text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
    std::size_t at = 0;
    if (!DateAt(text, at))
        return false;
    if (at == text.size())
        return true;
    if (text[at] != 'T' && text[at] != ' ')
        return false;
    ++at;
    // Text left over after the time refuses the cell, as in "2024-03-31 14:05 h".
    return TimeOfDay(text, at) && at == text.size();
}

} // namespace quillon::grid
