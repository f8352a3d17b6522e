#pragma once
// The scripted event regions of the running scenario: circles of hexes waiting for a unit of one
// side (or one particular unit). The first matching unit to stand in one fires "OnRegion" once
// and the region is gone. Scripts add and delete them through commands, so that the history
// carries them; the in-game screen keeps the list in its phase snapshots and saved games in the
// stream form below.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/base/streams/stream.h"
#include "model/grid/xpos.h"

class XGameData;

struct XEventRegion {
    int32_t id = -1;
    int32_t unit = 0;  // 0 or below: any unit of the side
    int32_t side = 0;  // 1 red, else green
    int32_t x = -1;
    int32_t y = -1;
    int32_t radius = -1;

    XEventRegion() = default;
    XEventRegion(int32_t id_, int32_t unit_, int32_t side_, int32_t x_, int32_t y_, int32_t radius_)
        : id(id_), unit(unit_), side(side_), x(x_), y(y_), radius(radius_) {}
    // The scripts' region record (nID, nUnitID, nColor, x, y, radius) converts field by field.
    template <class Record, class = decltype(Record::nID)>
    XEventRegion(const Record& r) : XEventRegion(r.nID, r.nUnitID, r.nColor, r.x, r.y, r.radius) {}

    friend bool operator==(const XEventRegion&, const XEventRegion&) = default;
};

// In insertion order; ids are unique (adding an id in use replaces the old record at the end).
extern std::vector<XEventRegion> gEventRegions;

// Bytes of one region in the stream: six int32.
inline constexpr int32_t kEventRegionBytes = 24;

// The id of the first region that waits for this unit (or for any unit of its side) and whose
// radius reaches the hex; -1 when none.
int32_t FindEventRegion(int32_t unitId, int32_t side, XPOS hex);

// int32 count, then per region id, unit, side, radius, column, row (int32 LE each).
bool WriteEventRegions(XStream& out);
// Empties the list, then reads the stored regions in order. A negative count, or one that the
// bytes left in the stream cannot hold, is refused with one log line and leaves the list empty.
bool ReadEventRegions(XStream& in);

// What the scripts keep of a region that fired: the scenario layer registers it.
using XRegionEnteredRecorder = std::function<void(int32_t regionId, int32_t side, int32_t unitId, XPOS hex)>;
void SetRegionEnteredRecorder(XRegionEnteredRecorder recorder);

// The region test of a unit standing on a hex: a matching region is recorded, removed (it fires
// once) and, when the in-game screen shows the game, "OnRegion" is posted for it. Returns the
// region id, or -1 when none matched.
int32_t EnterEventRegion(XGameData* game, int32_t unitId, int32_t side, XPOS hex, bool show);
