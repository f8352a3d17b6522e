/*
 * Builds a hex terrain map from script calls and converts between hexes, world points and heights.
 * The loaders depend on order: setDimensions makes the patch grid that loadPatch fills, loadPatch
 * reads a texture that loadEnvironment stores, and loadHeightmap takes its scales from the world
 * size of that moment. Height lookups pass through fieldHeight, which turns a world point into
 * fractions of the height field. Border lines go from buildHexOutline through smoothBorderLine to
 * a cache of offsets that all lines share.
 */
#include "scene/terrain/map.h"

#include <cmath>
#include <utility>

#include "core/base/user_data/log.h"
#include "core/files/resource_file.h"
#include "core/files/resource_manager.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/gfx/textures/texture.h"
#include "model/grid/hex_grid.h"
#include "scene/effect.h"
#include "scene/effects_creation_parameters.h"
#include "scene/links/effects_factory_link.h"
#include "scene/terrain/height_field.h"
#include "scene/terrain/map_patch.h"
#include "scene/terrain/terrain_links.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

namespace {

// The template script-built maps make their patches from.
constexpr int32_t kScriptPatchTemplate = 319;
// Material and vertex kind of script patches, with at least three simultaneous textures and
// without.
constexpr int32_t kScriptPatchMaterial = 42;
constexpr int32_t kScriptPatchVertexKind = 20;
constexpr int32_t kScriptPatchMaterialFallback = 44;
constexpr int32_t kScriptPatchVertexKindFallback = 24;
// The ray walk's fixed bounds (not the map's size).
constexpr float kMapRayMinX = -2000.0f, kMapRayMaxX = 6000.0f;
constexpr float kMapRayMinZ = -6000.0f, kMapRayMaxZ = 2000.0f;
// Map scripts may not make larger hex grids than the game's own grid section allows.
constexpr int32_t kScriptMaxHexSide = XHexGrid::kMaxSide;

// Truncation towards zero, kept inside the int range for points far off the map.
int32_t MapTrunc(float f) {
    // NaN fails the comparison and ends here as well; the bounds leave room for worldToHex to add
    // 1.
    if (!(f > -1e9f)) return -1000000000;
    if (f > 1e9f) return 1000000000;
    return static_cast<int32_t>(f);
}

}  // namespace

// A power of two shares no bit with the number below it: 8 & 7 is 0, but 6 & 5 is 4. Zero would
// pass that test, so w >= 1 is needed.
bool IsPatchGridSide(int32_t w, int32_t h) {
    return w == h && w >= 1 && w <= kMaxPatchSide && (w & (w - 1)) == 0;
}

enMap::enMap() = default;

enMap::~enMap() {
    releaseEnvironment();
    if (heightField) std::exchange(heightField, nullptr)->Release();
    resizePatchGrid(0, 0);
    if (world && world->map == this) world->map = nullptr;
}

void enMap::releaseEnvironment() {
    for (enTexture*& t : environment) {
        if (t) std::exchange(t, nullptr)->Release();
    }
}

// ---- Patch grid -----------------------------------------------------------------------------------

enEffect* enMap::patchAt(int32_t col, int32_t row) const {
    // The caller gets a borrowed pointer, null for an empty cell as for one outside the grid.
    if (col < 0 || row < 0 || col >= patchColumns || row >= patchRows) return nullptr;
    return patches[static_cast<size_t>(col) + static_cast<size_t>(row) * static_cast<size_t>(patchColumns)];
}

void enMap::resizePatchGrid(int32_t w, int32_t h) {
    std::vector<enEffect*> old;
    old.swap(patches);
    for (enEffect* p : old) {
        if (p) p->Release();
    }
    // One side of zero or less empties the whole grid: 4 x 0 becomes 0 x 0.
    patchColumns = w > 0 && h > 0 ? w : 0;
    patchRows = w > 0 && h > 0 ? h : 0;
    patches.assign(static_cast<size_t>(patchColumns) * static_cast<size_t>(patchRows), nullptr);
}

void enMap::setPatch(int32_t col, int32_t row, enEffect* patch) {
    if (col < 0 || row < 0 || col >= patchColumns || row >= patchRows) return;
    enEffect*& slot =
        patches[static_cast<size_t>(col) + static_cast<size_t>(row) * static_cast<size_t>(patchColumns)];
    // Taken before the old one is released, so that storing the same patch again cannot drop its
    // last reference. A null patch clears the cell.
    if (patch) patch->AddRef();
    if (slot) slot->Release();
    slot = patch;
}

