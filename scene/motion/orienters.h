#pragma once
// Orienters: child effects that turn the node they belong to. The plain orienter does nothing
// and stays until it is removed; the parabolic orienter turns its owner about the owner's own
// vertical axis until a part of it (a gun on a turret, or the owner itself) points at a target
// node or point, and gives up after five seconds.
#include <cstdint>

#include "scene/effect.h"
#include "scene/motion/held_node.h"

class en3DOrienter : public enEffect {
public:
    uint32_t update(float) override { return 0; }
    int32_t prepareRender() override { return 0; }
    int32_t draw() override { return 0; }
};

class en3DParabolicOrienter : public en3DOrienter {
public:
    static constexpr float kGiveUpAfter = 5.0f;
    // The halving stops within this distance of the target's plane, or when its step is smaller
    // than kSmallestStep.
    static constexpr float kAimedDistance = 0.1f;
    static constexpr float kSmallestStep = 0.0001f;

    void init(enTransform* ownerNode, enTransform* partNode, enTransform* targetNode, float turnRate,
              bool noPart);
    void init(enTransform* ownerNode, enTransform* partNode, const plat::gfx::Vec3& aimPoint, float turnRate,
              bool noPart);

    uint32_t update(float dt) override;

    enHeldNode target;
    float turnRate = 0.0f;
    enHeldNode part;
    uint8_t noPartFlag = 0;
    plat::gfx::Vec3 point;

private:
    // The signed distance of the aim point from the vertical plane along the part's forward axis,
    // the part's world matrix being partRelative x (turn x the owner's world matrix).
    float sideOf(const plat::gfx::Vec3& aim, const plat::gfx::Matrix& partRelative, const plat::gfx::Matrix& ownerWorld,
                 float angle, plat::gfx::Matrix* partWorld);
};
