#pragma once
// The spreads that make up the threat of a country where guerrillas may rise, by its guerrilla
// points: from its land hexes (inner), its water hexes (outer) or both, each with a value, the ring
// radius around what the start hexes reach, the movement class of the reach and its budget.
#include <cstdint>

#include "model/grid/xpos.h"

template <class Spread>
void ai2ForEachGuerrillaSpread(int32_t points, const XPosList& inner, const XPosList& outer, Spread&& spread) {
    XPosList all = inner;
    all.insert(all.end(), outer.begin(), outer.end());
    spread(inner, points, 1, 0, 10);
    if (points >= 2) {
        spread(inner, points, 2, 0, 10);
        spread(outer, points / 2, 2, 3, 30);
    }
    if (points >= 3) spread(all, (points / 3) * 2, 1, 2, 30);
    if (points >= 4) spread(inner, (points / 4) * 3, 4, 0, 10);
    if (points >= 5) spread(outer, (points / 5) * 3, 3, 3, 40);
}