// ---- Script-built maps ----------------------------------------------------------------------------

void enMap::reset() {
    fullHexes = 1;
    waterEnabled = 1;
    for (float& c : diffuseLight) c = 0.0f;
    lightPosition = {0, 0, 0};
    lightMaterial = gfx::Material{};
    terrainMaterial = gfx::Material{};
    waterMaterial = gfx::Material{};
    backgroundColour[0] = 0.3f;
    backgroundColour[1] = 0.3f;
    backgroundColour[2] = 0.45f;
    backgroundColour[3] = 0.0f;
    ResetWaterSettings();
    // Runs last, so that the script's own settings win over the defaults above.
    RunTerrainScript("loadMap.lua");
}

bool enMap::setDimensions(int32_t gridW, int32_t gridH, int32_t hexCols, int32_t hexRows, float level) {
    // The world partition covers only square power-of-two grids, and every lookup divides by the
    // world's size: anything else would build a broken tree or divide by zero.
    if (!IsPatchGridSide(gridW, gridH) || hexCols < 1 || hexRows < 1 || hexCols > kScriptMaxHexSide ||
        hexRows > kScriptMaxHexSide || !std::isfinite(level)) {
        LogError("setDimensions: grid %d x %d, hexes %d x %d refused (square power-of-two grid of 1..%d, "
                 "hexes 1..%d)",
                 gridW, gridH, hexCols, hexRows, kMaxPatchSide, kScriptMaxHexSide);
        return false;
    }
    hexSpacing = kScriptHexSpacing;
    rowSpacing = kScriptRowSpacing;
    hexColumns = static_cast<uint32_t>(hexCols);
    hexRows = static_cast<uint32_t>(hexRows);
    waterLevel = level;
    resizePatchGrid(gridW, gridH);
    return true;
}

// Starts the count for the progress report: n is the number of loadPatch calls to expect, and with
// 0 none of them reports.
void enMap::setPatchCount(int32_t n) {
    patchCount = static_cast<float>(n);
    patchesLoaded = 0.0f;
}

bool enMap::loadPatch(const char* name, int32_t col, int32_t row) {
    if (col < 0 || row < 0 || col >= patchColumns || row >= patchRows) {
        LogError("loadPatch [%s]: cell %d, %d is outside the %d x %d patch grid", name ? name : "", col, row,
                 patchColumns, patchRows);
        return false;
    }
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    enEffectsCreationParameters record;
    if (!factory || !factory->getTemplate(kScriptPatchTemplate, record)) {
        LogError("loadPatch [%s]: no patch template", name ? name : "");
        return false;
    }
    record.FileName = name ? name : "";
    record.effectUsageType = 0;
    enTransform* node = factory->createEffectFromParameters(record, nullptr, nullptr);
    enEffect* patch = node ? node->asEffect() : nullptr;
    if (!patch) {
        if (node) node->Release();
        LogError("loadPatch [%s]: the patch could not be made", name ? name : "");
        return false;
    }
    const bool multi = TerrainTextureStages() >= 3;
    patch->setMaterial(multi ? kScriptPatchMaterial : kScriptPatchMaterialFallback);
    patch->item.vertexShader = multi ? kScriptPatchVertexKind : kScriptPatchVertexKindFallback;
    // environment[3] is read now, so loadEnvironment has to run before the patches are loaded.
    patch->item.textures[2] = environment[3];
    patch->item.patchColumn = col;
    patch->item.patchRow = row;
    initMaterial(terrainMaterial, 1, 1, 1, 1, 1, 1, 0, 0, 0);
    ApplyPatchMaterial(*patch, terrainMaterial);
    setPatch(col, row, patch);
    // setPatch took the grid's own reference; this gives up the one from creation.
    patch->Release();
    // Taken before this patch is counted: of 16 patches the first reports 20, the ninth 50 and the
    // last 76.
    if (patchCount > 0.0f) TerrainProgress(static_cast<int32_t>(20.0f + 60.0f * patchesLoaded / patchCount));
    patchesLoaded += 1.0f;
    return true;
}

