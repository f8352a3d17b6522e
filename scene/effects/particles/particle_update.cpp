// The particle system's frame: emission into free slots and the motion of live particles.
#include <cmath>

#include "core/base/engine_time.h"
#include "core/base/random.h"
#include "core/gfx/textures/texture.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/effects_map_link.h"
#include "scene/effects/particles/emitter_random_point.h"
#include "scene/effects/particles/particle_system.h"

namespace gfx = plat::gfx;

// Finds the pair of neighbouring keys around t and blends between them linearly: with keys (0.2,
// 1) and (0.6, 3), t = 0.3 gives 1 + 2 * 0.1 / 0.4 = 1.5. The search only moves forward, so t must
// not run backwards for a particle unless its cursor is reset.
float EvaluateParticleCurve(const enTimedBehaviorCurve& curve, int32_t& cursor, float t) {
    constexpr int32_t kLastKey = 9;
    // The cursor names the left key of a pair, so it is held within 0 to 8 and cursor + 1 stays
    // inside the ten keys.
    if (cursor < 0 || cursor >= kLastKey) cursor = cursor < 0 ? 0 : kLastKey - 1;
    while (cursor + 1 < kLastKey && curve.keys[cursor + 1].TimePercent < t) ++cursor;
    const enTimedBehaviorKey& a = curve.keys[cursor];
    const enTimedBehaviorKey& b = curve.keys[cursor + 1];
    const float span = b.TimePercent - a.TimePercent;
    // Keys at one moment (or out of order, from a script) leave nothing to interpolate across.
    if (!(span > 0.0f)) return a.Value;
    return a.Value + (b.Value - a.Value) * (t - a.TimePercent) / span;
}

void enSimpleParticleSystemEffect::Bounds::extend(const gfx::Vec3& p) {
    // fmin and fmax return the other operand when one is NaN, so a NaN coordinate does not spread
    // into the box.
    minimum = {std::fmin(minimum.x, p.x), std::fmin(minimum.y, p.y), std::fmin(minimum.z, p.z)};
    maximum = {std::fmax(maximum.x, p.x), std::fmax(maximum.y, p.y), std::fmax(maximum.z, p.z)};
}

// The other box must already hold a point: an untouched one has its minimum at 1e10, which would
// push this maximum out to 1e10.
void enSimpleParticleSystemEffect::Bounds::extend(const Bounds& other) {
    extend(other.minimum);
    extend(other.maximum);
}

gfx::Vec3 enSimpleParticleSystemEffect::worldPositionOf(const enParticle& p,
                                                        const enParticleTypeParams& params) const {
    return params.IsEmitterLocked ? p.position + currentEmitterPosition : p.position;
}

uint32_t enSimpleParticleSystemEffect::update(float dt) {
    const uint32_t result = enEffect::update(dt);
    if (result == kFinished) return result;
    Bounds overall;
    uint32_t live = 0;
    // Emission interpolates between the previous and current emitter positions, so the current one
    // is read before the types run and the previous one is replaced only after the last of them.
    currentEmitterPosition = getWorldPosition();
    for (int32_t i = 0; i < description_.ParticleTypesNumber; ++i) updateType(i, dt, overall, live);
    previousEmitterPosition = currentEmitterPosition;
    localBox->setBox(overall.minimum, overall.maximum);
    if ((stopFlags & kStopWhenEmpty) && live == 0) return kFinished;
    return 0;
}

