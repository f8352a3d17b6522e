/*
 * Ties an effect node to one counted mesh and turns it into a render item each frame. setGeometry
 * takes the mesh, measures its box and fills the item through refreshRenderItem. Drawing then
 * renews what changes from frame to frame: triangle count, texture scroll and frame, surf
 * constants and matrices. The item is listed once, or handed to DrawWrapped in render mode 1.
 */
#include "scene/effects/geometry/geometry_effect.h"

#include <cstring>
#include <utility>

#include "core/base/user_data/settings.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/mesh/static_mesh.h"
#include "core/mesh/texture_skin.h"
#include "core/render/renderer.h"
#include "scene/curves/field_selectors.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/geometry/geometry_drawing.h"
#include "scene/world/world.h"

namespace gfx = plat::gfx;

enGeometryEffect::enGeometryEffect() {
    typeCode = kClassGeometry;
}

enGeometryEffect::~enGeometryEffect() {
    if (mesh) std::exchange(mesh, nullptr)->Release();
}

uint32_t enGeometryEffect::update(float dt) {
    return enEffect::update(dt) == kFinished ? kFinished : 0;
}

// Returns addresses inside the render item, so a value written through them is there at the next
// draw.
float* enGeometryEffect::fieldOfSelector(int32_t selector) {
    switch (selector) {
        case kFieldShaderParameter1:
            return &item.shaderParameters[0];
        case kFieldShaderParameter2:
            return &item.shaderParameters[1];
        case kFieldShaderParameter3:
            return &item.shaderParameters[2];
        default:
            return enEffect::fieldOfSelector(selector);
    }
}

void enGeometryEffect::setGeometry(enStaticMesh* newMesh) {
    // A mesh set before is let go here, so an effect that is built twice does not keep the first.
    if (newMesh) newMesh->AddRef();
    if (mesh) mesh->Release();
    mesh = newMesh;
    if (localBox) localBox->Release();
    localBox = new enBoundingBox();
    localBox->setOwnerLink(this);
    localBox->setIgnoreCamera(ignoreCamera);
    // Without vertices the box stays a point at the node's origin.
    gfx::Vec3 low{0, 0, 0}, high{0, 0, 0};
    if (mesh && mesh->vertexBuffer && mesh->vertexBuffer->vertexCount() > 0)
        mesh->vertexBuffer->getBounds(&low, &high);
    localBox->setBox(low, high);
    updateBounds();
    refreshRenderItem();
}

// Without a mesh the item keeps its old contents. If the skin yields no texture, the previous one
// stays. The base texture is kept apart from the item's because draw binds from it anew each
// frame.
void enGeometryEffect::refreshRenderItem() {
    if (!mesh) return;
    if (mesh->skin) {
        enTexture* texture = nullptr;
        if (mesh->skin->getTexture(&texture, nullptr, textureSkinIndex, 0) >= 0) {
            baseTextures_[0] = texture;
            item.textures[0] = texture;
        }
    }
    item.vertexBuffer = mesh->vertexBuffer;
    item.indexBuffer = mesh->indexBuffer;
    setMaterial(mesh->material);
    item.vertexShader = mesh->vertexShader;
    item.primitiveType = gfx::kPtTriangleList;
    item.firstVertex = 0;
    item.firstIndex = 0;
    item.vertexCount = mesh->vertexBuffer ? mesh->vertexBuffer->vertexCount() : 0;
    item.primitiveCount = mesh->indexBuffer ? mesh->indexBuffer->getIndexCount() / 3 : 0;
}

namespace {

gfx::ColorValue GeometrySideColour(int32_t code) {
    switch (code) {
        case 0:
            return {0.4f, 0.4f, 0.4f, 0.0f};
        case 1:
            return {1.0f, 0.0f, 0.0f, 0.0f};
        case 2:
            return {0.0f, 1.0f, 0.0f, 0.0f};
        default:
            return {0.0f, 0.0f, 0.0f, 0.0f};
    }
}

}  // namespace

