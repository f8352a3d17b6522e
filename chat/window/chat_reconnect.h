#pragma once
// When the chat tries its connection again: every 15 seconds within a time limit, after which the
// player chooses between another full period and going offline. The smallest limit goes offline at
// the first retry point without asking; the largest reconnects without end. Driven once per frame
// with the millisecond clock, so it runs on any clock a test gives it.
#include <cstdint>
#include <string>

inline constexpr int32_t kMinReconnectLimitMs = 15000;
inline constexpr int32_t kEndlessReconnectLimitMs = 10000000;
inline constexpr int32_t kDefaultReconnectLimitMs = 30000;
inline constexpr uint32_t kReconnectRetryMs = 15000;

// The limit as the player reads it: "reconnect_period" with whole seconds below a minute, else whole
// minutes; empty for the endless limit, which has no period.
std::wstring ReconnectPeriodText(int32_t limitMs);

// The configured limit clamped to 15 s .. the endless value; clan-war play always reconnects.
int32_t ClampReconnectLimit(int32_t configuredMs, bool clanWar);

enum class XReconnectAction {
    kNone,
    kReconnect,              // try the connection again
    kGoOffline,              // switch the chat off without asking
    kAskReconnectOrOffline,  // the limit has passed: ask the player
};

class XChatReconnectTimer {
public:
    void SetLimit(int32_t limitMs) { limit_ = limitMs; }
    int32_t Limit() const { return limit_; }
    // A completed connect ends the stretch without connection.
    void OnConnected() { windowStart_ = kNotRunning; }
    // Every disconnect starts a window, when the chat is on and the limit positive.
    void OnDisconnected(uint32_t now, bool chatOn);
    // The chat switched off: no window.
    void OnChatOff() { windowStart_ = kNotRunning; }
    // The player chose to go on trying: a new window of the full limit.
    void RestartWindow(uint32_t now) { windowStart_ = now; }
    // One frame without connection.
    XReconnectAction Tick(uint32_t now);

private:
    static constexpr int64_t kNotRunning = -1;
    int32_t limit_ = kDefaultReconnectLimitMs;
    int64_t windowStart_ = kNotRunning;
    int64_t retryStart_ = kNotRunning;
};
