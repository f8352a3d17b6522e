#pragma once
// Duration texts of the lists and the lobby: a number of seconds as days, hours, minutes and
// seconds in the format texts of a text key.
#include <cstdint>
#include <string>

// The key of the word "day" for a number: 1 "day_txt"; 10..20 "days_txt"; otherwise
// "days_txt_234" when the number ends in 2, 3 or 4 (not negative), else "days_txt".
const char* DayWordKey(int32_t n);

// Empty for negative seconds. Under one day the text of key + "_no_days" filled with hours,
// minutes and seconds; otherwise the text of key filled with days, the day word's text, hours,
// minutes and seconds. When secondsFrom is above 0 the text of key + "_frost" filled with its
// hours (modulo 24), minutes and seconds is appended.
std::wstring FormatDurationText(int32_t seconds, const std::string& key, int32_t secondsFrom);
