#pragma once
// The 61 materials of the device: numbered presets of render states and texture-stage states,
// each also naming the draw list its items are drawn in, and the lists of states the device's
// cache replays and materials set.
#include <cstdint>

#include "platform/gfx/gfx_types.h"

constexpr int kMaterialCount = 61;
// The material number that means none (the cache's value after initialisation).
constexpr int kNoMaterial = 61;
constexpr int kCachedRenderStateCount = 76;
constexpr int kCachedStageStateCount = 27;

// The render states the cache replays and materials set, in their order.
extern const plat::gfx::RenderState kCachedRenderStates[kCachedRenderStateCount];
// The texture-stage states, in their order.
extern const plat::gfx::StageState kCachedStageStates[kCachedStageStateCount];

struct enMaterial {
    int32_t stageCount = 1;
    uint32_t stages[plat::gfx::kMaxTextureStages][plat::gfx::kStageStateCount] = {};
    uint32_t renderStates[plat::gfx::kRenderStateCount] = {};
    int32_t drawList = 0;
};

// The values every material starts from; they are also the device's state after initialisation.
void SetDefaultMaterialStates(enMaterial& material);

// Fills the table. Four tree materials depend on Graphix "solidTrees", read by the caller.
void BuildMaterials(enMaterial (&materials)[kMaterialCount], bool solidTrees);
