/*
 * Builds the selector's entries from the text table and converts between an entry, its seconds and
 * the stored milliseconds. A stored 300000 becomes 300 seconds, which finds the 5-minute entry;
 * that entry's id 5 leads back to 300 and then 300000.
 */
#include "lobby/profile/reconnect_choice.h"

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"

namespace {

constexpr int32_t kReconnectPeriods[] = {30, 60, 180, 300, 600, 1800};
constexpr int32_t kReconnectMinute = 60;
constexpr int32_t kReconnectShortestMs = 30000;

bool ReconnectSaysSeconds(const std::wstring& text) {
    const std::wstring seconds = GetText("sec_str");
    // An empty unit text has to be ruled out first: find would report it at position 0 and every
    // entry would count as seconds.
    return !seconds.empty() && text.find(seconds) != std::wstring::npos;
}

}  // namespace

std::vector<XReconnectChoice> ReconnectChoices() {
    std::vector<XReconnectChoice> choices;
    choices.push_back({GetText("no_reconnect"), 0, 0});
    for (const int32_t period : kReconnectPeriods) {
        const bool minutes = period >= kReconnectMinute;
        const int32_t shown = minutes ? period / kReconnectMinute : period;
        // Period 30 is shown as 30 with the seconds unit, 180 as 3 with the minutes unit; the last
        // field stays in seconds.
        choices.push_back(
            {FormatText(GetText("reconnect_period"), shown, GetText(minutes ? "min_str" : "sec_str")), shown, period});
    }
    choices.push_back({GetText("always_reconnect"), 0, kReconnectAlwaysSeconds});
    return choices;
}

int32_t ReconnectSecondsOf(int32_t limitMs) {
    // Fractions are cut: 45500 gives 45, for which no entry exists. The "always" setting needs no
    // case of its own, as 10000000 / 1000 is 10000.
    return limitMs >= kReconnectShortestMs ? limitMs / 1000 : 0;
}

int32_t ReconnectIndexOf(const std::vector<XReconnectChoice>& choices, int32_t seconds) {
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].seconds == seconds) return static_cast<int32_t>(i);
    return -1;
}

int32_t ReconnectIndexOfText(const std::vector<XReconnectChoice>& choices, const std::wstring& text) {
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].text == text) return static_cast<int32_t>(i);
    return -1;
}

int32_t ReconnectChoiceSeconds(const XReconnectChoice& choice) {
    // Both ends have id 0, so the multiplication below could not tell them apart.
    if (choice.seconds == 0 || choice.seconds == kReconnectAlwaysSeconds) return choice.seconds;
    return ReconnectSaysSeconds(choice.text) ? choice.id : choice.id * kReconnectMinute;
}

int32_t ReconnectChoiceLimitMs(const XReconnectChoice& choice) {
    if (choice.seconds == kReconnectAlwaysSeconds) return kReconnectAlwaysMs;
    return ReconnectChoiceSeconds(choice) * 1000;
}
