#pragma once
// One particle slot of a particle system and the pool of slots one particle type owns.
#include <cstdint>

#include "core/gfx/render_item.h"
#include "platform/gfx/gfx_math.h"

class enBoundingBox;
class enTexture;

// The nine curves a particle follows, in the order of its cursors.
enum enParticleCurve : int32_t {
    kCurveSize = 0,
    kCurveSpeed,
    kCurveTangentSpeed,
    kCurveGravity,
    kCurveAngleSpeed,
    kCurveRed,
    kCurveGreen,
    kCurveBlue,
    kCurveAlpha,
    kParticleCurveCount
};

struct enParticle {
    int32_t freeFlag = 1;
    float age = 0.0f;
    float lifeTime = 0.0f;
    // World position, or the offset from the emitter for a type locked to it.
    plat::gfx::Vec3 position;
    float size = 0.0f;
    float color[4] = {0, 0, 0, 0};
    float angle = 0.0f;
    float baseSize = 0.0f;
    float baseSpeed = 0.0f;
    float baseTangentSpeed = 0.0f;
    plat::gfx::Vec3 direction;
    plat::gfx::Vec3 tangentDirection;
    float baseAngleSpeed = 0.0f;
    float speed = 0.0f;
    float tangentSpeed = 0.0f;
    float verticalSpeed = 0.0f;
    float angleSpeed = 0.0f;
    plat::gfx::Vec3 lastStep;
    plat::gfx::Vec3 lastTangentStep;
    int32_t cursors[kParticleCurveCount] = {};
    // (u, v) of corners 0 to 3.
    float corners[8] = {0, 0, 1, 0, 1, 1, 0, 1};
};

struct enParticlePool {
    enTexture* texture = nullptr;  // counted
    uint32_t firstSlot = 0;
    uint32_t slotCount = 0;
    float clock = 0.0f;
    enRenderItem item;
    float scaleAtSetUp = 1.0f;
    enBoundingBox* box = nullptr;  // counted
    // A type without a stream (no positive rate) emits its burst once, on the first update that
    // may emit.
    uint32_t pendingBurst = 0;
};

// Vertex of a particle corner (vertex format 7).
struct enParticleVertex {
    float x, y, z;
    float r, g, b, a;
    float offsetX, offsetY;
    float u, v;
};
static_assert(sizeof(enParticleVertex) == 44);
