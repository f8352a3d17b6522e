/*
 * Moves one fog square through its life and writes it out as four vertices. Starting a cloud
 * stores its curves and values and runs the first update at once, so size, transparency and place
 * are already current when the quad is written. Each update samples the curves at the new age, and
 * the quad writer reads only what the last update left.
 */
#include "scene/effects/fog/fog_cloud.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

float EvaluateFogCurve(const fogCloud::Curve& curve, float t) {
    // A missing curve counts as 0, so a cloud without a size curve collapses to a point and one
    // without a speed curve stays put.
    return curve ? curve->evaluate(t) : 0.0f;
}

}  // namespace

uint32_t fogCloud::start(const Curves& curves, float sizeValue, float speedValue, float angleSpeedValue,
                         float angleValue, float firstStep, float lifeValue, const plat::gfx::Vec3& at,
                         const plat::gfx::Vec3& heading) {
    sizeCurve = curves.size;
    transparencyCurve = curves.transparency;
    speedCurve = curves.speed;
    angleSpeedCurve = curves.angleSpeed;
    size = sizeValue;
    speed = speedValue;
    angleSpeed = angleSpeedValue;
    angle = angleValue;
    position = at;
    direction = heading;
    life = lifeValue;
    // The first step may already pass the life. The cloud then keeps size and transparency 0, and
    // a caller that ignores the answer holds an invisible cloud until its next update reports the
    // end.
    return update(firstStep);
}

uint32_t fogCloud::update(float dt) {
    age += dt;
    // An age exactly equal to the life still counts as alive.
    if (life < age) return kFinished;
    currentSize = EvaluateFogCurve(sizeCurve, age) * size;
    transparency = EvaluateFogCurve(transparencyCurve, age);
    const float f = EvaluateFogCurve(speedCurve, age);
    // The curve value is a factor on the base speed: speed 4, factor 0.5 and a step of 0.1 move
    // the cloud 0.2 along its direction.
    position.x += f * (speed * (dt * direction.x));
    position.y += f * (speed * (dt * direction.y));
    position.z += f * (speed * (dt * direction.z));
    angle += EvaluateFogCurve(angleSpeedCurve, age) * (dt * angleSpeed);
    return 0;
}

void fogCloud::writeQuad(uint8_t* positions, uint8_t* alphas, uint32_t stride) const {
    const float theta = angle + 0.7853982f;
    const float s = currentSize;
    // (-s, 0, 0) turned about the vertical axis by theta (row vectors, left-handed).
    const float rx = -s * std::cos(theta);
    const float rz = s * std::sin(theta);
    // Each corner is the one before it turned by a quarter. With angle 0 and size 1 they are about
    // (-0.71, 0.71), (0.71, 0.71), (0.71, -0.71) and (-0.71, -0.71), so size is half the diagonal,
    // not half the side.
    const float corners[4][2] = {{rx, rz}, {rz, -rx}, {-rx, -rz}, {-rz, rx}};
    for (int i = 0; i < 4; ++i) {
        const float p[3] = {position.x + corners[i][0], position.y, position.z + corners[i][1]};
        std::memcpy(positions + i * stride, p, sizeof p);
        std::memcpy(alphas + i * stride, &transparency, sizeof transparency);
    }
}

}  // namespace engine
