#pragma once
// enAuroraEffect: swings the terrain map's sun-light colour slowly between two colours, once a
// period, as w x first + (1 - w) x second with w = cos(phase) / 2 + 1/2. Made idle (phase -1) and
// started by createAurora; it neither ages nor dies, and draws nothing.
#include <cstdint>

#include "platform/gfx/gfx_device.h"
#include "scene/effect.h"

class enAuroraEffect : public enEffect {
public:
    static constexpr int32_t kAuroraKind = 800;

    enAuroraEffect();
    ~enAuroraEffect() override = default;

    // createAurora: kind 800, no owner, the colours and period stored, phase 0 (running). The
    // caller places it (it is not added to the world).
    static enAuroraEffect* create(const plat::gfx::ColorValue& first, const plat::gfx::ColorValue& second,
                                  float period);

    // Advances the phase and sets the map's sun light (which the view copies into the engine
    // light); does nothing while idle, without a map, or with a period that is not above 0.
    uint32_t update(float dt) override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override { return 0; }

    plat::gfx::ColorValue firstColour;
    plat::gfx::ColorValue secondColour;
    float period = 0.0f;
    float phase = -1.0f;
};
