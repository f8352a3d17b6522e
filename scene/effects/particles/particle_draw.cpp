// The particle system's drawing: every live particle becomes four corners of one quad in the shared
// vertex buffer, and each particle type is drawn over its own range with its own texture and
// material.
#include <cmath>

#include "core/gfx/buffers/vertex_buffer.h"
#include "core/render/renderer.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/effects/particles/particle_system.h"
#include "scene/links/view_camera.h"

namespace gfx = plat::gfx;

// Tests the type's bounding sphere against the four side planes, whose positive side is the
// outside. A sphere of radius 5 is rejected at a distance of 7 beyond a plane but kept at 4, where
// part of it may still show.
bool enSimpleParticleSystemEffect::outsideView(const enParticlePool& pool) const {
    gfx::Plane planes[4];
    CurrentSceneCamera().sidePlanes(planes);
    const gfx::Vec3 c = gfx::Vec3TransformCoord(pool.box->centre, pool.box->getWorldMatrix());
    for (const gfx::Plane& plane : planes) {
        if (pool.box->radius < plane.a * c.x + plane.b * c.y + plane.c * c.z + plane.d) return true;
    }
    return false;
}

// Takes the start of the whole buffer and the number of quads already in it, and returns the new
// number, so successive types pack without gaps. Free slots are skipped, which means a quad's
// place in the buffer does not match its particle's slot.
uint32_t enSimpleParticleSystemEffect::writeTypeVertices(int32_t type, enParticleVertex* vertices, uint32_t n,
                                                         float k) {
    static constexpr float kCornerSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const enParticlePool& pool = pools_[type];
    for (uint32_t s = pool.firstSlot; s < pool.firstSlot + pool.slotCount; ++s) {
        const enParticle& p = particles_[s];
        if (p.freeFlag != 0) continue;
        const float c = std::cos(p.angle), sn = std::sin(p.angle);
        enParticleVertex* v = vertices + 4 * n;
        for (int j = 0; j < 4; ++j) {
            // All four vertices share the particle's centre and differ in their offset. The offset
            // is rotated first and widened by k afterwards, so the stretch stays horizontal
            // whatever the particle's angle. At angle 0, corner 0 gives (-size * k, -size).
            const float x = kCornerSigns[j][0] * p.size, y = kCornerSigns[j][1] * p.size;
            v[j] = {p.position.x,
                    p.position.y,
                    p.position.z,
                    p.color[0],
                    p.color[1],
                    p.color[2],
                    p.color[3],
                    (x * c + y * sn) * k,
                    y * c - x * sn,
                    p.corners[2 * j],
                    p.corners[2 * j + 1]};
        }
        ++n;
    }
    return n;
}

int32_t enSimpleParticleSystemEffect::draw() {
    float k = 1.0f;
    const bool composing = gParticleComposedShot.composing;
    if (composing && gParticleComposedShot.angle != 0.0f) {
        enViewCamera& camera = MainSceneCamera();
        const float aspect = camera.viewportHeight() != 0.0f ? camera.viewportWidth() / camera.viewportHeight() : 1.0f;
        // An aspect of 1.5 with a strip angle half of 1.0471976 gives k = 1.5 * 2 = 3. An angle of
        // 0 is kept out above, since it would divide by zero.
        k = aspect * 1.0471976f / gParticleComposedShot.angle;
    }
    uint8_t* bytes = nullptr;
    if (vertexBuffer_ && vertexBuffer_->lock(&bytes) >= 0 && bytes) {
        auto* vertices = reinterpret_cast<enParticleVertex*>(bytes);
        uint32_t n = 0;
        for (int32_t i = 0; i < description_.ParticleTypesNumber; ++i) {
            enParticlePool& pool = pools_[i];
            const enParticleTypeParams& params = description_.ParticleTypesParams[i];
            // A culled type writes nothing and leaves n alone, so the next type takes its place in
            // the buffer.
            if (!composing && outsideView(pool)) continue;
            const uint32_t first = n;
            n = writeTypeVertices(i, vertices, n, k);
            enRenderItem& it = pool.item;
            it.matrix = gfx::MatrixTranspose(computeRenderMatrix(params.IsEmitterLocked == 0, false, 0, 0, false));
            it.transforms[1] = it.matrix;
            // If 3 quads precede this type and it adds 2, it gets first vertex 12, 8 vertices,
            // first index 18 and 4 triangles. This relies on init having filled the index buffer
            // so that quad j refers to vertices 4j to 4j + 3.
            it.firstVertex = 4 * first;
            it.vertexCount = 4 * (n - first);
            it.firstIndex = 6 * first;
            it.primitiveCount = 2 * (n - first);
            // Order 0 places the type by its own box. Other types all use the system's box centre,
            // so only the bias separates them: DrawOrder 2 gives -2.
            if (params.DrawOrder == 0) {
                it.position = pool.box->centre;
                it.distanceBias = 0.0f;
            } else {
                it.position = localBox->centre;
                it.distanceBias = -static_cast<float>(params.DrawOrder);
            }
            it.d3dMaterial = item.d3dMaterial;
            // A type with no live particles yields no triangles and is not queued.
            if (it.primitiveCount != 0 && gRenderer) gRenderer->addToDrawList(&it, true, false);
        }
        vertexBuffer_->unlock(true);
    }
    // The system's own item only carries its children.
    if (gRenderer) gRenderer->addToDrawList(&item, false, true);
    return 0;
}
