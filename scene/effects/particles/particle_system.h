#pragma once
// enSimpleParticleSystemEffect: smoke, fire, sparks, dust and spray. Up to ten particle types share
// one fixed pool of particle slots, each type owning one contiguous range of it. Every frame the
// system emits new particles into free slots at each type's rate (a burst on the first update,
// then a steady stream spread along the way the emitter moved), moves and ages the live ones
// along nine curves of their life, and draws every live particle as a camera-facing quad whose
// corners the particle vertex program spreads in projected space.
//
// The description comes from an effect template that scripts may rewrite, so every count in it is
// bounded here: at most ten types, and at most as many slots as 16-bit indices can address.
#include <cstdint>
#include <vector>

#include "scene/effect.h"
#include "scene/effects/particles/particle.h"
#include "scene/effects_creation_parameters.h"

class enVertexBuffer;
class enIndexBuffer;

class enSimpleParticleSystemEffect : public enEffect {
public:
    // Four vertices a slot must stay addressable by 16-bit indices.
    static constexpr uint32_t kMaxSlots = 65536 / 4;
    static constexpr uint32_t kStopEmitting = 1;
    static constexpr uint32_t kStopWhenEmpty = 2;

    enSimpleParticleSystemEffect();
    ~enSimpleParticleSystemEffect() override;

    // Sets the system up from the description (once, before the first update); the status of the
    // index buffer's creation (negative on failure; the system still runs, drawing nothing).
    int32_t init(const enParticleEmitter& description);
    // The emitter starts from where the node now stands.
    void anchor();

    uint32_t update(float dt) override;
    int32_t draw() override;
    int32_t prepareRender() override { return 0; }
    void onSuspend(bool destroying) override;
    void onResume() override;

    // ---- What tests and the editor read ---------------------------------------------------------
    int32_t typeCount() const { return description_.ParticleTypesNumber; }
    uint32_t totalSlots() const { return totalSlots_; }
    const enParticlePool& pool(int32_t type) const { return pools_[type]; }
    const enParticle& particle(uint32_t slot) const { return particles_[slot]; }
    uint32_t liveCount(int32_t type) const;
    const enParticleEmitter& description() const { return description_; }
    enVertexBuffer* vertexBuffer() const { return vertexBuffer_; }

    uint32_t stopFlags = 0;
    plat::gfx::Vec3 previousEmitterPosition;
    plat::gfx::Vec3 currentEmitterPosition;

private:
    struct Bounds {
        plat::gfx::Vec3 minimum{1e10f, 1e10f, 1e10f};
        plat::gfx::Vec3 maximum{-1e10f, -1e10f, -1e10f};
        void extend(const plat::gfx::Vec3& p);
        void extend(const Bounds& other);
    };

    void updateType(int32_t type, float dt, Bounds& overall, uint32_t& live);
    void emitParticle(enParticle& p, const enParticleTypeParams& params, const enParticlePool& pool, float f,
                      Bounds& bounds);
    void updateParticle(enParticle& p, const enParticleTypeParams& params, float dt, Bounds& bounds);
    plat::gfx::Vec3 worldPositionOf(const enParticle& p, const enParticleTypeParams& params) const;
    // The type's box lies wholly outside one of the current camera's side planes.
    bool outsideView(const enParticlePool& pool) const;
    uint32_t writeTypeVertices(int32_t type, enParticleVertex* vertices, uint32_t n, float k);
    void releasePools();

    enParticleEmitter description_;
    uint32_t totalSlots_ = 0;
    std::vector<enParticle> particles_;
    enParticlePool pools_[enParticleEmitter::kTypeCount];
    enVertexBuffer* vertexBuffer_ = nullptr;  // owned
    enIndexBuffer* indexBuffer_ = nullptr;    // owned
};

// The value of a particle curve at life fraction t, its cursor resumed and advanced.
float EvaluateParticleCurve(const enTimedBehaviorCurve& curve, int32_t& cursor, float t);
