#pragma once
// enMover: drives a ground or sea unit along the path of a move command (the hex centres), at a
// constant speed, cutting each corner with a circular arc that starts 30 units before it and
// ends 30 units after it. After every step the unit stands on the terrain facing along its way.
// A whole frame's travel may pass several points and arcs in one update.
#include <cstdint>
#include <deque>
#include <vector>

#include "scene/effect.h"

class enMover : public enEffect {
public:
    // How far before and after a corner its arc begins and ends.
    static constexpr float kCornerDistance = 30.0f;
    // A turn whose legs' directions have at least this dot product is passed without an arc.
    static constexpr float kStraightDot = 0.999f;

    // Links the owner (with its ignore-camera flag) and takes the path (y of the points 0).
    void init(enTransform* ownerNode, const std::vector<plat::gfx::Vec3>& points, float newSpeed);
    // The path from the owner's position on; the owner's y is kept. An empty path leaves nothing
    // to drive: the mover finishes in its next update.
    void setPath(const std::vector<plat::gfx::Vec3>& points, float newSpeed);
    // Whether the path turns at its front point, seen from p.
    bool isCorner(const plat::gfx::Vec3& p) const;

    uint32_t update(float dt) override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override { return 0; }

    std::deque<plat::gfx::Vec3> path;
    plat::gfx::Vec3 direction;
    float speed = 0.0f;
    float currentSpeed = 0.0f;
    plat::gfx::Vec3 arcEnd;
    plat::gfx::Vec3 arcCentre;
    float arcLeft = 0.0f;
    float arcRadius = 0.0f;
    float turnSign = 1.0f;
    uint8_t cornerFlag = 0;
};
