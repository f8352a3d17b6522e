/*
 * Scatters plants by rejection over a map. Candidate hexes are flood-filled into regions, and
 * ThrowVegetation, which calls that step itself, draws a group per region and returns the
 * surviving throws as plain data. PlantVegetation is a separate last step that turns such a list
 * into scene effects. All randomness comes from the shared XRand, so adding, dropping or
 * reordering a draw changes the layout that a given generator state produces.
 */
#include "scene/editor/vegetation_generator.h"

#include <cmath>
#include <deque>

#include "core/base/random.h"
#include "model/grid/hex_distance.h"
#include "model/grid/hex_grid.h"
#include "scene/links/effects_factory_link.h"
#include "scene/links/scene_view.h"
#include "scene/links/terrain_alignment.h"
#include "scene/terrain/map.h"
#include "scene/transform.h"

namespace gfx = plat::gfx;

namespace {

bool IsVegetationTerrain(int32_t terrain) {
    return terrain == kVegetationTerrainA || terrain == kVegetationTerrainB;
}

}  // namespace

const std::vector<enPlantingGroup>& VegetationSet(int32_t set) {
    // Each entry reads {count, {{kind, radius}, ...}}. The count must equal the number of pairs
    // filled in, because ThrowVegetation picks an index modulo count: too large a count would pick
    // a zeroed pair, and a count of 0 would divide by zero.
    static const std::vector<enPlantingGroup> set2 = {
        {1, {{316, 36}}},
        {1, {{318, 30}}},
        {4, {{316, 36}, {318, 30}, {306, 30}, {317, 15}}},
    };
    static const std::vector<enPlantingGroup> set3 = {{3, {{324, 38}, {325, 30}, {326, 38}}}};
    static const std::vector<enPlantingGroup> set4 = {{2, {{304, 36}, {305, 30}}}};
    if (set == 3) return set3;
    if (set == 4) return set4;
    return set2;
}

