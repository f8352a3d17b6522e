#pragma once
// enMap: the hex terrain of the 3D battlefield view. It knows the geometry of the hex grid (hex
// counts and spacings, where the world's edges are) and converts between hexes and world points;
// it owns the terrain's patches (drawn through the world partition), the height field and the
// water level, and answers the height, normal and ground frame at any world point. It keeps the
// map's lights and materials, background colour, four environment textures, shore lines and
// placement records for the 3D view, and turns traced country borders and hex lists into point
// lines for the view's border and territory markers.
//
// World coordinates: x grows with the hex column, z is 0 at the north edge and falls with the
// row, y is up. Hexes use doubled coordinates (column and row of equal parity). Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/grid/xpos.h"
#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_math.h"

class XHexGrid;
class XStream;
class enEffect;
class enHMap;
class enMapPatch;
struct enTerrainSection;
class enTexture;
class enTransform;
class enWorld;

// One placement record of the terrain section: an effect kind at a world point, with bytes this
// program does not interpret.
struct enMapPlacement {
    static constexpr size_t kBytes = 148;
    int32_t kind = 0;
    plat::gfx::Vec3 position;
    std::array<uint8_t, kBytes - 16> rest{};
};

struct enHexCoord {
    int32_t col = 0;
    int32_t row = 0;
};

class enMap {
public:
    // Spacings of script-built maps.
    static constexpr float kScriptHexSpacing = 62.0f;
    static constexpr float kScriptRowSpacing = 35.0f;
    // Every height stands this far above the field.
    static constexpr float kHeightOffset = 0.2f;
    // The border offset cache joins points closer than this (squared distance).
    static constexpr float kBorderJoinDistance2 = 4.0f;

    enMap();
    ~enMap();
    enMap(const enMap&) = delete;
    enMap& operator=(const enMap&) = delete;

    // ---- Script-built maps ----------------------------------------------------------------------
    // Defaults, then "loadMap.lua".
    void reset();
    // Spacings 62 and 35, the counts, the water level, an empty grid; refused (log line, nothing
    // changed) unless the grid is square with a power-of-two side.
    bool setDimensions(int32_t gridW, int32_t gridH, int32_t hexCols, int32_t hexRows, float waterLevel);
    void setPatchCount(int32_t n);
    // A patch made from effect template 319 with the file name; a cell outside the grid is refused.
    bool loadPatch(const char* name, int32_t col, int32_t row);
    bool loadHeightmap(const char* name);
    void loadEnvironment(const char* a, const char* b, const char* c, const char* d);
    void setFullHexes(int32_t flag) { fullHexes = flag ? 1 : 0; }
    void setBackgroundColor(const plat::gfx::ColorValue& colour);
    void setWaterColor(const plat::gfx::ColorValue& first, const plat::gfx::ColorValue& second);
    void disableWater() { waterEnabled = 0; }
    void finalizeLand();
    // The script functions setSunLight and setDiffuseLight: the light material's diffuse colour,
    // and 2.5 times the colour as the diffuse light colour; each makes the view apply the light.
    void setSunLight(float r, float g, float b);
    void setDiffuseLight(float r, float g, float b);

    // ---- The terrain section (map_section.cpp) ----------------------------------------------------
    // Reads the section into this freshly made map. A malformed section logs one line, installs
    // nothing and answers false.
    bool load(XStream& stream);
    bool loadFromBytes(const uint8_t* data, size_t size);
    // Replaces the images of the textures already made; a section that does not match the map
    // changes nothing (one log line, false).
    bool reloadTextures(XStream& stream);
    bool reloadTexturesFromBytes(const uint8_t* data, size_t size);

    // ---- Geometry --------------------------------------------------------------------------------
    float getWorldWidth() const;
    float getWorldDepth() const;
    // (x0, z0, x1, z1) of a patch cell.
    void getPatchRect(int32_t col, int32_t row, float out[4]) const;
    // The hex centre, at the surface height.
    void hexToWorld(plat::gfx::Vec3* out, enHexCoord hex, int32_t unused = 0) const;
    void getHexCenter(plat::gfx::Vec3* out, enHexCoord hex, int32_t unused = 0) const {
        hexToWorld(out, hex, unused);
    }
    // The centre in x and z only.
    plat::gfx::Vec3 hexCentreXZ(int32_t col, int32_t row) const;
    // Corner 0..5 offsets of a flat-topped hex.
    plat::gfx::Vec3 cornerOffset(int32_t corner) const;
    void worldToHex(enHexCoord* out, const plat::gfx::Vec3& point) const;

