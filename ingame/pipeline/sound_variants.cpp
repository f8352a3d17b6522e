/*
 * Chooses which variant of an event's sound group to play and tells which groups stay silent
 * during playback. DrawSoundVariant finds the group's row in a table and stores its choice in that
 * row's last field, so the next draw for the same group depends on this one.
 */
#include "ingame/pipeline/sound_variants.h"

#include <array>

#include "core/base/random.h"

namespace {

struct XSoundGroup {
    int32_t group;
    int32_t count;
    int32_t last;
};

std::array<XSoundGroup, 27> gSoundGroups = {{
    {754, 4, 0}, {758, 3, 0},  {770, 3, 0},  {774, 1, 0}, {751, 3, 0}, {745, 6, 0}, {730, 7, 0},
    {722, 8, 0}, {737, 8, 0},  {773, 1, 0},  {594, 14, 0}, {620, 12, 0}, {608, 12, 0}, {647, 9, 0},
    {656, 8, 0}, {686, 7, 0},  {693, 8, 0},  {701, 7, 0}, {708, 6, 0}, {714, 8, 0}, {761, 3, 0},
    {764, 3, 0}, {767, 1, 0},  {768, 2, 0},  {592, 1, 0}, {593, 1, 0}, {775, 0, 0},
}};

}  // namespace

bool IsQuietInPlayback(int32_t group) {
    switch (group) {
        case 754: case 758: case 761: case 764: case 767: case 768: case 770: case 774:
            return true;
        default:
            return false;
    }
}

int32_t DrawSoundVariant(int32_t group) {
    for (XSoundGroup& entry : gSoundGroups) {
        if (entry.group != group) continue;
        if (entry.count <= 0) return kNoSoundVariant;
        int32_t index = XRand() % entry.count;
        // A repeat moves on to the next variant and wraps at the end: for group 754 with last 3, a
        // drawn 3 becomes 0 and 754 is returned.
        if (index == entry.last) index = (index + 1) % entry.count;
        entry.last = index;
        return group + index;
    }
    return kNoSoundVariant;
}
