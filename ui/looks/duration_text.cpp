/*
 * Splits a number of seconds into days, hours, minutes and seconds and fills them into texts found
 * by key, with the day word chosen to suit the number.
 */
#include "ui/looks/duration_text.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"

const char* DayWordKey(int32_t n) {
    if (n == 1) return "day_txt";
    // Tested before the last digit: 12 takes "days_txt", while 22 goes on to "days_txt_234".
    if (n >= 10 && n <= 20) return "days_txt";
    const int32_t last = n % 10;
    if (n >= 0 && last >= 2 && last <= 4) return "days_txt_234";
    return "days_txt";
}

std::wstring FormatDurationText(int32_t seconds, const std::string& key, int32_t secondsFrom) {
    if (seconds < 0) return {};
    // For example, 93784 seconds give 1 day, 2 hours, 3 minutes and 4 seconds.
    const int32_t days = seconds / 86400;
    const int32_t hours = seconds % 86400 / 3600;
    const int32_t minutes = seconds % 3600 / 60;
    const int32_t rest = seconds % 60;
    std::wstring text = days > 0 ? FormatText(GetText(key), days, GetText(DayWordKey(days)), hours, minutes, rest)
                                 : FormatText(GetText(key + "_no_days"), hours, minutes, rest);
    if (secondsFrom > 0)
        text += FormatText(GetText(key + "_frost"), secondsFrom / 3600 % 24, secondsFrom / 60 % 60,
                           secondsFrom % 60);
    return text;
}
