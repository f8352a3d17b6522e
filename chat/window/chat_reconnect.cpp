#include "chat/window/chat_reconnect.h"

#include <algorithm>

#include "core/base/texts/text_format.h"
#include "core/base/texts/text_table.h"

namespace {

// Milliseconds since a start on the wrapping 32-bit clock.
uint32_t Since(int64_t start, uint32_t now) {
    return now - static_cast<uint32_t>(start);
}

}  // namespace

std::wstring ReconnectPeriodText(int32_t limitMs) {
    if (limitMs >= kEndlessReconnectLimitMs) return {};
    int32_t value = limitMs / 1000;
    const char* unit = "sec_str";
    if (value >= 60) {
        value = limitMs / 60000;
        unit = "min_str";
    }
    return FormatText(GetText("reconnect_period"), value, GetText(unit));
}

int32_t ClampReconnectLimit(int32_t configuredMs, bool clanWar) {
    if (clanWar) return kEndlessReconnectLimitMs;
    return std::clamp(configuredMs, kMinReconnectLimitMs, kEndlessReconnectLimitMs);
}

void XChatReconnectTimer::OnDisconnected(uint32_t now, bool chatOn) {
    if (limit_ > 0 && chatOn && windowStart_ == kNotRunning) windowStart_ = now;
}

XReconnectAction XChatReconnectTimer::Tick(uint32_t now) {
    if (windowStart_ == kNotRunning) windowStart_ = now;
    // The endless limit never runs out, however long the stretch.
    if (limit_ < kEndlessReconnectLimitMs && Since(windowStart_, now) > static_cast<uint32_t>(limit_)) {
        windowStart_ = kNotRunning;
        return limit_ > kMinReconnectLimitMs ? XReconnectAction::kAskReconnectOrOffline
                                             : XReconnectAction::kNone;
    }
    if (retryStart_ == kNotRunning) retryStart_ = now;
    if (Since(retryStart_, now) > kReconnectRetryMs) {
        retryStart_ = kNotRunning;
        return limit_ <= kMinReconnectLimitMs ? XReconnectAction::kGoOffline : XReconnectAction::kReconnect;
    }
    return XReconnectAction::kNone;
}
