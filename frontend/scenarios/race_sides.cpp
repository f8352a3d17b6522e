/*
 * Maps a side number to static display data; -1 or 7 selects the third entry.
 */
#include "frontend/scenarios/race_sides.h"

const XRaceSide& RaceSideOf(int32_t side) {
    static const XRaceSide kSides[3] = {
        {"FNU", "FNU_badge.dds"},
        {"PL", "League_badge.dds"},
        {"side_random", "RANDOM_badge.dds"},
    };
    return kSides[side == 0 || side == 1 ? side : 2];
}
