/*
 * Covers a map and its surroundings with flat water grids, leaves out the cells hidden by dry
 * ground, and queues the rest for drawing with textures that change over time. BuildMapWater
 * starts it all: it makes one surface per patch, then eight around the map, and hands those that
 * were built to the world. setHexArea and setRect store the grid cell and map texture before
 * calling buildPatch, which reads them while it fills the buffers, loads the textures and sets up
 * the render item. After that, render only refreshes matrices and texture frames, so a changed
 * shading level reaches a surface only through a new build or loadTextures.
 */
#include "scene/terrain/water_surface.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/user_data/log.h"
#include "core/files/resource_manager.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/gfx/textures/texture.h"
#include "core/render/renderer.h"
#include "scene/effects/bounding_box.h"
#include "scene/terrain/map.h"
#include "scene/terrain/terrain_links.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

namespace {

// Written straight into locked buffer memory, so the order and size of the fields are the vertex
// layout itself: 3 + 3 + 6 floats of 4 bytes make 48.
struct WaterVertex {
    float position[3];
    float normal[3];
    float uv[3][2];
};
static_assert(sizeof(WaterVertex) == 48, "water vertices are the 48-byte format 8");

// A texture into a stage of the item, at the frame it shows at the time (atlases and frame lists).
void BindWaterTexture(enRenderItem& item, int stage, enTexture* texture, float time) {
    if (!texture) {
        item.textures[stage] = nullptr;
        return;
    }
    enSceneMaterial material;
    // Only stages 0 to 3 have a material slot of their own; a higher stage borrows slot 0 and
    // receives just the texture, without offset or scale.
    const int slot = stage < 4 ? stage : 0;
    texture->bindToMaterial(material, slot, time);
    // The scratch material receives the frame for this time; if the bind left its slot empty, the
    // texture itself is used.
    item.textures[stage] = material.textures[slot] ? material.textures[slot] : texture;
    if (stage < 4) {
        // Horizontal values for the four stages fill entries 0 to 3 and vertical ones 4 to 7, so
        // stage 3 uses entries 3 and 7.
        item.textureOffsets[stage] = material.offset[slot][0];
        item.textureOffsets[4 + stage] = material.offset[slot][1];
        item.textureScales[stage] = material.scale[slot][0];
        item.textureScales[4 + stage] = material.scale[slot][1];
    }
}

// Answers null without a resource manager. The reference in a non-null result belongs to the
// caller; loadTextures and the destructor release it.
enTexture* LoadWaterTexture(const char* name) {
    enResourceManager* resources = TerrainResourceManager();
    enTexture* texture = nullptr;
    if (resources) resources->getResourceAs(name, &texture, 0, true);
    return texture;
}

}  // namespace

enWaterSurface::enWaterSurface(enMap* owner) : map(owner) {
    typeCode = kClassWater;
    // A copy, so the changes below leave the map's own material as it was. A null owner gets a
    // default material, but buildPatch then refuses every rectangle because the map size counts as
    // 0.
    gfx::Material m = owner ? owner->waterMaterial : gfx::Material{};
    initMaterial(m, 0, 0, 0, 1, 1, 1, 0, 0, 0);
    setMaterialColors(m);
    setMaterial(kMaterial);
    item.vertexShader = kVertexKind;
    item.pixelShader = kPixelShaderPlain;
}

// Each member is cleared before its Release, so nothing that runs during the release can reach the
// old pointer through it. mapTexture is left alone because this object holds no count on it.
enWaterSurface::~enWaterSurface() {
    if (mainTexture) std::exchange(mainTexture, nullptr)->Release();
    if (secondTexture) std::exchange(secondTexture, nullptr)->Release();
    if (vertexBuffer) std::exchange(vertexBuffer, nullptr)->Release();
    if (indexBuffer) std::exchange(indexBuffer, nullptr)->Release();
    if (coarseIndexBuffer) std::exchange(coarseIndexBuffer, nullptr)->Release();
}

