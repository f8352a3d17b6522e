/*
 * Holds the one registered set of online links and supplies the offline set while there is none,
 * so callers need no null check.
 */
#include "frontend/root/online_links.h"

#include "core/base/user_data/settings.h"

namespace {

XOfflineLinks gOfflineLinks;
XOnlineLinks* gOnlineLinks = nullptr;

// The interval the lobby starts with when none is stored.
constexpr int32_t kDefaultAutoRefreshSeconds = 60;

}  // namespace

int32_t XOfflineLinks::GetAutoRefreshInterval() {
    int32_t seconds = GetSettingInt("network", "autorefresh", kDefaultAutoRefreshSeconds);
    int32_t clamped = seconds;
    // Zero and negative values pass unchanged. A stored 10 becomes 30 and 7200 becomes 1800, and
    // only such a changed value is written back.
    if (clamped >= 1 && clamped < 30) clamped = 30;
    if (clamped > 1800) clamped = 1800;
    if (clamped != seconds) SetSettingInt("network", "autorefresh", clamped);
    return clamped;
}

XOnlineLinks* GetOnlineLinks() {
    return gOnlineLinks ? gOnlineLinks : &gOfflineLinks;
}

void SetOnlineLinks(XOnlineLinks* links) {
    gOnlineLinks = links;
}
