/*
 * Sets up a particle system from its description and manages its stopping, resuming and release.
 * The slots of all types lie in one array, and each pool owns a consecutive range of it, sized for
 * the particles that may be alive together. The vertex and index buffers are sized from the same
 * total, four vertices and six indices a slot, which is what lets draw pack any mix of live
 * particles without a bounds check. A system has to pass through init before it has pools to draw.
 */
#include "scene/effects/particles/particle_system.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/base/user_data/log.h"
#include "core/engine/engine_settings.h"
#include "core/files/resource_manager.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/shaders/shader_programs.h"
#include "core/gfx/textures/texture.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/particles/particle_links.h"

namespace gfx = plat::gfx;

namespace {

// The particle vertex: position, colour, corner offset, texture coordinates.
constexpr int32_t kParticleVertexFormat = 7;

// A slot count from a float figure of the description: not finite or negative gives 0.
uint32_t SlotFigure(float value) {
    // Screening comes before the cast because converting a float that is not finite, or does not
    // fit, to an unsigned integer is undefined.
    if (!std::isfinite(value) || value <= 0.0f) return 0;
    if (value >= static_cast<float>(enSimpleParticleSystemEffect::kMaxSlots))
        return enSimpleParticleSystemEffect::kMaxSlots;
    return static_cast<uint32_t>(value);
}

// The type's texture; a name that loads as something else than a texture gives none.
enTexture* LoadParticleTexture(enResourceManager& resources, const std::string& name) {
    enResource* loaded = nullptr;
    if (resources.getResource(name, &loaded, 0, true) < 0 || !loaded) return nullptr;
    // On success the reference obtained from the manager passes to the caller, and releasePools
    // gives it back. A resource of another type is released here instead.
    if (auto* texture = dynamic_cast<enTexture*>(loaded)) return texture;
    LogError("Particle texture %s is not a texture", name.c_str());
    loaded->Release();
    return nullptr;
}

}  // namespace

enSimpleParticleSystemEffect::enSimpleParticleSystemEffect() {
    typeCode = kClassParticleSystem;
}

enSimpleParticleSystemEffect::~enSimpleParticleSystemEffect() {
    if (vertexBuffer_) std::exchange(vertexBuffer_, nullptr)->Release();
    if (indexBuffer_) std::exchange(indexBuffer_, nullptr)->Release();
    releasePools();
}

// Covers the whole pool array, not just the types in use, and clears each pointer as it goes, so a
// second call does nothing.
void enSimpleParticleSystemEffect::releasePools() {
    for (enParticlePool& pool : pools_) {
        if (pool.box) std::exchange(pool.box, nullptr)->Release();
        if (pool.texture) std::exchange(pool.texture, nullptr)->Release();
    }
}

