#pragma once
// fogCloud: one flat, textured square of a fog. It drifts along a horizontal direction, turns,
// grows or shrinks and fades by curves over its age (shared with its fog), and finishes when its
// age passes its life. Not a scene node: the fog owns its clouds.
#include <cstdint>
#include <memory>

#include "platform/gfx/gfx_math.h"
#include "scene/curves/static_interpolator.h"

namespace engine {

class fogCloud {
public:
    static constexpr uint32_t kFinished = 0xFFFF00FF;
    using Curve = std::shared_ptr<const enStaticInterpolator>;

    // The four curves, in the fog's order.
    struct Curves {
        Curve size;
        Curve transparency;
        Curve speed;
        Curve angleSpeed;
    };

    fogCloud() = default;
    virtual ~fogCloud() = default;

    // Stores the curves and values, then runs the first step (how long ago the cloud was due) and
    // gives back its answer.
    uint32_t start(const Curves& curves, float size, float speed, float angleSpeed, float angle,
                   float firstStep, float life, const plat::gfx::Vec3& position,
                   const plat::gfx::Vec3& direction);
    // Ages the cloud; kFinished (nothing else changed) once its age passes its life.
    uint32_t update(float dt);
    // Writes the four corners of the square (at distance size from the centre, turned by the angle
    // plus 45 degrees) as positions stride bytes apart, and the transparency as each corner's alpha.
    void writeQuad(uint8_t* positions, uint8_t* alphas, uint32_t stride) const;

    Curve transparencyCurve;
    float age = 0.0f;
    float life = 0.0f;
    float transparency = 0.0f;
    plat::gfx::Vec3 position;
    float angle = 0.0f;
    float speed = 0.0f;
    Curve speedCurve;
    plat::gfx::Vec3 direction;
    float size = 0.0f;
    float currentSize = 0.0f;
    Curve sizeCurve;
    float angleSpeed = 0.0f;
    Curve angleSpeedCurve;
};

}  // namespace engine