// Columns run towards +x and rows towards -z. With patches of 100 by 80, column 2 and row 1 cover
// x from 200 to 300 and z from -80 to -160.
bool enWaterSurface::setHexArea(float y, float pw, float pd, int32_t col, int32_t row, enTexture* texture) {
    gridColumn = col;
    gridRow = row;
    mapTexture = texture;
    const float c = static_cast<float>(col), r = static_cast<float>(row);
    return buildPatch({pw * c, y, -pd * r}, {pw * (c + 1), y, -pd * (r + 1)});
}

bool enWaterSurface::setRect(const gfx::Vec3& corner1, const gfx::Vec3& corner2, enTexture* texture, float,
                             float) {
    gridColumn = kNoGridCell;
    gridRow = kNoGridCell;
    mapTexture = texture;
    return buildPatch(corner1, corner2);
}

bool enWaterSurface::buildPatch(const gfx::Vec3& corner1, const gfx::Vec3& corner2) {
    const float x0 = corner1.x, z0 = corner1.z, x1 = corner2.x, z1 = corner2.z, y = corner2.y;
    const float width = map ? map->getWorldWidth() : 0.0f;
    const float depth = map ? map->getWorldDepth() : 0.0f;
    const float w = map && map->patchColumns > 0 ? static_cast<float>(map->patchColumns) : 1.0f;
    const float h = map && map->patchRows > 0 ? static_cast<float>(map->patchRows) : 1.0f;
    // Eight cells per patch size: a rectangle one patch wide gives 8.0001, which truncates to 8.
    // The small addition keeps a rounded 7.9999 from becoming 7. A missing map or one without
    // extent gives 0, which the check below refuses, as it does a NaN.
    const float nxf = width > 0 ? 8.0f * (x1 - x0) / (width / w) + 0.0001f : 0.0f;
    const float nzf = depth > 0 ? 8.0f * (z0 - z1) / (depth / h) + 0.0001f : 0.0f;
    // Rectangles beyond what 16-bit indices reach (or turned inside out) cannot be built.
    if (!(nxf >= 1.0f && nzf >= 1.0f) || (nxf + 1.0f) * (nzf + 1.0f) > static_cast<float>(kMaxVertices)) {
        LogError("Water surface: rectangle (%g, %g)-(%g, %g) refused", x0, z0, x1, z1);
        return false;
    }
    const int32_t nx = static_cast<int32_t>(nxf);
    const int32_t nz = static_cast<int32_t>(nzf);
    // For a single patch this is 9.0001 * 9.0001, truncated to 81 vertices, and the indices come
    // to 8 * 8 * 6 = 384.
    const int32_t vertexCount = static_cast<int32_t>((nxf + 1.0f) * (nzf + 1.0f));
    const int32_t indexCount = static_cast<int32_t>(nzf * nxf * 6.0f);

    // A rectangle refused above leaves the previous buffers in place; from here on they are gone.
    // Clearing the coarse buffer also matters because it is not always made again below.
    if (vertexBuffer) std::exchange(vertexBuffer, nullptr)->Release();
    if (indexBuffer) std::exchange(indexBuffer, nullptr)->Release();
    if (coarseIndexBuffer) std::exchange(coarseIndexBuffer, nullptr)->Release();
    enResourceManager* resources = TerrainResourceManager();
    if (!resources || CreateVertexBufferResource(*resources, &vertexBuffer, kVertexFormat, vertexCount) < 0 ||
        CreateIndexBufferResource(*resources, &indexBuffer, 0, indexCount) < 0) {
        LogError("Water surface: buffers of %d vertices and %d indices not made", vertexCount, indexCount);
        return false;
    }
    uint8_t* vbytes = nullptr;
    uint8_t* ibytes = nullptr;
    if (vertexBuffer->lock(&vbytes) < 0 || indexBuffer->lock(&ibytes) < 0 || !vbytes || !ibytes) {
        LogError("Water surface: buffers not locked");
        return false;
    }

    // The grid: row 0 along z1, the last row along z0, each row from x0 to x1.
    const float col = static_cast<float>(gridColumn), row = static_cast<float>(gridRow);
    auto* vertices = reinterpret_cast<WaterVertex*>(vbytes);
    for (int32_t i = 0; i <= nz; ++i) {
        for (int32_t j = 0; j <= nx; ++j) {
            // nx and nz are at least 1 after the check above, so neither division is by zero.
            const float fx = static_cast<float>(j) / static_cast<float>(nx);
            const float fz = 1.0f - static_cast<float>(i) / static_cast<float>(nz);
            const float x = x0 + (x1 - x0) * fx;
            const float z = z0 + (z1 - z0) * fz;
            WaterVertex& v = vertices[i * (nx + 1) + j];
            // The first coordinates repeat with world position, the second stretch one image over
            // the whole map and the third over this surface. In column 2 of 4 patches the second u
            // runs from 0.5 to 0.75.
            v = WaterVertex{
                {x, y, z}, {0, 1, 0}, {{x / 75.0f, -z / 35.0f}, {(col + fx) / w, (row + fz) / h}, {fx, fz}}};
        }
    }

    // Cells under dry ground inside the map are dropped; the kept ones close up.
    const float level = map ? map->waterLevel : 0.0f;
    // Strict asks for ground above the water, otherwise ground exactly level with it also counts
    // as dry. Corners use the strict test and the inner samples the looser one.
    auto dry = [&](float x, float z, bool strict) {
        const float g = map ? map->getGroundHeight(x, z) : level;
        return strict ? g > level : g >= level;
    };
    auto* indices = reinterpret_cast<uint16_t*>(ibytes);
    int32_t written = 0;
    droppedCells = 0;
    for (int32_t i = 0; i < nz; ++i) {
        for (int32_t j = 0; j < nx; ++j) {
            const int32_t v = i * (nx + 1) + j;
            const WaterVertex& a = vertices[v];
            const WaterVertex& b = vertices[v + 1];
            const WaterVertex& c = vertices[v + nx + 1];
            const WaterVertex& d = vertices[v + nx + 2];
            const float mx = (a.position[0] + b.position[0]) * 0.5f;
            const float mz = (a.position[2] + b.position[2]) * 0.5f;
            // The point tested is the middle of the edge a-b. A cell for which it lies outside the
            // map or exactly on its border is kept whatever the ground does.
            bool drop = mx > 0 && mx < width && mz > -depth && mz < 0;
            drop = drop && dry(a.position[0], a.position[2], true) &&
                   dry(b.position[0], b.position[2], true) && dry(c.position[0], c.position[2], true) &&
                   dry(d.position[0], d.position[2], true);
            const float xv = a.position[0], zv = a.position[2], xw = d.position[0], zu = c.position[2];
            // Four dry corners can still surround a pond, so up to 100 points are sampled, at
            // fractions 0 to 0.9 of the cell each way. The first wet one ends both loops and keeps
            // the cell.
            for (int k = 0; drop && k < 10; ++k) {
                for (int l = 0; drop && l < 10; ++l) {
                    drop = dry(xv + (static_cast<float>(k) / 10.0f) * (xw - xv),
                               zv + (static_cast<float>(l) / 10.0f) * (zu - zv), false);
                }
            }
            if (drop) {
                ++droppedCells;
                continue;
            }
            // Two triangles, a-c-d and a-d-b. With nx = 8 the first cell gives 0, 9, 10 and 0, 10,
            // 1. The casts lose nothing, since the vertex limit keeps each index within 65535.
            const uint16_t cell[6] = {static_cast<uint16_t>(v),          static_cast<uint16_t>(v + nx + 1),
                                      static_cast<uint16_t>(v + nx + 2), static_cast<uint16_t>(v),
                                      static_cast<uint16_t>(v + nx + 2), static_cast<uint16_t>(v + 1)};
            // Kept cells are packed at the front, so the last 6 * droppedCells entries of the
            // buffer stay unwritten and must not be drawn.
            for (uint16_t index : cell) indices[written++] = index;
        }
    }
    vertexBuffer->unlock(true);
    indexBuffer->unlock(true);
    // Coarse quads span many cells and would paint over any hole, so they are made only for a
    // complete grid.
    if (droppedCells == 0) buildCoarseIndices(*resources, nx, nz, x0, z0, x1, z1);
    loadTextures(WaterShadingLevel());

    gfx::Vec3 low, high;
    // The bounds are asked for only after the vertices are written and unlocked.
    vertexBuffer->getBounds(&low, &high);
    localBox->setBox(low, high);
    localBox->setIgnoreCamera(ignoreCamera);

    item.textures[1] = mapTexture;
    item.vertexBuffer = vertexBuffer;
    item.indexBuffer = indexBuffer;
    item.coarseIndexBuffer = coarseIndexBuffer;
    item.coarsePrimitiveCount = coarseIndexBuffer ? coarseIndexBuffer->getIndexCount() / 3 : 0;
    item.primitiveType = gfx::kPtTriangleList;
    item.firstVertex = 0;
    item.firstIndex = 0;
    item.vertexCount = vertexBuffer->vertexCount();
    // Leaves out the unwritten tail: 384 indices are 128 triangles, and 5 dropped cells bring the
    // count down to 118.
    item.primitiveCount =
        static_cast<uint32_t>(indexBuffer->getIndexCount() / 3 - 2 * static_cast<uint32_t>(droppedCells));
    item.patchColumn = gridColumn;
    item.patchRow = gridRow;
    return true;
}

