/*
 * Draws one textured quad that faces the camera, turns about an axis or stays fixed to its owner.
 * init() gathers the texture, the buffers and the orientation, then buildQuad() writes four
 * corners and the bounding box. draw() refreshes the matrices in the shared render item and lists
 * it, or hands the sprite to DrawWrapped. The item holds plain copies of the buffer and texture
 * pointers, so refreshRenderItem() has to follow any replacement of them.
 */
#include "scene/effects/sprites/sprite_oriented_effect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/base/random.h"
#include "core/base/user_data/settings.h"
#include "core/files/resource_manager.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "core/render/renderer.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/geometry/geometry_drawing.h"
#include "scene/terrain/terrain_links.h"

namespace gfx = plat::gfx;

namespace {

// Copied into the vertex buffer byte for byte, so the order and size of the fields must match the
// format.
struct SpriteVertex {  // vertex format 10
    float x, y, z, u, v;
};
static_assert(sizeof(SpriteVertex) == 20, "vertex format 10 is 20 bytes");

// The oriented sprite's texture binds itself before the main item is listed.
void BindSpriteTexture(enEffect& effect) {
    // The cast holds because draw() installs this callback only for an oriented sprite.
    auto& sprite = static_cast<enOrientedSpriteEffect&>(effect);
    BindItemTexture(sprite.item, 0, sprite.texture, sprite.age);
}

}  // namespace

enOrientedSpriteEffect::enOrientedSpriteEffect() {
    typeCode = kClassOrientedSprite;
}

enOrientedSpriteEffect::~enOrientedSpriteEffect() {
    if (vertexBuffer) std::exchange(vertexBuffer, nullptr)->Release();
    if (indexBuffer) std::exchange(indexBuffer, nullptr)->Release();
    if (texture) std::exchange(texture, nullptr)->Release();
}

int32_t enOrientedSpriteEffect::init(const char* textureName, float x, float y, const gfx::Material& colours,
                                     const gfx::Vec3* axis, const gfx::Vec3* bind, int32_t newCentering,
                                     enTransform* target, bool isTargeted, int32_t targetPointCode,
                                     int32_t axisInLocal) {
    enResourceManager* resources = TerrainResourceManager();
    if (resources && textureName && *textureName) {
        enResource* loaded = nullptr;
        // A texture that fails to load does not stop init(); the sprite keeps whatever texture it
        // had. A resource of another type is released, as its reference is not kept.
        if (resources->getResource(textureName, &loaded, 1, true) >= 0 && loaded) {
            if (auto* t = dynamic_cast<enTexture*>(loaded)) {
                if (texture) texture->Release();
                texture = t;
            } else {
                loaded->Release();
            }
        }
    }
    if (!resources) return E_FAIL;
    if (vertexBuffer) std::exchange(vertexBuffer, nullptr)->Release();
    if (indexBuffer) std::exchange(indexBuffer, nullptr)->Release();
    int32_t result = CreateVertexBufferResource(*resources, &vertexBuffer, kVertexFormat, 4);
    if (result < 0) {
        // Cleared so that the destructor does not release a buffer that was never made.
        vertexBuffer = nullptr;
        return result;
    }
    result = CreateIndexBufferResource(*resources, &indexBuffer, 0, 4);
    if (result < 0) {
        indexBuffer = nullptr;
        return result;
    }
    uint8_t* bytes = nullptr;
    if (indexBuffer->lock(&bytes) >= 0 && bytes) {
        // The corners run round the quad, but a strip needs them in zigzag: 0, 1, 3, 2 gives the
        // triangles 0-1-3 and 1-3-2, which share the diagonal.
        const uint16_t strip[4] = {0, 1, 3, 2};
        std::memcpy(bytes, strip, sizeof(strip));
        indexBuffer->unlock(true);
    }
    centering = newCentering;
    setMaterial(kInitialMaterial);
    refreshRenderItem();
    // Of the colours passed in, only the emissive part is used.
    item.d3dMaterial.emissive = colours.emissive;
    xSize = x;
    ySize = y;
    // Runs after the sizes are set, because a targeted sprite replaces ySize with the distance,
    // and before buildQuad(), which reads both the size and the mode.
    setOrientation(axis, bind, target, isTargeted, targetPointCode, axisInLocal);
    if (localBox) localBox->Release();
    localBox = new enBoundingBox();
    buildQuad();
    // Equal sprites with animated textures run out of step.
    BindItemTexture(item, 0, texture, static_cast<float>(XRand()) / static_cast<float>(kRandMax));
    return 0;
}

