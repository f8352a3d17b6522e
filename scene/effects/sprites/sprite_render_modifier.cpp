/*
 * Collects device states in fixed arrays and sends them to the device in prepareRender. Types and
 * values lie in parallel arrays, so the same index in both makes one state, and the add functions
 * append to both or to neither. MakeWireframeModifier fills one such set.
 */
#include "scene/effects/sprites/sprite_render_modifier.h"

#include "core/base/user_data/log.h"
#include "core/gfx/device.h"

bool enRenderModifierEffect::addRenderState(uint32_t type, uint32_t value) {
    if (renderCount >= kMaxStates) {
        LogError("render modifier: state %u refused, %d states are held", type, kMaxStates);
        return false;
    }
    renderTypes[renderCount] = type;
    renderValues[renderCount] = value;
    ++renderCount;
    return true;
}

bool enRenderModifierEffect::addStageState(int32_t stage, uint32_t type, uint32_t value) {
    // The range tests on stage must come first, because the last test uses it as an index.
    if (stage < 0 || stage >= kMaxStages || stageStateCounts[stage] >= kMaxStates) {
        LogError("render modifier: stage %d state %u refused", stage, type);
        return false;
    }
    const int32_t n = stageStateCounts[stage]++;
    stageTypes[stage][n] = type;
    stageValues[stage][n] = value;
    return true;
}

int32_t enRenderModifierEffect::prepareRender() {
    if (!gDevice) return 0;
    for (int32_t i = 0; i < renderCount; ++i)
        gDevice->setRenderState(static_cast<plat::gfx::RenderState>(renderTypes[i]), renderValues[i]);
    // addStageState does not raise stageCount, so whoever fills the stages must set it too. The
    // second test keeps a larger count inside the arrays.
    for (int32_t s = 0; s < stageCount && s < kMaxStages; ++s) {
        for (int32_t i = 0; i < stageStateCounts[s]; ++i)
            gDevice->setTextureStageState(static_cast<uint32_t>(s),
                                          static_cast<plat::gfx::StageState>(stageTypes[s][i]), stageValues[s][i]);
    }
    return 0;
}

enRenderModifierEffect* MakeWireframeModifier() {
    auto* modifier = new enRenderModifierEffect();
    modifier->effectKind = 1;
    modifier->addRenderState(8, 2);
    modifier->addStageState(0, 1, 5);
    modifier->stageCount = 0;
    return modifier;
}