// Reuses the grid's vertices and adds none. For nx = 2, nz = 3 and kColumns, the first quad has
// corners 0, 1, 9 and 10 and yields 0, 9, 10, 0, 10, 1; the two columns together make 12 indices.
std::vector<uint16_t> CoarseWaterIndices(int32_t nx, int32_t nz, XWaterStrips strips) {
    // Vertex (i, j) of row i and column j; each quad turns as the grid's cells do.
    const auto at = [nx](int32_t i, int32_t j) { return static_cast<uint16_t>(i * (nx + 1) + j); };
    std::vector<uint16_t> out;
    const auto quad = [&out](uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        for (uint16_t v : {a, c, d, a, d, b}) out.push_back(v);
    };
    switch (strips) {
        case XWaterStrips::kColumns:
            for (int32_t j = 0; j < nx; ++j) quad(at(0, j), at(0, j + 1), at(nz, j), at(nz, j + 1));
            break;
        case XWaterStrips::kRows:
            for (int32_t i = 0; i < nz; ++i) quad(at(i, 0), at(i, nx), at(i + 1, 0), at(i + 1, nx));
            break;
        case XWaterStrips::kWhole:
            quad(at(0, 0), at(0, nx), at(nz, 0), at(nz, nx));
            break;
    }
    return out;
}