bool enMap::loadHeightmap(const char* name) {
    enResourceManager* resources = TerrainResourceManager();
    enResource* resource = nullptr;
    if (!resources || resources->getResource(name ? name : "", &resource, 0, false) < 0 || !resource) {
        LogError("loadHeightmap [%s]: not found", name ? name : "");
        return false;
    }
    auto* file = dynamic_cast<enResourceFileContainer*>(resource);
    auto* field = new enHMap();
    const bool ok = file && file->size() >= 0 && field->load(file->bytes(), static_cast<size_t>(file->size())) == 0;
    resource->Release();
    if (!ok) {
        field->Release();
        LogError("loadHeightmap [%s]: not a height field", name ? name : "");
        return false;
    }
    // The former field is replaced only now, so a failed load leaves it in use.
    if (heightField) heightField->Release();
    heightField = field;
    // Each scale is twice the world distance between samples: 620 samples over 1240 units give 4.
    // They are fixed here, so a later change to the spacings, hex counts or fullHexes does not
    // reach them.
    heightField->xScale = 2.0f * getWorldWidth() / static_cast<float>(heightField->width);
    heightField->zScale = 2.0f * getWorldDepth() / static_cast<float>(heightField->depth);
    return true;
}

void enMap::loadEnvironment(const char* a, const char* b, const char* c, const char* d) {
    // All four slots are emptied first; a null name or a failed load leaves its slot null.
    releaseEnvironment();
    enResourceManager* resources = TerrainResourceManager();
    const char* names[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        if (!resources || !names[i]) continue;
        enTexture* texture = nullptr;
        if (resources->getResourceAs(names[i], &texture, 0, true) >= 0) environment[i] = texture;
    }
}

void enMap::setBackgroundColor(const gfx::ColorValue& c) {
    backgroundColour[0] = c.r;
    backgroundColour[1] = c.g;
    backgroundColour[2] = c.b;
    backgroundColour[3] = c.a;
}

void enMap::setWaterColor(const gfx::ColorValue& first, const gfx::ColorValue& second) {
    gWaterSettings.first[0] = first.r;
    gWaterSettings.first[1] = first.g;
    gWaterSettings.first[2] = first.b;
    gWaterSettings.first[3] = first.a;
    gWaterSettings.second[0] = second.r;
    gWaterSettings.second[1] = second.g;
    gWaterSettings.second[2] = second.b;
    gWaterSettings.second[3] = second.a;
    gWaterSettings.mode1 = 0;
    gWaterSettings.mode2 = 1;
}

void enMap::finalizeLand() {
    FinalizeMapInView(*this);
}

void enMap::setSunLight(float r, float g, float b) {
    lightMaterial.diffuse.r = r;
    lightMaterial.diffuse.g = g;
    lightMaterial.diffuse.b = b;
    ApplyMapLightInView(*this);
}

void enMap::setDiffuseLight(float r, float g, float b) {
    diffuseLight[0] = r * 2.5f;
    diffuseLight[1] = g * 2.5f;
    diffuseLight[2] = b * 2.5f;
    ApplyMapLightInView(*this);
}

// ---- Geometry -------------------------------------------------------------------------------------

float enMap::getWorldWidth() const {
    const float cols = static_cast<float>(hexColumns);
    // A hex is 4/3 spacings wide, but the next column begins one spacing on. Ten columns at 62
    // give 558 + 82.67 = 640.67 with full hexes and 620 without.
    return fullHexes ? hexSpacing * (cols - 1.0f) + 4.0f * hexSpacing / 3.0f : hexSpacing * cols;
}

float enMap::getWorldDepth() const {
    const float rows = static_cast<float>(hexRows);
    // A hex is two row spacings tall and rows lie one apart: ten rows at 35 give 385 with full
    // hexes and 350 without.
    return fullHexes ? rowSpacing * (rows + 1.0f) : rowSpacing * rows;
}

void enMap::getPatchRect(int32_t col, int32_t row, float out[4]) const {
    const float pw = patchColumns > 0 ? getWorldWidth() / static_cast<float>(patchColumns) : 0.0f;
    const float pd = patchRows > 0 ? getWorldDepth() / static_cast<float>(patchRows) : 0.0f;
    out[0] = pw * static_cast<float>(col);
    out[1] = -pd * static_cast<float>(row);
    out[2] = pw * static_cast<float>(col + 1);
    out[3] = -pd * static_cast<float>(row + 1);
}

gfx::Vec3 enMap::hexCentreXZ(int32_t col, int32_t row) const {
    // The offsets put the left corner of column 0 at x = 0 and the top edge of row 0 at z = 0; at
    // spacings 62 and 35, hex (1, 1) is centred at (103.33, -70).
    return {hexSpacing * static_cast<float>(col) + 2.0f * hexSpacing / 3.0f, 0.0f,
            -(rowSpacing * static_cast<float>(row + 1))};
}

