#pragma once
// The movers of flying and sailing vehicles, each a child effect of the node it moves (its
// owner), run by the owner's update until it reports finished:
// - en3DHelicopterMover takes off straight up, turns towards its target, accelerates, banks into
//   turns, follows the terrain at a height, brakes, lands straight down and stops its rotor;
// - en3DRocketMover flies a weaving, accelerating, homing course to its target;
// - en3DShipMover accelerates to the middle of a straight course and slows down to its end.
#include <cstdint>

#include "scene/effect.h"
#include "scene/motion/held_node.h"

class en3DHelicopterMover : public enEffect {
public:
    static constexpr float kVerticalSpeed = 75.0f;
    static constexpr float kTakeOffHeight = 10.0f;
    static constexpr float kMaxAltitude = 60.0f;
    static constexpr float kMinSpeed = 10.0f;
    static constexpr float kTurnRate = 1.5707964f;
    // A target this close to the start (horizontally) is flown to with a tighter turn and less
    // speed.
    static constexpr float kNearTarget = 100.0f;

    ~en3DHelicopterMover() override;
    // The rotor sound starts on the owner; the turn rate is always pi/2 (pi for a near target).
    void init(enTransform* ownerNode, const plat::gfx::Vec3& targetPoint, const plat::gfx::Vec3& direction,
              float maximumSpeed, float acceleration, float turnRate);
    // A new target: a helicopter that has started to land takes off again towards it.
    void setTarget(const plat::gfx::Vec3& targetPoint);
    plat::gfx::Vec3 getTarget();

    uint32_t update(float dt) override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override { return 0; }

    float speed = 0.0f;
    float maxSpeed = 0.0f;
    float acceleration = 0.0f;
    float altitude = 0.0f;
    float verticalSpeed = 0.0f;
    uint8_t landingFlag = 0;
    uint8_t alignedFlag = 0;
    float turnRate = kTurnRate;
    float speedFactor = 1.0f;
    float bank = 0.0f;
    plat::gfx::Vec3 heading;
    plat::gfx::Vec3 targetPoint;
    enHeldNode target;
    enTransform* rotorSound = nullptr;  // counted

private:
    void stopRotor();
};

class en3DRocketMover : public enEffect {
public:
    static constexpr float kWeave = 50.0f;
    static constexpr float kWeavePeriod = 0.2f;

    // The target form sets the node first (the point is then not used).
    void init(enTransform* ownerNode, enTransform* targetNode, const plat::gfx::Vec3& targetPoint,
              const plat::gfx::Vec3& direction, float maximumSpeed);

    uint32_t update(float dt) override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override { return 0; }

    float speed = 0.0f;
    plat::gfx::Vec3 direction;
    float maxSpeed = 0.0f;
    plat::gfx::Vec3 targetPoint;
    enHeldNode target;
    float distanceFlown = 0.0f;
    plat::gfx::Vec3 weaveAxis;
    float weaveOffset = kWeave;
    float weaveTimer = 0.0f;
};

class en3DShipMover : public enEffect {
public:
    static constexpr float kMinSpeed = 20.0f;

    // The course runs straight from the owner to the target (the direction argument is not
    // used); the start distance is this ship's own.
    void init(enTransform* ownerNode, enTransform* targetNode, const plat::gfx::Vec3& targetPoint,
              const plat::gfx::Vec3& direction, float setUpSpeed);

    uint32_t update(float dt) override;
    int32_t prepareRender() override { return 0; }
    int32_t draw() override { return 0; }

    float speed = 0.0f;
    float acceleration = 0.0f;
    plat::gfx::Vec3 direction;
    float setUpSpeed = 0.0f;
    plat::gfx::Vec3 targetPoint;
    enHeldNode target;
    float startDistance = 0.0f;
};