void enWaterSurface::buildCoarseIndices(enResourceManager& resources, int32_t nx, int32_t nz, float x0,
                                        float z0, float x1, float z1) {
    const float width = map ? map->getWorldWidth() : 0.0f;
    const float depth = map ? map->getWorldDepth() : 0.0f;
    // The map spans x from 0 to width and z from 0 down to -depth; the sea around it lies beside
    // one of its edges (its middle within the map's span of that edge) or off a corner.
    const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
    // The middle decides, not the corners. The rectangle east of the map has its middle beyond
    // width but within the depth, so it becomes kRows; one off a corner fails both tests and
    // becomes kWhole.
    const bool alongX = cx > 0.0f && cx < width;
    const bool alongZ = cz < 0.0f && cz > -depth;
    if (alongX && alongZ) return;
    const std::vector<uint16_t> indices = CoarseWaterIndices(nx, nz,
                                                             alongX   ? XWaterStrips::kColumns
                                                             : alongZ ? XWaterStrips::kRows
                                                                      : XWaterStrips::kWhole);
    uint8_t* bytes = nullptr;
    // Failure here is no error for the surface: the pointer ends up null, buildPatch sets the
    // coarse triangle count to 0 and still succeeds.
    if (CreateIndexBufferResource(resources, &coarseIndexBuffer, 0, static_cast<int32_t>(indices.size())) <
            0 ||
        coarseIndexBuffer->lock(&bytes) < 0 || !bytes) {
        // The grid draws the same picture.
        if (coarseIndexBuffer) std::exchange(coarseIndexBuffer, nullptr)->Release();
        return;
    }
    std::memcpy(bytes, indices.data(), indices.size() * sizeof(uint16_t));
    coarseIndexBuffer->unlock(true);
}

