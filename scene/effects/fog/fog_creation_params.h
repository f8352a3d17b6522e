#pragma once
// fogCreationParams: the record scripts fill to make a fog (createFogEffect): birth rate and life
// of its clouds, their curves over age, the birth area and the ranges of their random values.
#include <cstdint>
#include <string>

#include "platform/gfx/gfx_math.h"
#include "scene/curves/static_interpolator.h"

namespace engine {

struct fogCreationParams {
    float cloudsPerSecond = 0.0f;
    float cloudLifeTime = 0.0f;
    enStaticInterpolatorKeysList sizePercentKeys;
    enStaticInterpolatorKeysList transparencyKeys;
    // x: radius of the birth disc (and half width of the box it is drawn from); y: random extra
    // height; z: half depth of the box.
    plat::gfx::Vec3 startingPosVariance;
    std::string textureName;
    enStaticInterpolatorKeysList speedPercentKeys;
    enStaticInterpolatorKeysList angleSpeedPercentKeys;
    float initialSpeedMin = 0.0f;
    float initialSpeedMax = 0.0f;
    float initialAngleSpeedMin = 0.0f;
    float initialAngleSpeedMax = 0.0f;
    float initialSizeMin = 0.0f;
    float initialSizeMax = 0.0f;
    float initialAngleMin = 0.0f;
    float initialAngleMax = 0.0f;
    int32_t Material = 0;
};

}  // namespace engine
