/*
 * Advances an angle with time and writes the matching rotation into the owner's render item.
 * addTextureRotation creates the animator, sets it up, links it to the node and adds it as a
 * child, after which update does the work.
 */
#include "scene/effects/sprites/sprite_texture_animator.h"

#include <cmath>

namespace gfx = plat::gfx;

enTextureAnimatorEffect::enTextureAnimatorEffect() {
    effectKind = kKind;
}

void enTextureAnimatorEffect::setRotation(float newSpeed, float centreU, float centreV) {
    speed = newSpeed;
    centre[0] = centreU;
    centre[1] = centreV;
}

uint32_t enTextureAnimatorEffect::update(float dt) {
    angle += speed * dt;
    // A huge step is not walked down turn by turn.
    if (angle > 64.0f * kTwoPi || angle < -64.0f * kTwoPi) angle = std::fmod(angle, kTwoPi);
    while (angle > kTwoPi) angle -= kTwoPi;
    while (angle < -kTwoPi) angle += kTwoPi;
    if (!owner) return 0;
    // The centre is moved to the origin, turned and moved back, so with centre (0.5, 0.5) the
    // point (0.5, 0.5, 0) stays put at whatever angle.
    const gfx::Matrix m = gfx::MatrixMultiply(
        gfx::MatrixMultiply(gfx::MatrixTranslation(-centre[0], -centre[1], 0), gfx::MatrixRotationZ(angle)),
        gfx::MatrixTranslation(centre[0], centre[1], 0));
    owner->item.textureMatrix = gfx::MatrixTranspose(m);
    return 0;
}

enTextureAnimatorEffect* addTextureRotation(enTransform* node, float speed, float centreU, float centreV) {
    if (!node) return nullptr;
    auto* animator = new enTextureAnimatorEffect();
    animator->setRotation(speed, centreU, centreV);
    animator->setOwnerLink(node);
    node->addChild(animator);
    // The node's hold keeps the animator alive, so the caller gets a pointer without a reference
    // to release.
    animator->Release();
    return animator;
}