void enWaterSurface::loadTextures(int32_t level) {
    if (mainTexture) std::exchange(mainTexture, nullptr)->Release();
    if (secondTexture) std::exchange(secondTexture, nullptr)->Release();
    // Stages 3 and 7 are emptied so that the item keeps no pointer to a texture released above.
    // The second texture returns to stage 3 at the next visible render.
    item.textures[3] = nullptr;
    item.textures[7] = nullptr;
    if (level == 0) {
        mainTexture = LoadWaterTexture("water.fat");
        item.pixelShader = kPixelShaderPlain;
    } else {
        mainTexture = LoadWaterTexture("waterbump.fat");
        secondTexture = LoadWaterTexture("waterbig.fat");
        item.pixelShader = kPixelShaderShaded;
    }
    BindWaterTexture(item, 0, mainTexture, gEngineTime);
}

void enWaterSurface::render() {
    // A surface without a box is not culled.
    if (localBox && !localBox->isVisible(true)) return;
    item.transforms[1] = gfx::MatrixTranspose(computeRenderMatrix(false, false, 0, 0, false));
    item.transforms[2] = gfx::MatrixTranspose(getWorldMatrix());
    // Bound anew for each drawn frame, because the frame, offset and scale a texture shows depend
    // on the engine time.
    BindWaterTexture(item, 0, mainTexture, gEngineTime);
    if (secondTexture) BindWaterTexture(item, 3, secondTexture, gEngineTime);
    if (gRenderer) gRenderer->addToDrawList(&item, true, false);
}

int32_t BuildMapWater(enMap& map, enWorld& world) {
    // Also guards the divisions by the patch counts below.
    if (!map.waterEnabled || map.patchColumns <= 0 || map.patchRows <= 0) return 0;
    int32_t made = 0;
    const float width = map.getWorldWidth(), depth = map.getWorldDepth();
    const float pw = width / static_cast<float>(map.patchColumns);
    const float pd = depth / static_cast<float>(map.patchRows);
    for (int32_t col = 0; col < map.patchColumns; ++col) {
        for (int32_t row = 0; row < map.patchRows; ++row) {
            auto* surface = new enWaterSurface(&map);
            if (surface->setHexArea(map.waterLevel, pw, pd, col, row, map.environment[0])) {
                surface->effectKind = enWaterSurface::kPatchWaterKind;
                surface->update(0.0001f);
                world.addEffect(surface);
                ++made;
            }
            // Gives up this function's own reference whether or not the build worked; a refused
            // surface was never handed to the world.
            surface->Release();
        }
    }
    // The sea reaches towards the horizon: whole patch widths and depths beyond each edge.
    const float east = (std::floor(4000.0f / pw) + 1.0f) * pw;
    const float south = (std::floor(4000.0f / pd) + 1.0f) * pd;
    const float xs[4] = {-east, 0.0f, width, width + east};
    // Runs from high to low, because buildPatch needs the first corner's z to be the greater one;
    // x runs the other way.
    const float zs[4] = {south, 0.0f, -depth, -depth - south};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) continue;  // the map itself
            auto* surface = new enWaterSurface(&map);
            if (surface->setRect({xs[i], map.waterLevel, zs[j]}, {xs[i + 1], map.waterLevel, zs[j + 1]},
                                 map.environment[1], 0, 0)) {
                surface->effectKind = enWaterSurface::kPatchWaterKind;
                surface->update(0.0001f);
                world.addLooseTransform(surface);
                ++made;
            }
            surface->Release();
        }
    }
    // Counts only surfaces that were built, so at most one per patch plus eight.
    return made;
}