gfx::Vec3 enMap::cornerOffset(int32_t corner) const {
    const float s = hexSpacing, r = rowSpacing;
    // Clockwise seen from above with north up, starting at the north-east corner; any other number
    // gives the centre.
    switch (corner) {
        case 0: return {s / 3.0f, 0, r};
        case 1: return {2.0f * s / 3.0f, 0, 0};
        case 2: return {s / 3.0f, 0, -r};
        case 3: return {-s / 3.0f, 0, -r};
        case 4: return {-2.0f * s / 3.0f, 0, 0};
        case 5: return {-s / 3.0f, 0, r};
        default: return {0, 0, 0};
    }
}

void enMap::hexToWorld(gfx::Vec3* out, enHexCoord hex, int32_t) const {
    *out = hexCentreXZ(hex.col, hex.row);
    out->y = getHeight(out->x, out->z);
}

void enMap::worldToHex(enHexCoord* out, const gfx::Vec3& point) const {
    const float s = hexSpacing, r = rowSpacing;
    const float x = point.x - 2.0f * s / 3.0f;
    const float z = -point.z - r;
    // Hex centres form two rectangular grids, one with both coordinates even and one with both
    // odd. Rounding picks a candidate from each, and the closer one wins: x / s = 1.4 and z / r =
    // 0.8 give (2, 0) and (1, 1), and at spacings 62 and 35 the squared distances 2168 and 664
    // choose (1, 1). The result is not limited to the map.
    const int32_t evenCol = MapTrunc(x / s + 1.0f) & ~1;
    const int32_t evenRow = MapTrunc(z / r + 1.0f) & ~1;
    const int32_t oddCol = (MapTrunc(x / s) & ~1) + 1;
    const int32_t oddRow = (MapTrunc(z / r) & ~1) + 1;
    auto distance = [&](int32_t col, int32_t row) {
        const float dx = x - s * static_cast<float>(col);
        const float dz = z - r * static_cast<float>(row);
        return dx * dx + dz * dz;
    };
    if (distance(evenCol, evenRow) < distance(oddCol, oddRow)) {
        *out = {evenCol, evenRow};
    } else {
        *out = {oddCol, oddRow};
    }
}

// ---- Heights --------------------------------------------------------------------------------------

float enMap::fieldHeight(float x, float z) const {
    if (!heightField) return 0.0f;
    return heightField->height(x / getWorldWidth(), -z / getWorldDepth());
}

float enMap::getHeight(float x, float z) const {
    const float g = fieldHeight(x, z);
    // Ground at 3 under water at 5 gives 5.2.
    return (waterLevel > g ? waterLevel : g) + kHeightOffset;
}

float enMap::getSurfaceHeight(float x, float z, enTransform* node) const {
    // Without a node the water counts too.
    const float base = node && node->moveType != 3 && node->moveType != 6 ? getGroundHeight(x, z) : getHeight(x, z);
    // Starts far down, so that the base height wins when the pick finds nothing or there is no
    // world.
    gfx::Vec3 hit{-1e10f, -1e10f, -1e10f};
    if (world) {
        enTransform* found = nullptr;
        world->pickGround(node, &found, {x, 1000.0f, z}, {x, -1000.0f, z}, &hit);
    }
    return hit.y > base ? hit.y : base;
}

void enMap::getNormal(gfx::Vec3* out, float x, float z) const {
    *out = heightField ? heightField->normal(x / getWorldWidth(), -z / getWorldDepth()) : gfx::Vec3{0, 1, 0};
}

void enMap::getGroundFrame(gfx::Vec3* right, gfx::Vec3* up, gfx::Vec3* forward, float x0, float z0, float x1,
                           float z1, int32_t mode) const {
    // An empty field reads as height 0 everywhere, so on a map without heights mode 1 gets a
    // vertical up with no case of its own.
    enHMap flat;
    const enHMap& field = heightField ? *heightField : flat;
    const float w = getWorldWidth(), d = getWorldDepth();
    field.groundFrame(right, up, forward, x0 / w, -z0 / d, x1 / w, -z1 / d, mode);
}