    // ---- Heights ---------------------------------------------------------------------------------
    float fieldHeight(float x, float z) const;
    float getGroundHeight(float x, float z) const { return fieldHeight(x, z) + kHeightOffset; }
    // The ground, or the water when the water stands higher.
    float getHeight(float x, float z) const;
    // With a node of move type other than 3 or 6: the ground only; then solid objects lift it.
    float getSurfaceHeight(float x, float z, enTransform* node) const;
    void getNormal(plat::gfx::Vec3* out, float x, float z) const;
    void getGroundFrame(plat::gfx::Vec3* right, plat::gfx::Vec3* up, plat::gfx::Vec3* forward, float x0, float z0,
                        float x1, float z1, int32_t mode) const;
    // Walks the ray in steps of twice the direction until it is at or under the surface or leaves
    // the fixed bounds, or after kMaxRaySteps steps. A direction that neither descends nor moves
    // sideways stops at once. Answers the steps taken.
    static constexpr int32_t kMaxRaySteps = 100000;
    int32_t intersectRay(plat::gfx::Vec3* out, const plat::gfx::Vec3& direction, const plat::gfx::Vec3& origin) const;

    // ---- Borders and hex lists -------------------------------------------------------------------
    using PointLine = std::vector<plat::gfx::Vec3>;
    // The country's traced border as smoothed lines.
    void buildHexOutline(std::vector<PointLine>& out, const XPosList& countryHexes, const XHexGrid& grid);
    void smoothBorderLine(PointLine& line);
    plat::gfx::Vec3 sharedBorderOffset(const plat::gfx::Vec3& point, const plat::gfx::Vec3& shift);
    void clearBorderCache() { borderCache_.clear(); }
    size_t borderCacheSize() const { return borderCache_.size(); }
    // A: the centres of the first list's hexes except grid hexes of terrain 5 or 11; B: every
    // centre of the second list.
    void collectHexCentres(PointLine& outA, PointLine& outB, const XPosList& first, const XPosList& second,
                           const XHexGrid& grid) const;

    // ---- Patch grid ------------------------------------------------------------------------------
    enEffect* patchAt(int32_t col, int32_t row) const;
    // Replaces the grid by an empty one (patches released).
    void resizePatchGrid(int32_t w, int32_t h);
    // Stores a patch (the grid takes its own reference).
    void setPatch(int32_t col, int32_t row, enEffect* patch);

    // ---- Fields ----------------------------------------------------------------------------------
    uint32_t hexColumns = 0;
    uint32_t hexRows = 0;
    int32_t patchColumns = 0;
    int32_t patchRows = 0;
    std::vector<enEffect*> patches;  // one reference each; col + row * patchColumns
    enHMap* heightField = nullptr;    // owned
    float hexSpacing = 0.0f;
    float rowSpacing = 0.0f;
    float waterLevel = 0.0f;
    std::vector<PointLine> shoreLines;
    std::vector<enMapPlacement> placements;
    float diffuseLight[4] = {0, 0, 0, 0};
    plat::gfx::Vec3 lightPosition;
    plat::gfx::Material lightMaterial;
    plat::gfx::Material terrainMaterial;
    plat::gfx::Material waterMaterial;
    float backgroundColour[4] = {0, 0, 0, 0};
    enTexture* environment[4] = {nullptr, nullptr, nullptr, nullptr};  // one reference each
    float patchCount = 0.0f;
    float patchesLoaded = 0.0f;
    uint8_t fullHexes = 0;
    uint8_t waterEnabled = 1;
    // The world the surface height asks (set by enWorld::setMap, cleared when that world goes).
    enWorld* world = nullptr;
    // The light-map effects on the terrain, each in the list from its making to its end; not
    // counted, and read by nothing yet.
    std::vector<enEffect*> lightMaps;

private:
    struct BorderOffset {
        plat::gfx::Vec3 point;
        plat::gfx::Vec3 offset;
    };
    void releaseEnvironment();
    // Bakes a section patch's ground from the section's colour and detail texture files.
    void bakePatchGround(enMapPatch& patch, const enTerrainSection& section);
    std::vector<BorderOffset> borderCache_;
};

// A patch grid side the world partition can cover: 1, 2, 4 ... up to kMaxPatchSide.
constexpr int32_t kMaxPatchSide = 256;
bool IsPatchGridSide(int32_t w, int32_t h);
