#pragma once
// enRenderModifierEffect: device render states (up to 20) and texture stage states (up to 20 for
// each of up to 8 stages) meant for its subtree. It draws nothing; prepareRender would set the
// states, but the engine's drawing passes never call it, so the stored states are never applied.
// The effects bank builds one for effect kind 1: fill mode (8) = wireframe (2), with colour
// operation (1) = 5 prepared for stage 0 under a stage count of 0.
#include <cstdint>

#include "scene/effect.h"

class enRenderModifierEffect : public enEffect {
public:
    static constexpr int32_t kMaxStates = 20;
    static constexpr int32_t kMaxStages = 8;

    enRenderModifierEffect() = default;
    ~enRenderModifierEffect() override = default;

    // False (and nothing stored, one log line) beyond the limits.
    bool addRenderState(uint32_t type, uint32_t value);
    bool addStageState(int32_t stage, uint32_t type, uint32_t value);

    // Sets the stored states on the drawing device (render states, then the stages below the stage
    // count).
    int32_t prepareRender() override;
    int32_t draw() override { return 0; }

    uint32_t renderValues[kMaxStates] = {};
    uint32_t renderTypes[kMaxStates] = {};
    int32_t renderCount = 0;
    uint32_t stageValues[kMaxStages][kMaxStates] = {};
    uint32_t stageTypes[kMaxStages][kMaxStates] = {};
    int32_t stageStateCounts[kMaxStages] = {};
    int32_t stageCount = 0;
};

// The modifier of effect kind 1 (wireframe).
enRenderModifierEffect* MakeWireframeModifier();