// Chooses the mode: a target or a lone axis turns the sprite about that axis, axis and bind
// together fix it to the owner, and no axis makes it face the camera. A bind without an axis is
// ignored. The vertices do not change until buildQuad() runs.
void enOrientedSpriteEffect::setOrientation(const gfx::Vec3* axis, const gfx::Vec3* bind, enTransform* target,
                                            bool isTargeted, int32_t targetPointCode, int32_t axisInLocal) {
    axisInLocalSpace = axisInLocal;
    targeted_ = isTargeted && target;
    if (targeted_) {
        orientationMode = kAboutAxis;
        const gfx::Vec3 s = getWorldPosition();
        gfx::Vec3 p = target->getWorldPosition();
        if (target->localBox) target->localBox->getWorldPoint(&p, targetPointCode, s);
        const gfx::Vec3 d{p.x - s.x, p.y - s.y, p.z - s.z};
        const float distance = gfx::Vec3Length(d);
        // A target at the sprite's own position gives no direction, so up is used and the length
        // becomes zero. Otherwise, from the origin to (0, 3, 4) the axis is (0, 0.6, 0.8) and
        // ySize is 5.
        orientationAxis = distance > 0.0f ? gfx::Vec3Normalize(d) : gfx::Vec3{0, 1, 0};
        ySize = distance;
        if (axisInLocalSpace && owner) {
            gfx::Matrix inverse;
            // Brings the world direction into the owner's space; if the matrix has no inverse, the
            // axis stays in world space.
            if (gfx::MatrixInverse(owner->getWorldMatrix(), &inverse))
                orientationAxis = gfx::Vec3TransformNormal(orientationAxis, inverse);
        }
        return;
    }
    orientationMode = kFaceCamera;
    if (axis) {
        orientationAxis = *axis;
        orientationMode = kAboutAxis;
        if (bind) {
            bindAxis = *bind;
            orientationMode = kFixedToOwner;
        }
    }
}

