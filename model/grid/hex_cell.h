#pragma once
// One cell of the hex grid.
#include <cstdint>

#include "model/grid/movement_costs.h"

class XHexUnit;

struct XHexCell {
    int32_t country = 0;              // 0 for no country
    int32_t terrain = kTerrainWater;  // 0..12
    XHexUnit* unit = nullptr;         // not owned
    int32_t aura1 = 0;                // zones of side 1 covering the hex
    int32_t aura2 = 0;                // zones of side 2 covering the hex
};
