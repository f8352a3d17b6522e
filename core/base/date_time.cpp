/*
 * Converts a calendar record to and from seconds since 1970 and the text forms. Month and day
 * count from zero in the record, so each conversion shifts what its other side counts from one.
 * FromTime and Parse check everything before they call Set, which is how a failure leaves the
 * record unchanged.
 */
#include "core/base/date_time.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

// The number in text[at, at + count) when all of it is decimal digits, else -1.
int32_t Digits(std::string_view text, size_t at, size_t count) {
    // The caller must have checked that the text is long enough; with at most four digits asked
    // for, the value cannot overflow.
    int32_t value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

void XDateTime::Set(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi, int32_t s) {
    year = y;
    month = mo;
    day = d;
    hour = h;
    minute = mi;
    second = s;
}

bool XDateTime::FromTime(int64_t time) {
    const time_t t = static_cast<time_t>(time);
    struct tm local {};
    if (!localtime_r(&t, &local)) return false;
    const int64_t y = int64_t{local.tm_year} + 1900;
    if (y < INT32_MIN || y > INT32_MAX) return false;
    // tm_mon already counts from zero but tm_mday from one, so only the day is shifted.
    Set(static_cast<int32_t>(y), local.tm_mon, local.tm_mday - 1, local.tm_hour, local.tm_min, local.tm_sec);
    return true;
}

int64_t XDateTime::ToTime() const {
    struct tm local {};
    // Stored fields may hold anything; the shifted year and day must still fit tm's ints.
    const int64_t tmYear = int64_t{year} - 1900;
    const int64_t tmDay = int64_t{day} + 1;
    // One bound each is enough: subtracting can only pass the lower end, adding only the upper.
    if (tmYear < INT32_MIN || tmDay > INT32_MAX) return -1;
    local.tm_year = static_cast<int>(tmYear);
    local.tm_mon = month;
    local.tm_mday = static_cast<int>(tmDay);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out itself whether daylight saving applies.
    local.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&local));
}

bool XDateTime::Parse(const char* text) {
    return text != nullptr && Parse(std::string_view(text));
}

bool XDateTime::Parse(std::string_view text) {
    int32_t y, mo, d, h, mi, s;
    // The compact form has a month digit in this place; the size test keeps the index in range.
    if (text.size() >= 5 && text[4] == '-') {
        if (text.size() < 19 || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
            return false;
        }
        y = Digits(text, 0, 4);
        mo = Digits(text, 5, 2);
        d = Digits(text, 8, 2);
        h = Digits(text, 11, 2);
        mi = Digits(text, 14, 2);
        s = Digits(text, 17, 2);
    } else {
        if (text.size() < 14) return false;
        y = Digits(text, 0, 4);
        mo = Digits(text, 4, 2);
        d = Digits(text, 6, 2);
        h = Digits(text, 8, 2);
        mi = Digits(text, 10, 2);
        s = Digits(text, 12, 2);
    }
    // Digits() gives -1 for a non-digit, which every range below refuses.
    if (y < 0 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59) {
        return false;
    }
    // "2007-03-15" is stored as month 2, day 14.
    Set(y, mo - 1, d - 1, h, mi, s);
    return true;
}

std::string XDateTime::Format() const {
    char buffer[96];
    // Six numbers of at most 11 characters and five separators make 71, so even unchecked fields
    // fit; the wider type keeps the added one from overflowing.
    std::snprintf(buffer, sizeof buffer, "%04d-%02lld-%02lld %02d:%02d:%02d", year,
                  static_cast<long long>(month) + 1, static_cast<long long>(day) + 1, hour, minute, second);
    return buffer;
}
