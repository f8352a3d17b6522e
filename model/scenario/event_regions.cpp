/*
 * Keeps the list of waiting regions and runs one from match to removal. EnterEventRegion asks
 * FindEventRegion for the first match, notes it for the map and the recorder, drops it and then
 * posts the script event. The read and write functions carry the list in one fixed field order.
 * All functions work on the same global list without a lock, and list order decides which of two
 * overlapping regions fires.
 */
#include "model/scenario/event_regions.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/user_data/log.h"
#include "model/commands/command_screen.h"
#include "model/grid/hex_distance.h"
#include "model/grid/map_effects.h"
#include "model/links/script_event.h"
#include "model/serial_io.h"

std::vector<XEventRegion> gEventRegions;

namespace {
XRegionEnteredRecorder gRegionRecorder;
}

int32_t FindEventRegion(int32_t unitId, int32_t side, XPOS hex) {
    for (const XEventRegion& r : gEventRegions) {
        const bool waits = r.unit <= 0 ? r.side == side : r.unit == unitId;
        if (!waits) continue;
        // Coordinates come from scripts and saves: the distance is taken in 64 bits.
        const int64_t dx = std::abs(static_cast<int64_t>(r.x) - hex.x);
        // From (2, 2) to (2, 4) dx is 0 and dy is 2, so the distance is (0 + 2) / 2 = 1 and a
        // radius of 1 reaches it.
        const int64_t dy = std::abs(static_cast<int64_t>(r.y) - hex.y);
        const int64_t distance = dx > dy ? dx : (dx + dy) / 2;
        if (r.radius >= distance) return r.id;
    }
    return -1;
}

bool WriteEventRegions(XStream& out) {
    if (!serial::WriteI32(out, static_cast<int32_t>(gEventRegions.size()))) return false;
    for (const XEventRegion& r : gEventRegions) {
        for (int32_t v : {r.id, r.unit, r.side, r.radius, r.x, r.y})
            if (!serial::WriteI32(out, v)) return false;
    }
    return true;
}

bool ReadEventRegions(XStream& in) {
    gEventRegions.clear();
    int32_t count = 0;
    if (!serial::ReadI32(in, count)) {
        LogError("ReadEventRegions: no region count");
        return false;
    }
    const int64_t remaining = in.Remaining();
    // A negative remainder skips the size test, so the capped reserve below bounds what a huge
    // count can allocate up front.
    if (count < 0 || (remaining >= 0 && static_cast<int64_t>(count) * kEventRegionBytes > remaining)) {
        LogError("ReadEventRegions: %d regions do not fit in the %lld bytes left", count,
                 static_cast<long long>(remaining));
        return false;
    }
    std::vector<XEventRegion> read;
    read.reserve(static_cast<size_t>(std::min<int32_t>(count, 4096)));
    for (int32_t i = 0; i < count; ++i) {
        int32_t v[6];
        for (int32_t& f : v) {
            if (!serial::ReadI32(in, f)) {
                LogError("ReadEventRegions: region %d of %d is cut short", i, count);
                return false;
            }
        }
        // The stream has the radius fourth, the constructor takes it last, hence v[3] at the end.
        read.emplace_back(v[0], v[1], v[2], v[4], v[5], v[3]);
    }
    // The list is replaced only after the last field, so a short stream leaves it empty, not half
    // filled.
    gEventRegions = std::move(read);
    return true;
}

void SetRegionEnteredRecorder(XRegionEnteredRecorder recorder) {
    gRegionRecorder = std::move(recorder);
}

int32_t EnterEventRegion(XGameData* game, int32_t unitId, int32_t side, XPOS hex, bool show) {
    if (gEventRegions.empty()) return -1;
    const int32_t id = FindEventRegion(unitId, side, hex);
    if (id < 0) return -1;
    gMapEffects.push_back({kMapEffectRegion, id, side, unitId, hex.x, hex.y});
    if (gRegionRecorder) gRegionRecorder(id, side, unitId, hex);
    // The region leaves the list before the event is posted, so the same region cannot match again
    // from there on.
    gEventRegions.erase(std::find_if(gEventRegions.begin(), gEventRegions.end(),
                                     [id](const XEventRegion& r) { return r.id == id; }));
    PostScriptEventFor(game, kScriptEventRegion, id, 1, show, 0);
    return id;
}