void enOrientedSpriteEffect::buildQuad() {
    if (!vertexBuffer) return;
    // The quad grows with the repeats while the texture coordinates run up to them, so each tile
    // keeps its size: xSize 2 with uRepeat 3 gives a width of 6 and u from 0 to 3.
    const float w = xSize * uRepeat, h = ySize * vRepeat;
    // First to fourth corner (x, y) by centering; unknown values are centred.
    float c[4][2];
    // The centering names the point of the quad that lies at the sprite's origin; with the top
    // left there, the quad extends to the right and down.
    switch (centering) {
        case kTopLeft:
            c[0][0] = 0, c[0][1] = 0, c[1][0] = w, c[1][1] = 0, c[2][0] = w, c[2][1] = -h, c[3][0] = 0, c[3][1] = -h;
            break;
        case kTopCentre:
            c[0][0] = -w / 2, c[0][1] = 0, c[1][0] = w / 2, c[1][1] = 0;
            c[2][0] = w / 2, c[2][1] = -h, c[3][0] = -w / 2, c[3][1] = -h;
            break;
        case kBottomCentre:
            c[0][0] = -w / 2, c[0][1] = h, c[1][0] = w / 2, c[1][1] = h;
            c[2][0] = w / 2, c[2][1] = 0, c[3][0] = -w / 2, c[3][1] = 0;
            break;
        case kTopRight:
            c[0][0] = -w, c[0][1] = 0, c[1][0] = 0, c[1][1] = 0, c[2][0] = 0, c[2][1] = -h, c[3][0] = -w, c[3][1] = -h;
            break;
        default:
            c[0][0] = -w / 2, c[0][1] = h / 2, c[1][0] = w / 2, c[1][1] = h / 2;
            c[2][0] = w / 2, c[2][1] = -h / 2, c[3][0] = -w / 2, c[3][1] = -h / 2;
            break;
    }
    const float uv[4][2] = {{0, 0}, {uRepeat, 0}, {uRepeat, vRepeat}, {0, vRepeat}};
    SpriteVertex v[4];
    gfx::Matrix fixed = gfx::MatrixIdentity();
    const bool inOwnerSpace = orientationMode == kFixedToOwner && axisInLocalSpace;
    if (inOwnerSpace) {
        // The rows send the quad's x to the side vector, y to the axis and z to the bind axis.
        // Parallel axes give a zero side, which is left as it is instead of being normalized.
        const gfx::Vec3 side = gfx::Vec3Cross(orientationAxis, bindAxis);
        const gfx::Vec3 rows[3] = {gfx::Vec3Length(side) > 0 ? gfx::Vec3Normalize(side) : side, orientationAxis,
                                   bindAxis};
        for (int r = 0; r < 3; ++r) fixed.m[r][0] = rows[r].x, fixed.m[r][1] = rows[r].y, fixed.m[r][2] = rows[r].z;
    }
    gfx::Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 4; ++i) {
        gfx::Vec3 p{c[i][0], c[i][1], 0.0f};
        if (inOwnerSpace) p = gfx::Vec3TransformCoord(p, fixed);
        v[i] = {p.x, p.y, p.z, uv[i][0], uv[i][1]};
        // The box is taken from the corners after the turn, so it matches the vertices that are
        // written.
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    uint8_t* bytes = nullptr;
    if (vertexBuffer->lock(&bytes) >= 0 && bytes) {
        std::memcpy(bytes, v, sizeof(v));
        vertexBuffer->unlock(true);
    }
    if (!localBox) localBox = new enBoundingBox();
    localBox->setBox(low, high);
    localBox->setOwnerLink(this);
    localBox->setIgnoreCamera(ignoreCamera);
}

void enOrientedSpriteEffect::refreshRenderItem() {
    item.textures[0] = texture;
    item.vertexBuffer = vertexBuffer;
    item.indexBuffer = indexBuffer;
    item.primitiveType = gfx::kPtTriangleStrip;
    item.firstVertex = 0;
    item.firstIndex = 0;
    item.vertexCount = vertexBuffer ? vertexBuffer->vertexCount() : 0;
    const uint32_t indices = indexBuffer ? indexBuffer->getIndexCount() : 0;
    // A strip of n indices draws n - 2 triangles, here 4 and 2; the test keeps the unsigned
    // subtraction from wrapping when there are fewer than two.
    item.primitiveCount = indices >= 2 ? indices - 2 : 0;
    item.vertexShader = kVertexKind;
}

int32_t enOrientedSpriteEffect::draw() {
    if (effectKind == kKindFireArrow && GetSettingInt("Graphix", "DrawFireArrows", 1) == 0) return 0;
    const gfx::Matrix world = getWorldMatrix();
    item.transforms[2] = gfx::MatrixTranspose(world);
    // The translation is read from the fourth row of the untransposed matrix; the item itself gets
    // the transposed one.
    item.position = {world.m[3][0], world.m[3][1], world.m[3][2]};
    if (renderMode != 1) {
        item.transforms[1] = gfx::MatrixTranspose(computeRenderMatrix(false, false, 0, 0, false));
        if (animateTexture) BindItemTexture(item, 0, texture, age);
        if (gRenderer) gRenderer->addToDrawList(&item, true, true);
        return 0;
    }
    enWrappedDrawing how;
    // Half the scaled width, with the fraction dropped: xSize 5 at scale 1.5 gives 3.75 and so a
    // reach of 3.
    how.reach = std::trunc(xSize * 0.5f * item.scale[0]);
    how.mainAdd = true;
    how.mainChildren = true;
    how.extraAdd = true;
    how.extraChildren = true;
    how.copyTextureFrame = true;
    how.beforeMain = BindSpriteTexture;
    DrawWrapped(*this, how);
    return 0;
}
