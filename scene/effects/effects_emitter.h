#pragma once
// enEffectsEmitter: an effect that spawns other effects at a steady rate. Each emission creates
// one effect of a fixed kind at the emitter's place through the effects factory and sets it free
// in the world, where it lives out its own life. An emitter can be made to work only over water;
// its effects then lie flat on the water surface. The emitter itself draws nothing but its
// attached children.
#include <cstdint>

#include "scene/effect.h"

class enEffectsEmitter : public enEffect {
public:
    // The working condition that limits an emitter to water.
    static constexpr int32_t kOverWaterOnly = 1;
    // Most effects one update emits; the rest of a longer backlog is dropped.
    static constexpr int32_t kMaxEmissionsPerFrame = 1000;

    enEffectsEmitter() = default;

    uint32_t update(float dt) override;
    int32_t draw() override;
    int32_t prepareRender() override { return 0; }

    int32_t emittedKind = 0;
    // Emissions per second; none at all unless positive.
    float rate = 0.0f;
    plat::gfx::Vec3 worldPosition;
    float clock = 0.0f;
    int32_t workingCondition = 0;

private:
    void emitOne();
};
