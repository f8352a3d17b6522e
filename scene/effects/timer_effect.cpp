/*
 * Adds up time, counts off periods and reports the end when the repeats reach zero. The two set-up
 * functions derive the period and the repeats from a parameter block.
 */
#include "scene/effects/timer_effect.h"

#include "core/base/random.h"
#include "scene/effect_parameters.h"

uint32_t enTimerEffect::update(float dt) {
    elapsed += dt;
    if (period < elapsed) {
        --repeatsLeft;
        // Subtracting instead of zeroing carries the overshoot on: period 2 with 2.3 elapsed
        // leaves 0.3.
        elapsed -= period;
        if (repeatsLeft == 0) return kFinished;
    }
    return 0;
}

void SetUpRandomTimer(enTimerEffect& timer, const enEffectParameters& block) {
    const float r = static_cast<float>(XRand()) / static_cast<float>(kRandMax);
    timer.period = block.getFloat(enEffectParameters::kPeriodBase) +
                   r * block.getFloat(enEffectParameters::kPeriodSpread);
    timer.repeatsLeft = block.getInt(enEffectParameters::kRepeatCount);
}

void SetUpCommandTimer(enTimerEffect& timer, const enEffectParameters& block, int32_t commandNumber) {
    // Command 3 with a spread of 0.5 and a base of 1 gives a period of 2.5.
    timer.period = static_cast<float>(static_cast<uint32_t>(commandNumber)) *
                       block.getFloat(enEffectParameters::kPeriodSpread) +
                   block.getFloat(enEffectParameters::kPeriodBase);
    timer.repeatsLeft = 1;
}
