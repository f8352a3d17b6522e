#pragma once
// The choices of the own profile page's reconnect selector: never, six periods from 30 seconds to
// 30 minutes, and always; and how a choice and the [network] "ReconnectTimeLimit" setting (in
// milliseconds) stand for each other. Two entries share an id (30 seconds and 30 minutes; never and
// always): entries are told apart by their index or their text, never by id.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kReconnectDefaultMs = 30000;
// The setting that means "always reconnect", and the seconds it stands for on the page.
inline constexpr int32_t kReconnectAlwaysMs = 10000000;
inline constexpr int32_t kReconnectAlwaysSeconds = 10000;

struct XReconnectChoice {
    std::wstring text;
    int32_t id = 0;       // seconds for the 30-second entry, minutes for the others, 0 at the ends
    int32_t seconds = 0;  // 0 never, 10000 always
};

// Never, 30 s, 1, 3, 5, 10 and 30 minutes, always.
std::vector<XReconnectChoice> ReconnectChoices();
// The setting in milliseconds as the page's seconds: 0 below 30 seconds.
int32_t ReconnectSecondsOf(int32_t limitMs);
// The index of the entry for those seconds, -1 when none.
int32_t ReconnectIndexOf(const std::vector<XReconnectChoice>& choices, int32_t seconds);
// The index of the entry of that text, -1 when none.
int32_t ReconnectIndexOfText(const std::vector<XReconnectChoice>& choices, const std::wstring& text);
// The seconds of an entry as the page compares them: 0 never, 10000 always, else the id, times 60
// when the text does not say seconds.
int32_t ReconnectChoiceSeconds(const XReconnectChoice& choice);
// What is stored for an entry: 0 never, 10000000 always, else its period in milliseconds.
int32_t ReconnectChoiceLimitMs(const XReconnectChoice& choice);