void enSimpleParticleSystemEffect::updateType(int32_t type, float dt, Bounds& overall, uint32_t& live) {
    const enParticleTypeParams& params = description_.ParticleTypesParams[type];
    enParticlePool& pool = pools_[type];
    Bounds bounds;
    const bool mayEmit = (stopFlags & kStopEmitting) == 0;

    const float rate = pool.scaleAtSetUp * params.ParticlesPerSecond;
    float interval = 0.0f;
    float lead = 0.0f;
    uint32_t toEmit = 0;
    if (rate > 0.0f) {
        interval = 1.0f / rate;
        // Time from the start of this frame to the next due particle, taken before dt is added. At
        // 20 a second the interval is 0.05; with the clock at 0.03 and dt 0.1, lead is 0.02, the
        // clock reaches 0.13, two particles are due and 0.03 is carried over.
        lead = interval - pool.clock;
        pool.clock += dt;
        if (pool.clock >= interval && mayEmit) {
            // Kept as a float until it is known to be below the slot count, because converting a
            // float too large for uint32_t is undefined.
            const float due = std::trunc(pool.clock / interval);
            // More than the whole pool is as good as the whole pool; the rest is dropped anyway.
            toEmit = due >= static_cast<float>(pool.slotCount) ? pool.slotCount : static_cast<uint32_t>(due);
            // Every due interval is paid off, including those of particles that did not fit, so
            // they are not tried again next frame.
            pool.clock -= due * interval;
        }
    } else if (mayEmit && pool.pendingBurst > 0) {
        toEmit = pool.pendingBurst;
        pool.pendingBurst = 0;
    }

    for (uint32_t s = pool.firstSlot; s < pool.firstSlot + pool.slotCount; ++s) {
        enParticle& p = particles_[s];
        if (p.freeFlag == 0) {
            // Counted before ageing, so a particle that expires in this pass still keeps the
            // system from finishing until the next update. A refilled slot counts twice, which is
            // harmless because update() only compares the sum with zero.
            ++live;
            p.age += dt;
            if (p.age < p.lifeTime) {
                updateParticle(p, params, dt, bounds);
                continue;
            }
            // Died this frame: the slot is free for this same pass.
            p.freeFlag = 1;
        }
        if (toEmit == 0) continue;
        // Share of the emitter's way this frame at which the particle is born: with lead 0.02,
        // interval 0.05 and dt 0.1 the two get 0.2 and 0.7. The lead is negative when the clock
        // had already passed the interval, hence the lower clamp.
        float f = dt > 0.0f ? lead / dt : 1.0f;
        f = f < -1.0f ? -1.0f : (f > 1.0f ? 1.0f : f);
        emitParticle(p, params, pool, f, bounds);
        updateParticle(p, params, dt, bounds);
        --toEmit;
        lead += interval;
        ++live;
    }

    // No particle touched the box, so it collapses to the type's base point; the inverted limits
    // must not reach setBox or the overall box.
    if (bounds.minimum.x > 1e9f) {
        const gfx::Vec3 point = params.BasePosition + currentEmitterPosition;
        bounds.minimum = bounds.maximum = point;
    }
    pool.box->setBox(bounds.minimum, bounds.maximum);
    overall.extend(bounds);
}

