// Reconnect limits on a fake clock, frames 100 ms apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/window/chat_reconnect.h"
#include "core/base/texts/text_table.h"

namespace {

// Ticks from start until the end (exclusive) and lists what happened, "R@15" for a reconnect in
// second 15, "O@15" for going offline, "A@60" for asking.
std::vector<std::string> Frames(XChatReconnectTimer& timer, uint32_t start, uint32_t durationMs,
                                uint32_t stepMs, size_t stopAfter = 100000) {
    std::vector<std::string> events;
    // Time is counted from the start and added to it, so the marks do not depend on the clock's
    // value and the sum may wrap past 32 bits. The event limit is tested before each tick, so the
    // timer is not ticked again after the last wanted event.
    for (uint32_t t = 0; t < durationMs && events.size() < stopAfter; t += stepMs) {
        const uint32_t now = start + t;
        const char* mark = nullptr;
        switch (timer.Tick(now)) {
            case XReconnectAction::kReconnect:
                mark = "R@";
                break;
            case XReconnectAction::kGoOffline:
                mark = "O@";
                break;
            case XReconnectAction::kAskReconnectOrOffline:
                mark = "A@";
                break;
            case XReconnectAction::kNone:
                break;
        }
        // Whole seconds, rounded down: an event at 15900 ms is still marked 15.
        if (mark) events.push_back(mark + std::to_string(t / 1000));
    }
    return events;
}

TEST(ChatReconnectTest, LimitsAreClamped) {
    // Values below 15000, negative ones included, are raised to it, and those above 10000000 are
    // lowered to it. A clan war takes the upper limit whatever is configured, as the row with
    // 30000 shows.
    struct Case {
        int32_t configured;
        bool clanWar;
        int32_t limit;
    } cases[] = {
        {60000, false, 60000},       {5000, false, 15000},    {-1, false, 15000},
        {20000000, false, 10000000}, {30000, true, 10000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampReconnectLimit(c.configured, c.clanWar), c.limit) << c.configured;
}

TEST(ChatReconnectTest, PeriodTextsInSecondsBelowAMinuteElseMinutes) {
    // The number comes first and the unit second. Both are set here, so the expected texts do not
    // depend on a loaded table.
    gTextTable["reconnect_period"] = L"%d %s";
    gTextTable["sec_str"] = L"seconds";
    gTextTable["min_str"] = L"minutes";
    // Divisions round down: 59999 ms is 59 seconds, 150000 ms is 2 minutes and 9999999 ms is 166.
    // The upper limit itself gives an empty text, because it stands for retrying without end.
    struct Case {
        int32_t limit;
        const wchar_t* text;
    } cases[] = {
        {15000, L"15 seconds"}, {59999, L"59 seconds"},    {60000, L"1 minutes"},
        {150000, L"2 minutes"}, {9999999, L"166 minutes"}, {10000000, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReconnectPeriodText(c.limit), c.text) << c.limit;
}

TEST(ChatReconnectTest, AMinuteRetriesAtFifteenThirtyAndFortyFiveSecondsThenAsks) {
    XChatReconnectTimer timer;
    timer.SetLimit(ClampReconnectLimit(60000, false));
    timer.OnDisconnected(1000, true);
    // The run starts at the moment of the loss and stops at the fourth event, the question. At 60
    // seconds the question takes the place of a fourth retry.
    EXPECT_EQ(Frames(timer, 1000, 61000, 100, 4), (std::vector<std::string>{"R@15", "R@30", "R@45", "A@60"}));
    // "Reconnect" gives a new window of the full limit.
    timer.RestartWindow(62000);
    std::string firstQuestion;
    // Looks for the first question and passes over the retries before it, as only the length of
    // the new window matters here.
    for (const auto& e : Frames(timer, 62000, 61000, 100)) {
        if (e[0] == 'A') {
            firstQuestion = e;
            break;
        }
    }
    EXPECT_EQ(firstQuestion, "A@60");
}

TEST(ChatReconnectTest, TheSmallestLimitGoesOfflineAtTheFirstRetryWithoutAsking) {
    XChatReconnectTimer timer;
    timer.SetLimit(ClampReconnectLimit(5000, false));
    // 5000 is raised to 15000, which is also the time of the first retry. The limit wins: no
    // reconnect and no question, and the timer starts from its first tick without a reported loss.
    EXPECT_EQ(Frames(timer, 0, 20000, 100, 1), std::vector<std::string>{"O@15"});
}

TEST(ChatReconnectTest, TheLargestLimitReconnectsWithoutEnd) {
    XChatReconnectTimer timer;
    timer.SetLimit(ClampReconnectLimit(20000000, false));
    // Five hours, past the limit's own length, across the 32-bit clock's wrap.
    const auto events = Frames(timer, 0xFFFFFFFFu - 3600000u, 5u * 3600000u, 1000);
    ASSERT_FALSE(events.empty());
    for (const auto& e : events) ASSERT_EQ(e[0], 'R') << e;
    // Asks for at least one retry in 17 seconds, about 1058 in five hours. A retry every 15
    // seconds would give about 1200, so the bound leaves room for the one-second steps.
    EXPECT_GE(events.size(), 5u * 3600u / 17u);
}

TEST(ChatReconnectTest, AConnectEndsTheStretch) {
    XChatReconnectTimer timer;
    timer.SetLimit(60000);
    // Three retries, at 15, 30 and 45 seconds, with the question still ten seconds away.
    EXPECT_EQ(Frames(timer, 0, 50000, 100).size(), 3u);
    timer.OnConnected();
    // Lost again later: the window starts anew, so no question before another full minute.
    timer.OnDisconnected(500000, true);
    // Ends one second short of the limit. Had the first loss still counted, its 60 seconds would
    // be long over and a question would turn up here.
    const auto events = Frames(timer, 500000, 59000, 100);
    for (const auto& e : events) EXPECT_EQ(e[0], 'R') << e;
}

}  // namespace
