/*
 * Turns a map's country grid and shore lines into strip effects and files them in a world. For
 * borders, control runs from BuildTerritoryBorders through CountryHexesOfGrid, which sorts the
 * hexes by country, to BuildBorderStrip, which traces and builds one outline. Surf goes from
 * BuildShoreSurf to BuildSurfStrips. A new effect starts with its creator's reference, which
 * FileMark gives up once the world has the effect; an effect that got no mesh is released at once.
 */
#include "scene/battlefield/battlefield_marks.h"

#include "core/base/random.h"
#include "model/grid/hex_grid.h"
#include "scene/effects/builders/geometry_builders.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/terrain/map.h"
#include "scene/world/world.h"

namespace {

// The record the 3D view builds territory borders with.
enStripGeometryRecord BorderRecord() {
    enStripGeometryRecord record;
    record.innerOffset = 1.0f;
    record.width = 3.0f;
    record.textureName = "border.txs";
    record.terrainFlag = 0;
    record.heightOffset = 2.5f;
    return record;
}

// Files a freshly built mark in the world, which keeps the only reference.
void FileMark(enWorld& world, enGeometryEffect* mark) {
    mark->update(0.0f);
    world.addTransform(mark);
    mark->Release();
}

}  // namespace

std::vector<XPosList> CountryHexesOfGrid(const XHexGrid& grid) {
    // One slot more than the highest id lets a country id index the list directly. Slot 0 stays
    // empty, since ids below 1 are skipped.
    std::vector<XPosList> hexes(kLastBorderCountryId + 1);
    for (int32_t y = 0; y < grid.GetHeight(); ++y) {
        // Only cells whose x and y have the same parity are visited: row 0 takes x = 0, 2, 4 and
        // row 1 takes x = 1, 3, 5.
        for (int32_t x = y & 1; x < grid.GetWidth(); x += 2) {
            const int32_t id = grid.GetCountryId(x, y);
            if (id > 0 && id <= kLastBorderCountryId) hexes[static_cast<size_t>(id)].push_back({x, y});
        }
    }
    return hexes;
}

enGeometryEffect* BuildBorderStrip(enMap& map, const XPosList& countryHexes, const XHexGrid& grid) {
    if (countryHexes.empty()) return nullptr;
    enStripGeometryRecord record = BorderRecord();
    map.buildHexOutline(record.polylines, countryHexes, grid);
    if (record.polylines.empty() || record.polylines.front().size() < 2) return nullptr;
    auto* border = new enGeometryEffect();
    buildOutlineGeometry(*border, record);
    // The builder reports failure only by leaving the mesh null. The effect has not reached the
    // world yet, so its sole reference is dropped here.
    if (!border->mesh) {
        border->Release();
        return nullptr;
    }
    border->setMaterial(kTerritoryBorderMaterial);
    return border;
}

int32_t BuildSurfStrips(enWorld& world, const std::vector<plat::gfx::Vec3>& line, float phase, int32_t material) {
    int32_t made = 0;
    // With phase 2 the three strips start at 2, 5 and 7.5. One that gets no mesh is left out of
    // the count and the others still go on.
    for (float start : {phase, phase + kSurfSecondStart, phase + kSurfThirdStart}) {
        enStripGeometryRecord record;
        record.polylines = {line};
        record.textureName = "surf.txs";
        record.heightOffset = 1.0f;
        record.phase = start;
        auto* strip = new enGeometryEffect();
        buildStripGeometry(*strip, record);
        if (!strip->mesh) {
            strip->Release();
            continue;
        }
        strip->setMaterial(material);
        strip->effectKind = kKindStripGeometry;
        FileMark(world, strip);
        ++made;
    }
    return made;
}

int32_t BuildTerritoryBorders(enMap& map, enWorld& world, const XHexGrid& grid,
                              const std::vector<int32_t>& sideOfCountry) {
    const std::vector<XPosList> hexes = CountryHexesOfGrid(grid);
    int32_t made = 0;
    for (int32_t id = 1; id <= kLastBorderCountryId; ++id) {
        enGeometryEffect* border = BuildBorderStrip(map, hexes[static_cast<size_t>(id)], grid);
        if (!border) continue;
        // With a list of three entries, country 2 reads entry 2 and country 3 falls back to 0.
        const int32_t side =
            static_cast<size_t>(id) < sideOfCountry.size() ? sideOfCountry[static_cast<size_t>(id)] : 0;
        // Colour and UID are set before FileMark, which gives up this function's reference.
        // Country 7 gets UID 111007.
        border->setSideColors(side, side);
        border->uid = kTerritoryBorderUidBase + id;
        FileMark(world, border);
        ++made;
    }
    return made;
}

int32_t BuildShoreSurf(enMap& map, enWorld& world, float firstStart) {
    int32_t made = 0;
    for (const enMap::PointLine& shore : map.shoreLines) {
        if (shore.size() < 2) continue;
        made += BuildSurfStrips(world, shore, firstStart, kShoreSurfMaterial);
    }
    return made;
}

float RandomSurfStart() {
    // Both operands become float before dividing, as an integer division would lose the fraction.
    // A draw of half kRandMax gives 5.5.
    return static_cast<float>(XRand()) / static_cast<float>(kRandMax) * kSurfStartSpread;
}
