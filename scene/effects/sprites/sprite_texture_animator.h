#pragma once
// enTextureAnimatorEffect: turns the texture of its owner about a centre (u, v) at a speed in
// radians per second, by writing the owner's texture matrix each update. It neither ages nor
// finishes by itself; its owner removes it. Scripts add one with "addTextureRotation".
#include <cstdint>

#include "scene/effect.h"

class enTextureAnimatorEffect : public enEffect {
public:
    static constexpr int32_t kKind = 1383;
    static constexpr float kTwoPi = 6.2831855f;

    enTextureAnimatorEffect();
    ~enTextureAnimatorEffect() override = default;

    void setRotation(float newSpeed, float centreU, float centreV);
    uint32_t update(float dt) override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override { return 0; }

    float speed = 0.0f;
    float centre[2] = {0.0f, 0.0f};
    float angle = 0.0f;
};

// The script function "addTextureRotation": a texture animator on the node (which owns it, with
// the node's ignore-camera flag); the animator, held by the node. Null without a node.
enTextureAnimatorEffect* addTextureRotation(enTransform* node, float speed, float centreU, float centreV);