int32_t enSimpleParticleSystemEffect::init(const enParticleEmitter& description) {
    // Both boxes hold world bounds.
    localBox->setOwnerLink(nullptr);
    aggregateBox->setOwnerLink(nullptr);
    // This must precede the loop below, which overwrites each pool and would lose the counted box
    // and texture of an earlier init.
    releasePools();
    description_ = description;
    // A reference into the system's own copy, so the corrected count is also the one draw and
    // liveCount use.
    int32_t& count = description_.ParticleTypesNumber;
    if (count < 0 || count > enParticleEmitter::kTypeCount) {
        LogError("Particle system: %d particle types, using %d", count,
                 count < 0 ? 0 : enParticleEmitter::kTypeCount);
        count = count < 0 ? 0 : enParticleEmitter::kTypeCount;
    }
    enResourceManager* resources = ParticleResourceManager();
    const float scale = gPSCap;

    totalSlots_ = 0;
    for (int32_t i = 0; i < count; ++i) {
        const enParticleTypeParams& t = description_.ParticleTypesParams[i];
        enParticlePool& pool = pools_[i];
        pool = enParticlePool{};
        pool.firstSlot = totalSlots_;
        // The longest life, with a tenth added, times the scaled rate bounds how many stream
        // particles coexist. Life 2, variance 0.5 and rate 12 at scale 1 give 1.6 * 2 * 12 = 38.4,
        // rounded up to 39, plus 1 = 40.
        const uint32_t stream =
            SlotFigure(std::ceil((t.BaseLifeTimeVariance + 1.1f) * t.BaseLifeTime * t.ParticlesPerSecond * scale) + 1.0f);
        // The burst needs room of its own with ten slots spare: 50 particles at scale 0.5 give 35.
        // The larger of the two figures is used.
        const uint32_t burst = SlotFigure(std::trunc(static_cast<float>(t.InitialNumberOfParticles) * scale + 10.0f));
        uint32_t slots = stream > burst ? stream : burst;
        // The total never exceeds kMaxSlots, so the unsigned subtraction cannot wrap. Types are
        // served in order, and a late one may be left with few slots or none.
        if (slots > kMaxSlots - totalSlots_) {
            LogError("Particle system: type %d wants %u particle slots, %u left", i, slots, kMaxSlots - totalSlots_);
            slots = kMaxSlots - totalSlots_;
        }
        pool.slotCount = slots;
        totalSlots_ += slots;
        if (resources && !t.TextureName.empty()) pool.texture = LoadParticleTexture(*resources, t.TextureName);
        if (t.ParticlesPerSecond > 0.0f) {
            // The burst's worth of emission intervals: the first update releases it.
            pool.clock = static_cast<float>(t.InitialNumberOfParticles) / t.ParticlesPerSecond;
        } else {
            // No stream to time a burst by: the burst alone, counted out directly.
            pool.pendingBurst = SlotFigure(std::trunc(static_cast<float>(t.InitialNumberOfParticles) * scale));
        }
        pool.scaleAtSetUp = scale;
        pool.box = new enBoundingBox();
    }

    // Every slot is replaced by a free one, so particles alive before a repeated init vanish.
    particles_.assign(totalSlots_, enParticle{});

    int32_t status = 0;
    // With no manager or no slots the buffers are not made here and the status stays 0.
    if (resources && totalSlots_ > 0) {
        CreateVertexBufferResource(*resources, &vertexBuffer_, kParticleVertexFormat,
                                   static_cast<int32_t>(4 * totalSlots_));
        status = CreateIndexBufferResource(*resources, &indexBuffer_, 0, static_cast<int32_t>(6 * totalSlots_));
        uint8_t* bytes = nullptr;
        if (status >= 0 && indexBuffer_ && indexBuffer_->lock(&bytes) >= 0 && bytes) {
            auto* index = reinterpret_cast<uint16_t*>(bytes);
            for (uint32_t j = 0; j < totalSlots_; ++j) {
                // Vertex numbers fit in 16 bits for up to 16384 slots, the last being 4 * 16383 +
                // 3 = 65535, so kMaxSlots must not be raised past that.
                const uint16_t v = static_cast<uint16_t>(4 * j);
                // Two triangles share the diagonal from corner 0 to corner 2: slot 1 gives 4, 6, 5
                // and 4, 7, 6. The pattern does not depend on the particles, so it is written once
                // here.
                const uint16_t quad[6] = {v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 1), v,
                                          static_cast<uint16_t>(v + 3), static_cast<uint16_t>(v + 2)};
                for (int k = 0; k < 6; ++k) index[6 * j + k] = quad[k];
            }
            indexBuffer_->unlock(true);
        }
    }

    // One render item per type over the shared buffers.
    for (int32_t i = 0; i < count; ++i) {
        // Only the lasting fields are set. Ranges, matrices, position and colours change with the
        // particles and are filled in by draw.
        enRenderItem& item = pools_[i].item;
        item = enRenderItem{};
        item.textures[0] = pools_[i].texture;
        item.vertexBuffer = vertexBuffer_;
        item.indexBuffer = indexBuffer_;
        item.material = description_.ParticleTypesParams[i].Material;
        item.vertexShader = kParticleShaderKind;
        item.primitiveType = gfx::kPtTriangleList;
    }

    anchor();
    return status;
}

// Shrinks the system's box to the emitter's present position and makes that the previous position
// too, so nothing remains of where it stood before.
void enSimpleParticleSystemEffect::anchor() {
    previousEmitterPosition = getWorldPosition();
    localBox->setBox(previousEmitterPosition, previousEmitterPosition);
}

// When destroying, the second flag is added so that the particles already out can finish. onResume
// does not clear that flag.
void enSimpleParticleSystemEffect::onSuspend(bool destroying) {
    stopFlags |= destroying ? (kStopEmitting | kStopWhenEmpty) : kStopEmitting;
}

void enSimpleParticleSystemEffect::onResume() {
    stopFlags &= ~kStopEmitting;
    // Taken afresh so that distance covered while suspended is not counted as the emitter's latest
    // move.
    previousEmitterPosition = getWorldPosition();
}

// Counts by walking the type's slots, so the cost grows with the pool's size, not with the live
// particles. A type outside the description gives 0.
uint32_t enSimpleParticleSystemEffect::liveCount(int32_t type) const {
    if (type < 0 || type >= description_.ParticleTypesNumber) return 0;
    const enParticlePool& p = pools_[type];
    uint32_t n = 0;
    for (uint32_t s = p.firstSlot; s < p.firstSlot + p.slotCount; ++s) n += particles_[s].freeFlag == 0 ? 1 : 0;
    return n;
}
