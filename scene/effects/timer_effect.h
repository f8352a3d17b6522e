#pragma once
// enTimerEffect: an invisible countdown that lets a number of periods pass and then reports
// itself finished, so that its owner releases it. Scripts use it to hold a scene or a command
// busy for a time. One update consumes at most one period; a timer made with 0 repeats (or fewer)
// never finishes by itself. It does not run the node update: it neither ages nor updates its
// interpolators and children. The effects bank builds it for effect kinds 11 and 18.
#include <cstdint>

#include "scene/effect.h"

struct enEffectParameters;

class enTimerEffect : public enEffect {
public:
    static constexpr int32_t kKindRandom = 11;
    static constexpr int32_t kKindByCommand = 18;

    enTimerEffect() = default;
    ~enTimerEffect() override = default;

    uint32_t update(float dt) override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override { return 0; }

    float elapsed = 0.0f;
    float period = 0.0f;
    int32_t repeatsLeft = 0;
};

// The bank's set-up of the two timer kinds from a parameter block: kind 11 takes the period base
// plus r x the period spread (r = rand() / 32767 of the game's generator) and the block's repeat
// count; kind 18 takes the command number (unsigned) x the spread plus the base, once.
void SetUpRandomTimer(enTimerEffect& timer, const enEffectParameters& block);
void SetUpCommandTimer(enTimerEffect& timer, const enEffectParameters& block, int32_t commandNumber);
