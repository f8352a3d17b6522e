#pragma once
// Point movers: child effects that move the node they belong to (their owner) in a straight line
// (en3DLinearMover) or on a ballistic curve (en3DParabolicMover) until the flight meets the ground
// or water, meets its target, or has covered its distance. The owner is moved through its local
// position, so a mover belongs on a node of the world (one without an owner of its own). The
// owner's update runs the mover every frame and releases it when it reports finished.
#include <cstdint>

#include "scene/effect.h"
#include "scene/motion/held_node.h"

class en3DMover : public enEffect {
public:
    en3DMover() = default;
    ~en3DMover() override = default;

    // Links the owner (with its ignore-camera flag); the distance left starts at the limit; the
    // vector is stored as given (a unit direction for the linear mover).
    void init(enTransform* ownerNode, enTransform* targetNode, const plat::gfx::Vec3& vector, float speed,
              float limit, bool terrain, bool facing);

    uint32_t update(float dt) override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override { return 0; }
    // Where one step of dt seconds from the position ends.
    virtual plat::gfx::Vec3 step(float dt, const plat::gfx::Vec3& position) = 0;

    float distanceLimit = 0.0f;
    float distanceLeft = 0.0f;
    uint8_t terrainFlag = 0;
    enHeldNode target;
    uint8_t facingFlag = 0;
    plat::gfx::Vec3 vector;
    float speedOrGravity = 0.0f;
};

class en3DLinearMover : public en3DMover {
public:
    plat::gfx::Vec3 step(float dt, const plat::gfx::Vec3& position) override;
};

class en3DParabolicMover : public en3DMover {
public:
    static constexpr float kGravity = -150.0f;
    // Velocity = normalise(direction) x speed; gravity pulls it down.
    void init(enTransform* ownerNode, enTransform* targetNode, const plat::gfx::Vec3& direction, float speed,
              float limit, bool terrain, bool facing);
    plat::gfx::Vec3 step(float dt, const plat::gfx::Vec3& position) override;
};