void enGeometryEffect::setSideColors(int32_t first, int32_t second) {
    if (!mesh || !mesh->vertexBuffer) return;
    enVertexBuffer& buffer = *mesh->vertexBuffer;
    // Only the 48-byte layout carries a colour after the position.
    if (buffer.stride() != 48) return;
    const gfx::ColorValue a = GeometrySideColour(first);
    const gfx::ColorValue b = second == 0 ? a : GeometrySideColour(second);
    uint8_t* bytes = nullptr;
    if (buffer.lock(&bytes) < 0 || !bytes) return;
    const uint32_t count = buffer.vertexCount();
    // The colour is 16 bytes at offset 12, after three position floats. With 20 vertices, the
    // quads at 0, 8 and 16 take the first colour and those at 4 and 12 the second. Vertices left
    // over from an incomplete quad are not touched.
    for (uint32_t quad = 0; quad + 4 <= count; quad += 4) {
        const gfx::ColorValue& c = quad % 8 == 0 ? a : b;
        const float colour[4] = {c.r, c.g, c.b, c.a};
        for (uint32_t v = quad; v < quad + 4; ++v)
            std::memcpy(bytes + static_cast<size_t>(v) * 48 + 12, colour, sizeof(colour));
    }
    buffer.unlock(true);
}

// Without a mesh nothing is listed at all, whereas a hidden effect still lists its item with no
// triangles.
int32_t enGeometryEffect::draw() {
    if (!mesh) return 0;
    if ((effectKind == kKindOutline || effectKind == kKindStrip) &&
        GetSettingInt("misc", "DrawBorders", 1) == 0)
        return 0;
    // Brings back the count that a hidden frame set to 0. Fog is left out and keeps the count
    // already in its item.
    if (typeCode != kClassFog)
        item.primitiveCount = mesh->indexBuffer ? mesh->indexBuffer->getIndexCount() / 3 : 0;
    if ((visibility & 1) == 0) {
        item.primitiveCount = 0;
        if (gRenderer) gRenderer->addToDrawList(&item, false, true);
        return 0;
    }
    // Scrolling is scaled by the world's frame step and adds up in the item's offsets, so it must
    // come before BindItemTexture, which works those offsets into the texture transform.
    const float step = WorldFrameStep();
    if (item.vertexShader == kVertexKindScrollA || item.vertexShader == kVertexKindScrollB)
        item.textureOffsets[4] += 0.07f * step;
    if (renderMode == kRenderModeScrollU) item.textureOffsets[0] -= 0.005f * step;
    BindItemTexture(item, 0, baseTextures_[0], age);
    if (baseTextures_[1]) BindItemTexture(item, 1, baseTextures_[1], age);
    if (item.vertexShader == kVertexKindSurf) {
        // Copied at each draw, so that changes made through fieldOfSelector reach the surf
        // program.
        for (int i = 0; i < 4; ++i) surfConstants_[6 + i] = item.shaderParameters[i];
        item.extra = surfConstants_;
        item.extraCount = 10;
    }
    const gfx::Matrix world = getWorldMatrix();
    item.transforms[2] = gfx::MatrixTranspose(world);
    // Row 3 of the world matrix holds the translation.
    item.position = {world.m[3][0], world.m[3][1], world.m[3][2]};
    if (renderMode != 1) {
        item.transforms[1] = gfx::MatrixTranspose(computeRenderMatrix(false, false, 0, 0, drape != 0));
        if (gRenderer) gRenderer->addToDrawList(&item, visible != 0 && (visibility & 1) != 0, true);
        return 0;
    }
    enWrappedDrawing how;
    // The farthest box corner serves as the reach that decides whether neighbouring areas need a
    // copy.
    how.reach = localBox ? localBox->getMaxCornerDistance() : 0.0f;
    how.mainAdd = true;
    how.mainChildren = false;
    how.extraAdd = visible != 0 && (visibility & 1) != 0;
    how.extraChildren = false;
    how.copyMaterialColours = true;
    DrawWrapped(*this, how);
    return 0;
}
