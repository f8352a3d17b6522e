#pragma once
// A calendar date and time as exchanged with the game server and in chat messages: part of the
// game, challenge and account records, six 32-bit fields in this order.
#include <cstdint>
#include <string>
#include <string_view>

struct XDateTime {
    int32_t year = 0;    // full year, for instance 2007
    int32_t month = 0;   // 0-11
    int32_t day = 0;     // day of month minus one, 0-30
    int32_t hour = 0;    // 0-23
    int32_t minute = 0;  // 0-59
    int32_t second = 0;  // 0-59

    // Stores the six values as given (month 0-11, day 0-30).
    void Set(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);

    // From seconds since 1970 through the local time zone. False, record unchanged, when the
    // time cannot be represented.
    bool FromTime(int64_t time);
    // Back to seconds since 1970 through the local time zone, daylight saving decided by the
    // conversion; -1 when the record does not name a representable time.
    int64_t ToTime() const;

    // Reads "YYYY-MM-DD hh:mm:ss" (told by the '-' as fifth character) or the fourteen digits
    // "YYYYMMDDhhmmss"; characters after those are not read. Every field must be digits, the
    // separators in place, and each value in its calendar range (month 1-12, day 1-31, hour 0-23,
    // minute and second 0-59). False, with the record unchanged, for anything else.
    bool Parse(std::string_view text);
    bool Parse(const char* text);

    // The separated form that Parse reads: "YYYY-MM-DD hh:mm:ss", calendar month and day.
    std::string Format() const;

    bool operator==(const XDateTime&) const = default;
};
static_assert(sizeof(XDateTime) == 24, "XDateTime is six 32-bit fields");
