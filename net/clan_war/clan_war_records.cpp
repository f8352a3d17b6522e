#include "net/clan_war/clan_war_records.h"

#include "net/files/net_clock.h"
#include "net/store/server_time.h"

namespace {
// How long a cluster stays with the clan that took it, in seconds.
constexpr int64_t kClusterHoldSeconds = 86400;
}  // namespace

bool XClanWarClusterRecord::IsOpenFor(int32_t clanId) const {
    if (IsLowLevel()) return true;
    if (HolderRef() < 1) return false;
    if (SecondsSince(Stamp()) < kClusterHoldSeconds) return HolderRef() == clanId;
    return true;
}

XClanWarEventRecord XClanWarEventRecord::New() {
    XClanWarEventRecord record;
    XDateTime now;
    if (now.FromTime(NetNow())) record.SetTime(now);
    return record;
}
