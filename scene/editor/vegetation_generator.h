#pragma once
// The vegetation generator of the decoration editor: groups the hexes of hills and mountains into
// regions (hexes within three steps of each other), gives each region one planting group of the
// chosen set, throws random points over the map and keeps those that land in a region and leave
// every earlier plant its room, then plants an effect of the group's kinds at each.
//
// A single blocking pass on the main thread; it runs on the map maker's key press only.
#include <cstdint>
#include <vector>

#include "model/grid/xpos.h"

class XHexGrid;
class enMap;

// One kind of plant and the room it claims, in world units.
struct enPlantKind {
    int32_t kind = 0;
    int32_t radius = 0;
};

// Up to five kinds, one of which each plant of a region of the group is.
struct enPlantingGroup {
    int32_t count = 0;
    enPlantKind pairs[5];
};

// An accepted throw.
struct enVegetationPlant {
    int32_t x = 0;
    int32_t z = 0;
    int32_t kind = 0;
    int32_t radius = 0;
    bool operator==(const enVegetationPlant&) const = default;
};

constexpr int32_t kVegetationThrows = 99999;
// Terrains that bear vegetation: hills and mountains.
constexpr int32_t kVegetationTerrainA = 8;
constexpr int32_t kVegetationTerrainB = 6;
// Hexes this close (in hex steps) belong to one region.
constexpr int32_t kVegetationRegionReach = 3;
// Throws keep this far inside the map's edges.
constexpr int32_t kVegetationMargin = 50;

// The groups of a set (2, 3 or 4; any other number gives set 2).
const std::vector<enPlantingGroup>& VegetationSet(int32_t set);

// Steps 1 and 2: the candidate hexes (rows from 0, columns from 0) grouped into regions, each
// region's hexes in the order they joined it.
std::vector<std::vector<XPOS>> BuildVegetationRegions(const XHexGrid& grid);

// Steps 1 to 4: the accepted plants in acceptance order. Random numbers come from the game's
// generator: one per region (its group), then per throw two (x, z) and, in a region, one (kind).
// A map of width or depth of 100 or less has no room inside its margins and gets no throw.
std::vector<enVegetationPlant> ThrowVegetation(const XHexGrid& grid, const enMap& map, int32_t set,
                                               int32_t throws = kVegetationThrows);

// Step 5: an effect of each plant's kind, at (x, 100, z), turned to a random heading and set on the
// terrain, added to the view's world. Without an effects factory or a view nothing is planted.
void PlantVegetation(const std::vector<enVegetationPlant>& plants);
