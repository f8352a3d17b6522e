#include "scene/effects/effects_emitter.h"

#include <cmath>

#include "core/render/renderer.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/effects_map_link.h"
#include "scene/links/effects_factory_link.h"

namespace gfx = plat::gfx;

uint32_t enEffectsEmitter::update(float dt) {
    const uint32_t result = enEffect::update(dt);
    if (result == kFinished) return result;
    worldPosition = getWorldPosition();
    if (workingCondition == kOverWaterOnly && EffectsHeightType(worldPosition.x, worldPosition.z) != 2) return 0;
    if (suspended) return 0;
    // A rate that is not positive (or not a number) never emits; nothing is divided by it.
    if (!(rate > 0.0f)) return 0;
    const float interval = 1.0f / rate;
    clock += dt;
    if (clock < interval) return 0;
    const float due = std::trunc(clock / interval);
    clock -= due * interval;
    // A template's rate may be anything a script wrote: a frame makes a bounded number.
    const int32_t count = due < static_cast<float>(kMaxEmissionsPerFrame) ? static_cast<int32_t>(due)
                                                                          : kMaxEmissionsPerFrame;
    for (int32_t n = 0; n < count; ++n) emitOne();
    return 0;
}

void enEffectsEmitter::emitOne() {
    localBox->setBox({-100, 0, -100}, {100, 10, 100});
    enSceneEffectsFactory* factory = GetSceneEffectsFactory();
    if (!factory) return;
    enTransform* effect = factory->createEffect(emittedKind, this, nullptr);
    // Kinds that make nothing (particles switched off, say) emit nothing.
    if (!effect) return;
    effect->detachFromOwner();
    if (workingCondition == kOverWaterOnly) {
        const gfx::Matrix world = effect->getWorldMatrix();
        const gfx::Vec3 forward = gfx::Vec3Normalize({world.m[2][0], 0.0f, world.m[2][2]});
        effect->setLocalOrientation(forward, {0, 1, 0});
        const gfx::Vec3 at = effect->getWorldPosition();
        effect->setLocalPosition(at.x, EffectsWaterLevel() + 0.1f, at.z);
    }
    // The world (or whoever holds it now) keeps the effect; the creator's reference goes.
    effect->Release();
}

int32_t enEffectsEmitter::draw() {
    item.primitiveCount = 0;
    if (gRenderer) gRenderer->addToDrawList(&item, false, true);
    return 0;
}
