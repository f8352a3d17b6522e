#include "scene/effects/lights/aurora_effect.h"

#include <cmath>

#include "scene/links/scene_view.h"
#include "scene/terrain/map.h"

enAuroraEffect::enAuroraEffect() {
    typeCode = kClassNode;
}

enAuroraEffect* enAuroraEffect::create(const plat::gfx::ColorValue& first,
                                       const plat::gfx::ColorValue& second, float periodSeconds) {
    auto* aurora = new enAuroraEffect();
    aurora->effectKind = kAuroraKind;
    aurora->firstColour = first;
    aurora->secondColour = second;
    aurora->period = periodSeconds;
    aurora->phase = 0.0f;
    return aurora;
}

uint32_t enAuroraEffect::update(float dt) {
    if (phase < 0.0f) return 0;
    // A period of 0 would make the phase infinite and the colour not a number.
    if (!(period > 0.0f)) return 0;
    constexpr float kPi = 3.1415927f;
    phase = phase + dt / period * 2.0f * kPi;
    const float w = std::cos(phase) * 0.5f + 0.5f;
    enSceneView* view = GetSceneView();
    enMap* map = view ? view->terrainMap() : nullptr;
    if (!map) return 0;
    // setSunLight has the view copy the map's light into the engine light.
    map->setSunLight(w * firstColour.r + (1 - w) * secondColour.r,
                     w * firstColour.g + (1 - w) * secondColour.g,
                     w * firstColour.b + (1 - w) * secondColour.b);
    return 0;
}
