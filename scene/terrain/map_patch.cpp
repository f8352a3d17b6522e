/*
 * Fills one terrain patch's render item, swaps the textures in its stages and puts the item on the
 * renderer's draw list. The constructor sets the item up once; setTexture and bakeGround later
 * replace stages 2 and 0, and render refreshes just the transforms. The members own the
 * references, while the item gets the same pointers without an AddRef, so a change to a member
 * must be carried over to the item.
 */
#include "scene/terrain/map_patch.h"

#include <string>
#include <utility>

#include "core/gfx/buffers/index_buffer.h"
#include "core/base/user_data/log.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/gfx/textures/texture.h"
#include "core/render/renderer.h"
#include "scene/effects/bounding_box.h"
#include "scene/links/view_camera.h"
#include "scene/terrain/ground_bake.h"
#include "scene/terrain/terrain_links.h"

namespace gfx = plat::gfx;

gfx::Material DefaultPatchMaterial() {
    gfx::Material m;
    initMaterial(m, 0.1f, 0.1f, 0.1f, 1, 1, 1, 0, 0, 0);
    return m;
}

void ApplyPatchMaterial(enEffect& patch, const gfx::Material& material) {
    patch.setMaterialColors(material);
}

enMapPatch::enMapPatch(enVertexBuffer* vertices, enIndexBuffer* indices, std::vector<enTexture*> list,
                       int32_t col, int32_t row, enMap* owner)
    : vertexBuffer(vertices), indexBuffer(indices), textures(std::move(list)), gridColumn(col), gridRow(row),
      map(owner) {
    // The patch's own box: its vertices are in world space.
    gfx::Vec3 low{0, 0, 0}, high{0, 0, 0};
    // Without a vertex buffer the box stays a single point at the origin.
    if (vertexBuffer) vertexBuffer->getBounds(&low, &high);
    localBox->setBox(low, high);
    localBox->setIgnoreCamera(ignoreCamera);
    setupRenderItem();
}

enMapPatch::~enMapPatch() {
    // std::exchange clears the member before Release runs, so the patch never holds a pointer it
    // has already given up.
    if (vertexBuffer) std::exchange(vertexBuffer, nullptr)->Release();
    if (indexBuffer) std::exchange(indexBuffer, nullptr)->Release();
    for (enTexture*& t : textures) {
        if (t) std::exchange(t, nullptr)->Release();
    }
    if (stageTwo) std::exchange(stageTwo, nullptr)->Release();
    if (ground) std::exchange(ground, nullptr)->Release();
}

void enMapPatch::setupRenderItem() {
    item.textures[0] = textures.empty() ? nullptr : textures[0];
    item.vertexBuffer = vertexBuffer;
    item.indexBuffer = indexBuffer;
    item.primitiveType = gfx::kPtTriangleStrip;
    item.firstVertex = 0;
    item.firstIndex = 0;
    item.vertexCount = vertexBuffer ? vertexBuffer->vertexCount() : 0;
    const uint32_t indexCount = indexBuffer ? indexBuffer->getIndexCount() : 0;
    // In a strip each index after the second adds a triangle: 6 indices give 4. The guard keeps
    // the unsigned subtraction from wrapping when there are fewer than three.
    item.primitiveCount = indexCount >= 3 ? indexCount - 2 : 0;
    const bool multi = TerrainTextureStages() >= 3;
    setMaterial(multi ? kMaterialMultiTexture : kMaterialFallback);
    item.vertexShader = multi ? kVertexKindMultiTexture : kVertexKindFallback;
    setMaterialColors(DefaultPatchMaterial());
    item.patchColumn = gridColumn;
    item.patchRow = gridRow;
}

void enMapPatch::setTexture(enTexture* texture) {
    // The new reference is taken before the old one is dropped, so passing the texture already
    // held cannot destroy it in between.
    if (texture) texture->AddRef();
    if (stageTwo) stageTwo->Release();
    stageTwo = texture;
    item.textures[2] = texture;
}

void enMapPatch::bakeGround(const uint8_t* colourFile, size_t colourSize, const uint8_t* detailFile,
                            size_t detailSize, float width, float depth) {
    enResourceManager* resources = TerrainResourceManager();
    // Leaving here keeps any earlier bake and stage 0 untouched, unlike a failed bake below.
    if (!resources || TerrainTextureStages() < 3) return;
    enGroundBakeInput in;
    in.patchFile = colourFile;
    in.patchSize = colourSize;
    in.detailFile = detailFile;
    in.detailSize = detailSize;
    in.column = gridColumn;
    in.row = gridRow;
    in.patchWidth = width;
    in.patchDepth = depth;
    in.detailScale = enRenderer::kGroundDetailScale;
    std::vector<uint8_t> dds;
    std::string error;
    enTexture* baked = nullptr;
    // Both failures log and carry on with baked null, so the code below still runs and puts the
    // patch back on its colour texture.
    if (!BakeGround(in, &dds, &error)) {
        LogError("Terrain patch %d, %d drawn unbaked: %s", gridColumn, gridRow, error.c_str());
    } else if (CreateTextureFromDataResource(*resources, &baked, 0, dds.data(), dds.size()) < 0 || !baked) {
        LogError("Terrain patch %d, %d drawn unbaked: its bake could not be made a texture", gridColumn, gridRow);
        baked = nullptr;
    }
    if (ground) ground->Release();
    ground = baked;
    // Stage 0 must be set again straight after the release above, or the item would go on pointing
    // at the old bake.
    item.textures[0] = ground ? ground : (textures.empty() ? nullptr : textures[0]);
    item.groundBaked = ground != nullptr;
}

void enMapPatch::render() {
    ++gDrawCounters[kDrawCounterTerrainPatches];
    enViewCamera& camera = MainSceneCamera();
    // The vertex programs read the render matrix from the second transform and the world matrix
    // from the third, both transposed; the patch's vertices are in world space.
    item.transforms[1] = gfx::MatrixTranspose(gfx::MatrixMultiply(camera.viewMatrix(), camera.projectionMatrix()));
    item.transforms[2] = gfx::MatrixIdentity();
    // Without a renderer the patch is still counted, but not listed.
    if (gRenderer) gRenderer->addToDrawList(&item, true, false);
}
