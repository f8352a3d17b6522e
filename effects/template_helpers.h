#pragma once
// Helpers of the bank's initialisers: table rows of curves and colours written into templates.
#include <cstdint>
#include <initializer_list>

#include "scene/curves/interpolator.h"
#include "scene/effects_creation_parameters.h"

namespace effectsbank {

// Ambient and diffuse one grey level, emissive a colour, all with alpha 1; specular and power kept.
inline void SetGreyMaterial(enEffectsCreationParameters& entry, float grey, float er, float eg, float eb) {
    plat::gfx::Material& m = entry.MaterialColors;
    m.ambient = {grey, grey, grey, 1.0f};
    m.diffuse = {grey, grey, grey, 1.0f};
    m.emissive = {er, eg, eb, 1.0f};
}

// Up to ten keys (time, value) as a table row writes them.
struct KeyRun {
    int32_t count = 0;
    enInterpolatorKey keys[enInterpolator::kMaxKeys] = {};
    constexpr KeyRun(std::initializer_list<enInterpolatorKey> list) {
        for (const enInterpolatorKey& key : list) {
            if (count < enInterpolator::kMaxKeys) keys[count++] = key;
        }
    }
};

// A curve of the bank: mode 1, the looping flag, scale 1, life 1000000 s, the keys in the order
// written, repeat as given.
inline enInterpolator BankCurve(const KeyRun& run, int32_t looping, float repeat = 0.0f) {
    enInterpolator curve;
    curve.setup(1, looping, 1.0f, 1000000.0f, run.count, run.keys, repeat);
    return curve;
}

}  // namespace effectsbank
