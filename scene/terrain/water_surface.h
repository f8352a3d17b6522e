#pragma once
// enWaterSurface: the animated water plane over one rectangle: a flat grid of vertices at the
// water level with eight cells per patch size each way, drawn with the animated water textures
// and one of the map's environment textures. Cells that lie wholly under dry ground are dropped
// when the grid is built. The 3D view makes one per terrain patch and eight around the map
// (BuildMapWater).
#include <cstdint>
#include <vector>

#include "scene/effect.h"

class enIndexBuffer;
class enMap;
class enResourceManager;
class enTexture;
class enVertexBuffer;
class enWorld;

class enWaterSurface : public enEffect {
public:
    static constexpr int32_t kMaterial = 10;
    static constexpr int32_t kVertexKind = 10;
    static constexpr int32_t kVertexFormat = 8;
    static constexpr int32_t kPixelShaderPlain = 16;
    static constexpr int32_t kPixelShaderShaded = 17;
    static constexpr int32_t kNoGridCell = 65535;
    // The effect kind of the per-patch surfaces.
    static constexpr int32_t kPatchWaterKind = 410;
    // 16-bit indices address this many vertices.
    static constexpr uint32_t kMaxVertices = 65536;

    // The material starts as the map's water material with diffuse 1, ambient and emissive 0.
    explicit enWaterSurface(enMap* map);
    ~enWaterSurface() override;

    // The surface over patch cell (col, row) at height y.
    bool setHexArea(float y, float patchWidth, float patchDepth, int32_t col, int32_t row,
                    enTexture* mapTexture);
    // A surface over any rectangle (the sea around the map); the last two numbers are not used.
    bool setRect(const plat::gfx::Vec3& corner1, const plat::gfx::Vec3& corner2, enTexture* mapTexture, float,
                 float);
    // Builds the grid from corner 1 (x0, y0, z0) to corner 2 (x1, y1, z1) at height y1. False (one
    // log line) when the buffers cannot be made or the grid would need more vertices than 16-bit
    // indices reach.
    bool buildPatch(const plat::gfx::Vec3& corner1, const plat::gfx::Vec3& corner2);
    // The coarse index buffer of the nx by nz grid from (x0, z0) to (x1, z1) with no cell
    // dropped; none when the rectangle lies over the map or the buffer cannot be made.
    void buildCoarseIndices(enResourceManager& resources, int32_t nx, int32_t nz, float x0, float z0,
                            float x1, float z1);
    // Level 0: "water.fat" alone; any other level: "waterbump.fat" and "waterbig.fat".
    void loadTextures(int32_t level);

    int32_t prepareRender() override { return 0; }
    int32_t draw() override {
        render();
        return 0;
    }
    void render() override;

    enVertexBuffer* vertexBuffer = nullptr;
    enIndexBuffer* indexBuffer = nullptr;
    // The sea around the map in larger triangles (the item's coarseIndexBuffer): a strip along
    // the map's edge is one quad per column or row of cells, keeping the vertices the map's own
    // surfaces share with it; a corner is one quad. The reflective water's program changes every
    // output linearly across the flat grid, so it draws those instead of the grid's some 27,000
    // triangles. None for surfaces over the map, whose cells meet their neighbours' one by one.
    enIndexBuffer* coarseIndexBuffer = nullptr;
    enTexture* mainTexture = nullptr;
    enTexture* secondTexture = nullptr;
    enTexture* mapTexture = nullptr;  // not counted
    int32_t gridColumn = kNoGridCell;
    int32_t gridRow = kNoGridCell;
    int32_t droppedCells = 0;
    enMap* map;
};

// How a grid of nx by nz cells is drawn in larger triangles: one quad per column (a strip north or
// south of the map), per row (east or west of it) or one for the whole (a corner).
enum class XWaterStrips { kColumns, kRows, kWhole };
// The indices of those quads over the grid's vertices (row by row, nx + 1 to a row), each quad's
// two triangles turning as the grid's cells do.
std::vector<uint16_t> CoarseWaterIndices(int32_t nx, int32_t nz, XWaterStrips strips);

// The water of a loaded map: one surface of kind 410 per terrain patch, filed in the leaf that
// covers it (or the loose table), and eight surfaces reaching towards the horizon around the map,
// in the loose table. Nothing when the map's water is disabled. Answers the surfaces made.
int32_t BuildMapWater(enMap& map, enWorld& world);