int32_t enMap::intersectRay(gfx::Vec3* out, const gfx::Vec3& direction, const gfx::Vec3& origin) const {
    *out = origin;
    // A ray that neither descends nor moves sideways would never reach the ground or the bounds.
    if (!(direction.y < 0.0f || direction.x != 0.0f || direction.z != 0.0f)) return 0;
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) return 0;
    const gfx::Vec3 step = direction * 2.0f;
    int32_t steps = 0;
    // The end point is not refined and may lie up to one step below the surface: from y = 10 with
    // direction (0, -1, 0) over a surface at 0.2 it passes 8, 6, 4 and 2, stops at 0 and answers
    // 5. Leaving the bounds ends the walk too, so the count alone does not tell a hit.
    while (out->y > getHeight(out->x, out->z) && steps < kMaxRaySteps) {
        if (!(out->x >= kMapRayMinX && out->x <= kMapRayMaxX && out->z >= kMapRayMinZ && out->z <= kMapRayMaxZ)) break;
        *out = *out + step;
        ++steps;
    }
    return steps;
}

// ---- Borders and hex lists ------------------------------------------------------------------------

void enMap::buildHexOutline(std::vector<PointLine>& out, const XPosList& countryHexes, const XHexGrid& grid) {
    XHexEdgeList edges;
    // The trace is one stream: dir 0 to 5 names a corner of hex (x, y) and 6 ends the current
    // line. A line is stored only when its 6 arrives.
    grid.TraceCountryBorder(edges, countryHexes);
    PointLine line;
    for (const XHexEdge& e : edges) {
        if (e.dir >= 0 && e.dir <= 5) {
            gfx::Vec3 p = hexCentreXZ(e.x, e.y) + cornerOffset(e.dir);
            p.y = getHeight(p.x, p.z);
            line.push_back(p);
        } else if (e.dir == 6) {
            if (!line.empty()) {
                smoothBorderLine(line);
                out.push_back(std::move(line));
            }
            line = PointLine();
        }
    }
}

void enMap::smoothBorderLine(PointLine& line) {
    if (line.empty()) return;
    // Ends ask for no shift of their own; they move only if an earlier line has already moved that
    // point.
    auto moveEnd = [&](gfx::Vec3& p) {
        p = p + sharedBorderOffset(p, {0, 0, 0});
        p.y = getHeight(p.x, p.z);
    };
    moveEnd(line.front());
    // A single point is both front and back and must not move twice.
    if (line.size() >= 2) moveEnd(line.back());
    // Works in place, so line[i - 1] has already moved when point i is averaged; this is why the
    // ends go first.
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        gfx::Vec3& p = line[i];
        // Points towards the midpoint of the neighbours: with both at z = 0 and p at z = 2 the
        // shift is -2, of which 0.6 is applied, leaving z = 0.8.
        const gfx::Vec3 shift = (line[i - 1] + line[i + 1]) * 0.5f - p;
        p = p + sharedBorderOffset(p, shift);
        p.y = getHeight(p.x, p.z);
    }
}

gfx::Vec3 enMap::sharedBorderOffset(const gfx::Vec3& point, const gfx::Vec3& shift) {
    // The first line to reach a point fixes its offset and later lines within 2 units reuse it,
    // which keeps two countries' lines together along a common border. The key is the point before
    // its move. Entries last until clearBorderCache, so results depend on the order of calls.
    for (const BorderOffset& entry : borderCache_) {
        const gfx::Vec3 d = entry.point - point;
        if (gfx::Vec3Dot(d, d) <= kBorderJoinDistance2) return entry.offset;
    }
    const gfx::Vec3 offset = shift * 0.6f;
    borderCache_.push_back({point, offset});
    return offset;
}

void enMap::collectHexCentres(PointLine& outA, PointLine& outB, const XPosList& first, const XPosList& second,
                              const XHexGrid& grid) const {
    for (const XPOS& hex : first) {
        // GetCell is asked only about hexes on the grid; one off the grid skips the terrain test
        // and is still added. Both outputs are appended to, not cleared.
        if (grid.IsValidHex(hex.x, hex.y)) {
            const int32_t terrain = grid.GetCell(hex.x, hex.y).terrain;
            if (terrain == 5 || terrain == 11) continue;
        }
        gfx::Vec3 p;
        hexToWorld(&p, {hex.x, hex.y});
        outA.push_back(p);
    }
    for (const XPOS& hex : second) {
        gfx::Vec3 p;
        hexToWorld(&p, {hex.x, hex.y});
        outB.push_back(p);
    }
}
