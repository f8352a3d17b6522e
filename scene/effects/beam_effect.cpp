/*
 * Draws a beam as a box whose two end squares are recomputed from the owner's and the target's
 * matrices. setBeam must succeed first, since it makes the vertex buffer and fills the render
 * item; after that update rewrites the vertices in world space and draw submits the item. Both
 * depend on the current command, which also names the target.
 */
#include "scene/effects/beam_effect.h"

#include <cstring>
#include <utility>

#include "core/base/result_codes.h"
#include "core/files/resource_manager.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "core/render/renderer.h"
#include "scene/terrain/terrain_links.h"

namespace gfx = plat::gfx;

namespace {

// Written straight into the locked buffer, so field order and size must match the vertex format.
struct BeamVertex {  // vertex format 1
    float x, y, z;
    float unused[3];
    float u, v;
};
static_assert(sizeof(BeamVertex) == 32, "vertex format 1 is 32 bytes");

// Six faces of two triangles each, as corner numbers.
constexpr int kBeamFaces[36] = {0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 1, 1, 5, 6, 1, 6, 2,
                                2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0, 4, 7, 6, 4, 6, 5};
// Texture coordinates for the six vertices of one face, reused by all six faces.
constexpr float kBeamUv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
// An end square two units wide in the xy plane of the matrix that places it.
constexpr float kBeamSquare[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};

}  // namespace

enDirectFireEffect::~enDirectFireEffect() {
    if (vertexBuffer) std::exchange(vertexBuffer, nullptr)->Release();
    if (texture) std::exchange(texture, nullptr)->Release();
}

int32_t enDirectFireEffect::setBeam(enTexture* newTexture) {
    // The new reference is taken before the old one is dropped, so passing the texture already
    // held cannot destroy it.
    if (newTexture) newTexture->AddRef();
    if (texture) texture->Release();
    texture = newTexture;
    enResourceManager* resources = TerrainResourceManager();
    if (!resources) return E_FAIL;
    if (vertexBuffer) std::exchange(vertexBuffer, nullptr)->Release();
    const int32_t result = CreateVertexBufferResource(*resources, &vertexBuffer, kVertexFormat, kVertexCount);
    if (result < 0) {
        vertexBuffer = nullptr;
        return result;
    }
    item.textures[0] = texture;
    item.vertexBuffer = vertexBuffer;
    item.indexBuffer = nullptr;
    setMaterial(kMaterial);
    item.vertexShader = kVertexKind;
    item.primitiveType = gfx::kPtTriangleList;
    item.firstVertex = 0;
    item.vertexCount = kVertexCount;
    // Without an index buffer each triangle has its own three vertices: 36 / 3 = 12 triangles, two
    // per face.
    item.primitiveCount = kVertexCount / 3;
    return 0;
}

void enDirectFireEffect::computeCorners(gfx::Vec3 out[8]) {
    // Without an owner the near end sits at the world origin.
    const gfx::Matrix from = owner ? owner->getWorldMatrix() : gfx::MatrixIdentity();
    enTransform* target = currentCommand.target;
    for (int i = 0; i < 4; ++i) out[i] = gfx::Vec3TransformCoord({kBeamSquare[i][0], kBeamSquare[i][1], 0}, from);
    if (!target) {
        // Without a target the beam has no length.
        for (int i = 0; i < 4; ++i) out[4 + i] = out[i];
        return;
    }
    const gfx::Matrix to = target->getCenterMatrix();
    // Each square takes the rotation of its own end; neither is turned to face the other.
    for (int i = 0; i < 4; ++i)
        out[4 + i] = gfx::Vec3TransformCoord({kBeamSquare[i][0], kBeamSquare[i][1], 0}, to);
}

uint32_t enDirectFireEffect::update(float dt) {
    if (currentCommand.command == 0) return 0;
    // The base update runs before the corners are computed, and its finished result is passed on
    // without touching the buffer.
    if (enEffect::update(dt) == kFinished) return kFinished;
    if (!vertexBuffer) return 0;
    gfx::Vec3 corners[8];
    computeCorners(corners);
    uint8_t* bytes = nullptr;
    // A failed lock skips the rewrite for this frame and does not end the effect.
    if (vertexBuffer->lock(&bytes) < 0 || !bytes) return 0;
    auto* v = reinterpret_cast<BeamVertex*>(bytes);
    for (int i = 0; i < kVertexCount; ++i) {
        // Vertex 8, for example, is the third of the second face: entry 8 names corner 5, at the
        // target's end, and 8 % 6 = 2 gives it the coordinates (1, 1).
        const gfx::Vec3& p = corners[kBeamFaces[i]];
        v[i].x = p.x, v[i].y = p.y, v[i].z = p.z;
        v[i].unused[0] = v[i].unused[1] = v[i].unused[2] = 0.0f;
        v[i].u = kBeamUv[i % 6][0];
        v[i].v = kBeamUv[i % 6][1];
    }
    vertexBuffer->unlock(true);
    return 0;
}

int32_t enDirectFireEffect::draw() {
    if (currentCommand.command == 0) return 0;
    // The beam's vertices are in world space: view and projection only.
    item.transforms[1] = gfx::MatrixTranspose(computeRenderMatrix(true, false, 0, 0, false));
    item.transforms[2] = gfx::MatrixIdentity();
    item.position = getWorldPosition();
    if (gRenderer) gRenderer->addToDrawList(&item, true, true);
    return 0;
}