void enSimpleParticleSystemEffect::emitParticle(enParticle& p, const enParticleTypeParams& params,
                                                const enParticlePool& pool, float f, Bounds& bounds) {
    const gfx::Vec3 emissionPoint =
        previousEmitterPosition + (currentEmitterPosition - previousEmitterPosition) * f;
    p.freeFlag = 0;
    p.age = 0.0f;
    p.lifeTime = params.BaseLifeTime * ParticleSpread(params.BaseLifeTimeVariance);

    // A negative size marks "none given". The point picker gets the address of baseSize, and a
    // value of -0.5 or more afterwards is used in place of BaseSize.
    p.baseSize = -1.0f;
    emitterRandomPoint(&p.position, params.BasePosition, params.BasePositionVariance, false,
                       params.EmittingSurfaceType, &p.baseSize);
    // Kept before the emission point is added, because the inward mode below needs the distance
    // from the emitter alone.
    const gfx::Vec3 offset = p.position;
    if (params.DirectionRelativeness == 0 && owner)
        p.position = gfx::Vec3TransformNormal(p.position, owner->getWorldMatrix());
    // A locked particle stores only its offset, and worldPositionOf adds the emitter's current
    // position each time; a free one is fixed in the world from birth.
    if (!params.IsEmitterLocked) p.position = p.position + emissionPoint;
    bounds.extend(worldPositionOf(p, params));

    if (p.baseSize >= -0.5f) {
        p.baseSize *= ParticleSpread(params.BaseSizeVariance);
    } else {
        p.baseSize = params.BaseSize * ParticleSpread(params.BaseSizeVariance);
    }
    p.size = params.SizeOverTime.keys[0].Value * p.baseSize;
    p.color[0] = params.ColorOverTimeR.keys[0].Value;
    p.color[1] = params.ColorOverTimeG.keys[0].Value;
    p.color[2] = params.ColorOverTimeB.keys[0].Value;
    p.color[3] = params.TransparencyOverTime.keys[0].Value;
    // The curve search never steps back, so a reused slot would otherwise start on the dead
    // particle's last keys.
    for (int32_t& c : p.cursors) c = 0;

    p.angle = params.BaseAngle * ParticleSpread(params.BaseAngleVariance);
    const float speedFactor = ParticleSpread(params.BaseSpeedVariance);
    p.baseSpeed = params.BaseSpeed * speedFactor;
    p.baseAngleSpeed = params.BaseAngleSpeed * ParticleSpread(params.BaseAngleSpeedVariance);
    if (params.BaseAngleSpeedDirection != 0 && (XRand() & 1)) p.baseAngleSpeed = -p.baseAngleSpeed;

    p.direction = params.BaseDirection;
    const float turn = params.TangentAngleMin + (params.TangentAngleMax - params.TangentAngleMin) * ParticleRandom();
    p.tangentDirection = params.TangentDirection;
    // The tangent is spun around BaseDirection while both are still in the description's space; a
    // zero direction gives no axis to turn about.
    if (gfx::Vec3Length(params.BaseDirection) > 0.0f)
        p.tangentDirection =
            gfx::Vec3TransformNormal(params.TangentDirection, gfx::MatrixRotationAxis(params.BaseDirection, turn));
    p.baseTangentSpeed = params.TangentSpeed * ParticleSpread(params.TangentSpeedVariance);
    // The speed's own random factor (base speed / BaseSpeed, without dividing by a zero base).
    if (params.IsTangentDependOnBase == 1) p.baseTangentSpeed *= speedFactor;

    if (params.DirectionRelativeness == 0) {
        const gfx::Matrix frame = owner ? owner->getWorldMatrix() : getWorldMatrix();
        p.direction = gfx::Vec3TransformNormal(p.direction, frame);
        p.tangentDirection = gfx::Vec3TransformNormal(p.tangentDirection, frame);
    } else if (params.DirectionRelativeness == 2) {
        p.direction = gfx::Vec3Normalize(offset);
        // The negative speed along the outward direction brings the particle back to the emission
        // point at the end of its life while the speed curve stays at 1: an offset of 10 and a
        // life of 2 give -5.
        p.baseSpeed = p.lifeTime > 0.0f ? -gfx::Vec3Length(offset) / p.lifeTime : 0.0f;
    }

    if (pool.texture) {
        pool.texture->getFrameRect(p.corners, gEngineTime);
    } else {
        const float whole[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        for (int i = 0; i < 8; ++i) p.corners[i] = whole[i];
    }
    // updateParticle adds to this speed every frame, so the slot's former value must be cleared.
    p.verticalSpeed = 0.0f;
}

void enSimpleParticleSystemEffect::updateParticle(enParticle& p, const enParticleTypeParams& params, float dt,
                                                  Bounds& bounds) {
    // A particle without a life is at its end at once.
    const float t = p.lifeTime > 0.0f ? p.age / p.lifeTime : 1.0f;
    const float speed = EvaluateParticleCurve(params.SpeedOverTime, p.cursors[kCurveSpeed], t);
    const float tangent = EvaluateParticleCurve(params.TangentSpeedOverTime, p.cursors[kCurveTangentSpeed], t);
    const float gravity = EvaluateParticleCurve(params.GravityAccelerationOverTime, p.cursors[kCurveGravity], t);
    const float turning = EvaluateParticleCurve(params.AngleSpeedOverTime, p.cursors[kCurveAngleSpeed], t);
    const float size = EvaluateParticleCurve(params.SizeOverTime, p.cursors[kCurveSize], t);
    p.color[0] = EvaluateParticleCurve(params.ColorOverTimeR, p.cursors[kCurveRed], t);
    p.color[1] = EvaluateParticleCurve(params.ColorOverTimeG, p.cursors[kCurveGreen], t);
    p.color[2] = EvaluateParticleCurve(params.ColorOverTimeB, p.cursors[kCurveBlue], t);
    p.color[3] = EvaluateParticleCurve(params.TransparencyOverTime, p.cursors[kCurveAlpha], t);

    p.speed = speed * p.baseSpeed;
    p.tangentSpeed = tangent * p.baseTangentSpeed;
    // Unlike the other speeds, which are recomputed from curve and base, this one accumulates, and
    // it does so before the move: gravity -10 with dt 0.1 gives -1 and a first drop of 0.1.
    p.verticalSpeed += gravity * dt;
    p.angleSpeed = turning * p.baseAngleSpeed;
    p.size = size * p.baseSize;

    p.lastStep = p.direction * (p.speed * dt);
    p.position = p.position + p.lastStep;
    p.lastTangentStep = p.tangentDirection * (p.tangentSpeed * dt);
    p.position = p.position + p.lastTangentStep;
    p.position.y += p.verticalSpeed * dt;

    if (params.isBounceOffGround) {
        // The ground under the particle's world position (a locked particle's is its offset from
        // the emitter).
        const gfx::Vec3 world = worldPositionOf(p, params);
        const float ground = EffectsGroundHeight(world.x, world.z);
        // Lifts the particle until its lower edge touches the ground: with ground 5, size 1 and
        // height 4.5 it rises 1.5 to 6. The same shift is right for a locked particle, whose world
        // height is its offset plus the emitter's.
        if (world.y - p.size < ground) p.position.y += ground + p.size - world.y;
    }
    bounds.extend(worldPositionOf(p, params));
    p.angle += p.angleSpeed * dt;
}
