// Dates arrive from the game server and in chat messages. A parsed date must be in range and
// print back to a text that parses to the same record; a refused one must leave the record alone.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/base/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    XDateTime date;
    date.Set(1999, 5, 6, 7, 8, 9);
    const XDateTime before = date;
    if (!date.Parse(text)) {
        if (!(date == before)) std::abort();
    } else {
        if (date.month < 0 || date.month > 11 || date.day < 0 || date.day > 30 || date.hour < 0 ||
            date.hour > 23 || date.minute < 0 || date.minute > 59 || date.second < 0 || date.second > 59) {
            std::abort();
        }
        XDateTime again;
        if (!again.Parse(date.Format()) || !(again == date)) std::abort();
        date.ToTime();
    }
    // Records received whole may hold any field values; converting and printing them must hold up.
    if (size >= sizeof(XDateTime)) {
        XDateTime raw;
        std::memcpy(&raw, data, sizeof raw);
        raw.ToTime();
        raw.Format();
    }
    return 0;
}
