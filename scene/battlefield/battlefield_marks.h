#pragma once
// The marks the battlefield lays on its terrain besides the units: the territory borders, one
// outline per country coloured by the side that holds it, and the surf along the shores. The 3D
// view of the running game makes the same marks from the game's state; the battlefield view makes
// them from a map's grid and a side per country.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/grid/xpos.h"
#include "platform/gfx/gfx_math.h"

class XHexGrid;
class enGeometryEffect;
class enMap;
class enWorld;

// The border of country n is found in the world by this UID plus n.
constexpr int32_t kTerritoryBorderUidBase = 111000;
// Country ids a grid can hold.
constexpr int32_t kLastBorderCountryId = 254;
// The borders' and the surf's materials: alpha-tested decals over the ground and the water, and
// foam added onto the sea.
constexpr int32_t kTerritoryBorderMaterial = 17;
constexpr int32_t kShoreSurfMaterial = 18;
// A stretch of shore carries three strips, the second and third this far behind the first on
// their curves, so that a new wave rolls in while the last one ebbs.
constexpr float kSurfSecondStart = 3.0f;
constexpr float kSurfThirdStart = 5.5f;
// The first strip's start time is drawn from 0 up to this (seconds): one whole wave.
constexpr float kSurfStartSpread = 11.0f;

// Each country's hexes (index = country id, 0..254) in grid order: the first one starts its trace.
std::vector<XPosList> CountryHexesOfGrid(const XHexGrid& grid);
// The border strip of one country's hexes (inner offset 1, width 3, "border.txs", 2.5 over the
// surface, kind 125, the borders' material), not yet coloured, with the creator's reference; null
// when the traced outline is empty or its first line is a single point.
enGeometryEffect* BuildBorderStrip(enMap& map, const XPosList& countryHexes, const XHexGrid& grid);
// Three surf strips ("surf.txs", 1 over the line, kind 303, the given material) along one line,
// starting on their curves at phase, phase + 3 and phase + 5.5 seconds; each is filed in the
// world, which holds it. Answers how many were made.
int32_t BuildSurfStrips(enWorld& world, const std::vector<plat::gfx::Vec3>& line, float phase,
                        int32_t material);

// For every country 1..254 that has hexes in the grid, its traced border as one outline effect
// (inner offset 1, width 3, "border.txs", 2.5 over the surface) in the colour of its side:
// sideOfCountry[n] for country n (0 neutral grey, 1 the first side, 2 the second; a country past
// the end of the list is neutral). Each is filed in the world, which holds it. Answers how many
// were made; countries without a land border to another country make none.
int32_t BuildTerritoryBorders(enMap& map, enWorld& world, const XHexGrid& grid,
                              const std::vector<int32_t>& sideOfCountry);

// Three surf strips ("surf.txs", 1 over the shore line) per shore line of the map, starting on
// their curves at firstStart, firstStart + 3 and firstStart + 5.5 seconds; each is filed in the
// world, which holds it. Answers how many strips were made.
int32_t BuildShoreSurf(enMap& map, enWorld& world, float firstStart);
// A first start time drawn from the game's generator, 0 up to one wave.
float RandomSurfStart();