std::vector<std::vector<XPOS>> BuildVegetationRegions(const XHexGrid& grid) {
    const int32_t w = grid.GetWidth(), h = grid.GetHeight();
    // 1 for a candidate not yet in a region.
    std::vector<uint8_t> open(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::vector<XPOS> candidates;
    for (int32_t row = 0; row < h; ++row) {
        for (int32_t col = 0; col < w; ++col) {
            // Validity is tested first, so the terrain is only asked for hexes the grid accepts.
            if (!grid.IsValidHex(col, row) || !IsVegetationTerrain(grid.GetTerrainAt(XPOS(col, row))))
                continue;
            candidates.push_back(XPOS(col, row));
            open[static_cast<size_t>(row) * w + col] = 1;
        }
    }
    // A region takes every candidate linked to it by steps of at most three hexes, whatever the
    // order they are found in; regions start at the first candidate left, so their order is that of
    // the rows.
    std::vector<std::vector<XPOS>> regions;
    // A candidate that an earlier region has swallowed is already closed and starts nothing.
    for (const XPOS& seed : candidates) {
        if (!open[static_cast<size_t>(seed.y) * w + seed.x]) continue;
        std::vector<XPOS> region{seed};
        open[static_cast<size_t>(seed.y) * w + seed.x] = 0;
        // The region doubles as the queue of the search: hexes appended in the loop are visited by
        // later turns. It is walked by index because push_back may move the storage.
        for (size_t next = 0; next < region.size(); ++next) {
            // A copy, since a reference into region could dangle after the push_back below.
            const XPOS at = region[next];
            // The window of 13 rows by 7 columns only narrows the search; HexDistance decides who
            // joins.
            for (int32_t dy = -2 * kVegetationRegionReach; dy <= 2 * kVegetationRegionReach; ++dy) {
                for (int32_t dx = -kVegetationRegionReach; dx <= kVegetationRegionReach; ++dx) {
                    const int32_t col = at.x + dx, row = at.y + dy;
                    if (col < 0 || row < 0 || col >= w || row >= h) continue;
                    if (!open[static_cast<size_t>(row) * w + col]) continue;
                    if (HexDistance(at.x, at.y, col, row) > kVegetationRegionReach) continue;
                    // Closed on joining rather than on being visited, so no hex is queued twice.
                    open[static_cast<size_t>(row) * w + col] = 0;
                    region.push_back(XPOS(col, row));
                }
            }
        }
        regions.push_back(std::move(region));
    }
    return regions;
}

std::vector<enVegetationPlant> ThrowVegetation(const XHexGrid& grid, const enMap& map, int32_t set,
                                               int32_t throws) {
    const std::vector<enPlantingGroup>& groups = VegetationSet(set);
    const std::vector<std::vector<XPOS>> regions = BuildVegetationRegions(grid);
    const int32_t w = grid.GetWidth(), h = grid.GetHeight();
    // Regions are numbered from 1 here and 0 means no region, which leaves entry 0 of regionGroup
    // unused.
    std::vector<int32_t> regionMap(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::vector<int32_t> regionGroup(regions.size() + 1, 0);
    for (size_t r = 0; r < regions.size(); ++r) {
        for (const XPOS& hex : regions[r])
            regionMap[static_cast<size_t>(hex.y) * w + hex.x] = static_cast<int32_t>(r + 1);
        regionGroup[r + 1] = XRand() % static_cast<int32_t>(groups.size());
    }

    std::vector<enVegetationPlant> plants;
    if (regions.empty()) return plants;
    // Throws land between the margins: a map no wider or deeper than both margins has no room.
    const float spanX = map.getWorldWidth() - 2.0f * kVegetationMargin;
    const float spanZ = map.getWorldDepth() - 2.0f * kVegetationMargin;
    // The negated comparisons also turn away NaN, and the upper bound keeps the casts to int32_t
    // in range. The lower bound keeps both moduli at 1 or more.
    if (!(spanX >= 1.0f) || !(spanZ >= 1.0f) || spanX > 1e9f || spanZ > 1e9f) return plants;
    const auto rangeX = static_cast<int32_t>(spanX), rangeZ = static_cast<int32_t>(spanZ);

    for (int32_t t = 0; t < throws; ++t) {
        // The map extends towards negative z. With a width and depth of 1000 the ranges are 900,
        // so x falls in 50..949 and z in -949..-50.
        const int32_t x = XRand() % rangeX + kVegetationMargin;
        const int32_t z = -kVegetationMargin - XRand() % rangeZ;
        enHexCoord hex;
        map.worldToHex(&hex, gfx::Vec3{static_cast<float>(x), 0.0f, static_cast<float>(z)});
        if (!grid.IsValidHex(hex.col, hex.row)) continue;
        const int32_t region = regionMap[static_cast<size_t>(hex.row) * w + hex.col];
        if (region == 0) continue;
        const enPlantingGroup& group = groups[regionGroup[region]];
        const enPlantKind& pick = group.pairs[XRand() % group.count];
        // Squares are kept in 64 bits, as world distances squared can pass the 32-bit range.
        const int64_t q2 = static_cast<int64_t>(pick.radius) * pick.radius;
        bool crowded = false;
        for (const enVegetationPlant& p : plants) {
            const int64_t dx = p.x - x, dz = p.z - z;
            // The squared distance is held against the sum of the squared radii, so two plants may
            // stand closer than their radii added. Radii 36 and 30 give 1296 + 900 = 2196, a
            // spacing of about 46.9 instead of 66. A plant exactly at the limit is accepted.
            if (dz * dz + dx * dx < static_cast<int64_t>(p.radius) * p.radius + q2) {
                crowded = true;
                break;
            }
        }
        if (!crowded) plants.push_back({x, z, pick.kind, pick.radius});
    }
    return plants;
}

void PlantVegetation(const std::vector<enVegetationPlant>& plants) {
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    enSceneView* view = GetSceneView();
    if (!factory || !view) return;
    for (const enVegetationPlant& plant : plants) {
        enTransform* effect = factory->createEffect(plant.kind, nullptr, nullptr);
        if (!effect) continue;
        const gfx::Vec3 at{static_cast<float>(plant.x), 100.0f, static_cast<float>(plant.z)};
        effect->setLocalPositionVector(at);
        // A random point in the square from -1 to 1, scaled to unit length below, gives the
        // heading.
        float u = static_cast<float>(XRand()) / kRandMax * 2 - 1;
        float w = static_cast<float>(XRand()) / kRandMax * 2 - 1;
        const float length = std::sqrt(u * u + w * w);
        if (length > 0) {
            u /= length;
            w /= length;
        } else {
            u = 1;
        }
        const gfx::Vec3 lookAt{at.x + u, at.y, at.z + w};
        // The position must be set before this call: the look-at point lies one unit from it, at
        // the same height.
        AlignToTerrain(*effect, &lookAt);
        view->addTransform(effect);
        // Gives up this function's own reference once the view has been handed the effect.
        effect->Release();
    }
}
