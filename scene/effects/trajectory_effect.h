#pragma once
// enTrajectoryEffect: an invisible child effect that moves or turns its owner (a shell, rocket,
// bomb or torpedo, a driving vehicle, a turret or gun barrel, a rocking ship) along a motion
// computed once at set-up, and that finishes when the motion is complete: it then marks itself
// dead so that the owner releases it and the owner's command script goes on.
//
// One class serves 33 motion types. The translating ones fly straight or ballistic lines, drive on
// the surface, or follow paths (lines, arcs, the command's own path, swerves, zigzags) built once
// and walked segment by segment; the turning ones swing turrets and barrels, recoil, ease into a
// placement, level out, spin, tumble and rock. A shot at a target is aimed at it and tested
// against its box or surface, and the answer (hit, ground, water) goes to the owner's command.
//
// The target is held by a counted reference, so a target that dies while the shot flies stays
// valid until the effect lets it go. Every count that comes from a caller or a template is
// bounded, and a motion that cannot advance (no speed, no length, nowhere to go) completes at
// once rather than never.
#include <cstdint>
#include <vector>

#include "scene/effect.h"

class enTrajectoryEffect : public enEffect {
public:
    // Most points a built path may have.
    static constexpr uint32_t kMaxPathPoints = 1024;
    // A segment longer than this ends the backward hit search along a path.
    static constexpr float kMaxHitSegment = 100.0f;
    // The rate of a motion with nothing to cover: complete in the first step.
    static constexpr float kInstantRate = 1000000.0f;

    struct PathPoint {
        plat::gfx::Vec3 position;
        plat::gfx::Vec3 tangent;
    };
    struct Segment {
        float rate = 0.0f;
        float length = 0.0f;
    };

    enTrajectoryEffect();
    ~enTrajectoryEffect() override;

    // Plans the motion (see the types above); the owner is linked here, the creator files the
    // effect in the owner's child list. Pointers may be null; path and look points count pathCount.
    void setup(const plat::gfx::Matrix* endPlacement, const plat::gfx::Vec3* targetPoint, float speed, float length,
               int32_t aimMode, int32_t hitMode, int32_t motionType, int32_t interpolationMode,
               int32_t orientationMode, int32_t stopFlag, enTransform* owner, enTransform* target,
               const plat::gfx::Vec3* pathPoints, uint32_t pathCount, float gravity,
               const plat::gfx::Vec3* lookPoints);
    // Motion type 1: a turn from one orientation to another at an angular speed (radians a second).
    void setRotation(const plat::gfx::Matrix& start, const plat::gfx::Matrix& end, float angularSpeed);

    uint32_t update(float dt) override;
    // Advances the motion; 1 when it is complete.
    int32_t step(float dt);
    int32_t draw() override { return 0; }
    // Curves may drive the speed (the mover-speed selector) besides the node's own fields.
    float* fieldOfSelector(int32_t selector) override;
    int32_t prepareRender() override { return 0; }

    enTransform* target() const { return target_; }
    uint32_t pointCount() const { return static_cast<uint32_t>(path.size()); }

    // ---- The record ------------------------------------------------------------------------------
    plat::gfx::Vec3 rockMinimum;
    plat::gfx::Vec3 rockMaximum;
    plat::gfx::Vec3 startPoint;
    plat::gfx::Vec3 endPoint;
    plat::gfx::Vec3 currentPoint;
    float speed = 0.0f;
    plat::gfx::Vec3 spin;
    float progress = 0.0f;
    float secondProgress = 0.0f;
    float rate = 0.0f;
    uint32_t segmentIndex = 0;
    float verticalSpeed = 0.0f;
    float verticalOffset = 0.0f;
    float gravity = 0.0f;
    plat::gfx::Matrix startMatrix;
    plat::gfx::Matrix endMatrix;
    plat::gfx::Matrix currentMatrix;
    std::vector<PathPoint> path;
    std::vector<plat::gfx::Vec3> lookPoints;
    // One entry per pair of neighbouring points; segmentCount may leave out a last one of length 0.
    std::vector<Segment> segments;
    uint32_t segmentCount = 0;
    float length = 0.0f;
    int32_t aimMode = 0;
    int32_t hitMode = 0;
    int32_t motionType = 0;
    int32_t interpolationMode = 0;
    int32_t orientationMode = 0;
    int32_t stopFlag = 0;
    // Set when the plan has nothing to do: the next step completes.
    bool completeAtOnce = false;

private:
    void aimAtTarget(const plat::gfx::Matrix* endPlacement, const plat::gfx::Vec3* targetPoint, enTransform* target);
    void holdTarget(enTransform* target);
    void setEndPlacement(const plat::gfx::Matrix* endPlacement, const plat::gfx::Vec3* targetPoint);
    void setMovementEndType(int32_t type);
    void testHit();
    void setupStraight();
    // rate := speed / distance, or complete at once when that cannot advance.
    void setRateOver(float distance);

    // Paths (trajectory_paths.cpp).
    bool buildLinePath();
    bool buildArcPath();
    bool buildCommandPath(const plat::gfx::Vec3* points, uint32_t count, const plat::gfx::Vec3* looks);
    bool buildSwervePath();
    bool buildZigzagPath();
    void buildSegments();
    int32_t stepPath(float dt);
    plat::gfx::Vec3 pointOnSegment(uint32_t k, float s) const;
    void cruise(const plat::gfx::Vec3& previous, const plat::gfx::Matrix& ownerWorld);

    // Turning motions (trajectory_turning.cpp).
    void setupTurning(const plat::gfx::Matrix* endPlacement, const plat::gfx::Vec3* targetPoint, enTransform* target);
    void setupFacing();
    void setupTurretAim();
    void setupTurnRate();
    void setupRecoil();
    int32_t stepTurning(float dt);
    void rock(float dt);

    int32_t stepStraight(float dt);
    void tumble(float dt);

    enTransform* target_ = nullptr;  // counted
    // Where the target stood when the path was last planned (a homing shot re-plans when it moves).
    plat::gfx::Vec3 aimedTargetPosition;
};

// The rotations slerped and the translations blended at t; the last element 1.
plat::gfx::Matrix interpolatePlacement(const plat::gfx::Matrix& start, const plat::gfx::Matrix& end, float t);
// A matrix with the three rows, zero translation and last element 1.
plat::gfx::Matrix matrixFromRows(const plat::gfx::Vec3& row0, const plat::gfx::Vec3& row1, const plat::gfx::Vec3& row2);
// Whether the motion type turns its owner rather than carrying it.
bool IsTurningMotion(int32_t motionType);
