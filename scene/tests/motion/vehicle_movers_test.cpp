// The path mover's corners, the helicopter, the rocket and the ship, each flown on a flat map
// with a fixed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scene/motion/path_mover.h"
#include "scene/motion/vehicle_movers.h"
#include "scene/tests/motion/motion_test_support.h"

namespace {

using namespace motiontest;
using scenetest::ExpectVecNear;
using scenetest::TestEffect;

// Each test builds a node, hangs a mover on it and steps the node's update, so the mover moves the
// node as one of its children. RunUntilGone does the stepping, gives back the number of updates
// flown, and takes a callback that checks the flight between updates. Expected step counts and
// positions are worked out by hand from speed times step. The movers are reached through raw
// pointers and their fields are read directly, so what holds each mover alive matters to the order
// of the checks.
constexpr float kVehicleTestPi = 3.14159265358979f;

class VehicleMoverTest : public MotionTest {
protected:
    // Returns a borrowed pointer: the creator's reference is dropped once the node holds the mover
    // as a child, so it must not be followed after the mover has finished, unless something else
    // keeps it.
    enMover* Drive(TestEffect& node, const std::vector<gfx::Vec3>& path, float speed) {
        auto* mover = new enMover();
        mover->init(&node, path, speed);
        node.addChild(mover);
        mover->Release();
        return mover;
    }
    // Leaves the height out, because a node on the flat terrain stands at y 0.2 while the points
    // in these tests are given with y 0.
    static float FlatDistance(const gfx::Vec3& a, const gfx::Vec3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
};

TEST_F(VehicleMoverTest, ARightAngleIsCutByAnArcOfRadiusThirty) {
    TestEffect* node = FreeNode({0, 0, 0});
    enMover* mover = Drive(*node, {{0, 0, 100}, {100, 0, 100}}, 10.0f);
    // The arc touches both legs 30 before and after the corner, at (0, 70) and (30, 100), which
    // puts its centre at (30, 70).
    const gfx::Vec3 centre{30, 0, 70};
    int onArc = 0;
    // 70 straight, 15 pi on the arc, 70 straight: 18.71 s.
    const int steps = RunUntilGone(*node, mover, 0.1f, 400, [&](int step) {
        const gfx::Vec3 p = node->getLocalPosition();
        // A step covers 10 * 0.1 = 1 unit, so the step number is also the distance flown. The arc
        // runs from 70 to 70 + 47.12 = 117.12, which gives steps 71 to 117 to the arc, 47 of them.
        if (step <= 70) {
            EXPECT_NEAR(p.x, 0.0f, 1e-3f) << step;
            EXPECT_NEAR(p.z, step * 1.0f, 1e-2f) << step;
        } else if (step <= 117) {
            EXPECT_NEAR(FlatDistance(p, centre), 30.0f, 1e-2f) << step;
            ++onArc;
        } else {
            EXPECT_NEAR(p.z, 100.0f, 1e-2f) << step;
        }
        // Standing on the flat terrain, facing its way.
        EXPECT_NEAR(p.y, 0.2f, 1e-4f);
    });
    // The whole way is 187.12 units, so the 188th step is the one that arrives, and the node stops
    // on the last point instead of flying past it.
    EXPECT_EQ(steps, 188);
    EXPECT_EQ(onArc, 47);
    ExpectVecNear(node->getLocalPosition(), {100, 0.2f, 100}, 1e-3f);
    node->Release();
}

TEST_F(VehicleMoverTest, ASlightTurnHasNoArc) {
    TestEffect* node = FreeNode({0, 0, 0});
    const float turn = 2.0f * kVehicleTestPi / 180.0f;  // dot 0.99939, above 0.999
    Drive(*node, {{0, 0, 100}, {100 * std::sin(turn), 0, 100 + 100 * std::cos(turn)}}, 10.0f);
    for (int i = 0; i < 100; ++i) node->update(0.1f);
    // 100 updates of 1 unit end exactly on the corner point, with no length given up to an arc
    // before it.
    ExpectVecNear(node->getLocalPosition(), {0, 0.2f, 100}, 1e-2f);
    node->Release();
}

// The jump is not free: the 10 units from z 80 back to the arc's start at z 70 are added to the
// distance flown along the arc.
TEST_F(VehicleMoverTest, AStartWithinThirtyOfACornerJumpsBackToTheArcStart) {
    TestEffect* node = FreeNode({0, 0, 80});
    Drive(*node, {{0, 0, 100}, {100, 0, 100}}, 10.0f);
    node->update(0.1f);
    // Back to (0, 70), then 1 + 10 along the arc.
    const float angle = 11.0f / 30.0f;
    ExpectVecNear(node->getLocalPosition(), {30 - 30 * std::cos(angle), 0.2f, 70 + 30 * std::sin(angle)}, 1e-2f);
    node->Release();
}

TEST_F(VehicleMoverTest, OneUpdatePassesSeveralPoints) {
    TestEffect* node = FreeNode({0, 0, 0});
    enMover* mover = Drive(*node, {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}}, 100.0f);
    // 100 * 0.25 = 25 units, which passes the points at 10 and 20 and ends halfway to the one at
    // 30.
    node->update(0.25f);
    ExpectVecNear(node->getLocalPosition(), {0, 0.2f, 25}, 1e-3f);
    // Points are taken off the path as they are passed, leaving 30 and 40. The mover can still be
    // read here because it has 15 units to go, less than the next update covers.
    EXPECT_EQ(mover->path.size(), 2u);
    EXPECT_EQ(RunUntilGone(*node, mover, 0.25f, 10), 1);
    ExpectVecNear(node->getLocalPosition(), {0, 0.2f, 40}, 1e-3f);
    node->Release();
}

TEST_F(VehicleMoverTest, AnEmptyPathFinishesAtOnce) {
    TestEffect* node = FreeNode({5, 0, 5});
    enMover* mover = Drive(*node, {}, 10.0f);
    EXPECT_EQ(RunUntilGone(*node, mover, 0.1f, 3), 1);
    // The height stays 0 and does not become 0.2: with nothing to fly, the node is not even set
    // onto the terrain.
    ExpectVecNear(node->getLocalPosition(), {5, 0, 5});
    TestEffect* still = FreeNode({0, 0, 0});
    enMover* stopped = Drive(*still, {{0, 0, 10}}, 0.0f);  // no speed to move with
    EXPECT_EQ(RunUntilGone(*still, stopped, 0.1f, 3), 1);
    node->Release();
    still->Release();
}

TEST_F(VehicleMoverTest, AHelicopterTakesOffFliesBrakesAndLands) {
    TestEffect* node = FreeNode({0, 0.2f, 0});
    auto* mover = static_cast<en3DHelicopterMover*>(helicopterFly(*node, {0, 0, 500}));
    ASSERT_NE(mover, nullptr);
    ASSERT_EQ(sounds.soundFiles, std::vector<std::string>{"chopper.wav"});
    EXPECT_EQ(sounds.soundLoops, std::vector<int32_t>{1});
    enTransform* rotor = sounds.sounds[0];
    // The probe's own reference keeps the rotor in existence, so that its dead flag can still be
    // read after the mover has let it go.
    scenetest::RefProbe rotorProbe(rotor);
    EXPECT_TRUE(node->hasChild(rotor));
    EXPECT_FLOAT_EQ(mover->turnRate, kVehicleTestPi / 2.0f);
    EXPECT_FLOAT_EQ(mover->maxSpeed, 200.0f);

    float topSpeed = 0.0f, topAltitude = 0.0f, lastY = 0.0f;
    bool braked = false, climbedFirst = true, landedStraight = true;
    float previousSpeed = 0.0f;
    int landingSteps = 0;
    const int steps = RunUntilGone(*node, mover, 0.02f, 2000, [&](int) {
        const gfx::Vec3 p = node->getLocalPosition();
        topSpeed = std::max(topSpeed, mover->speed);
        topAltitude = std::max(topAltitude, p.y - 0.2f);
        // Fails the test if the node has left its starting z while still below 10 and not yet
        // landing: the climb to 10 comes before any forward flight.
        if (mover->altitude < 10.0f && !mover->landingFlag && std::fabs(p.z) > 1e-3f && p.y < 10.0f)
            climbedFirst = false;
        // Slowing down counts only before the landing begins, so the touchdown cannot pass for
        // braking.
        if (mover->speed < previousSpeed && !mover->landingFlag) braked = true;
        previousSpeed = mover->speed;
        if (mover->landingFlag) {
            // The first step seen with the flag set is skipped, since lastY then still comes from
            // before the landing.
            if (landingSteps > 0) {
                landedStraight = landedStraight && std::fabs(p.z - 500.0f) < 1e-3f && std::fabs(p.x) < 1e-3f;
                // The sinking rate is 75 a second, 1.5 a step. A step that ends at altitude 0 is
                // left out, as it may have had less than that to go.
                if (mover->altitude > 0.0f) {
                    EXPECT_NEAR(lastY - p.y, 75.0f * 0.02f, 1e-3f);
                }
            }
            ++landingSteps;
        }
        lastY = p.y;
    });
    ASSERT_GT(steps, 0);
    EXPECT_TRUE(climbedFirst);
    EXPECT_LE(topSpeed, 200.0f + 1e-3f);
    EXPECT_GT(topSpeed, 150.0f);
    EXPECT_LE(topAltitude, 60.0f + 1e-3f);
    EXPECT_TRUE(braked);
    EXPECT_TRUE(landedStraight);
    EXPECT_GT(landingSteps, 5);
    EXPECT_NEAR(node->getLocalPosition().z, 500.0f, 1e-3f);
    EXPECT_LE(node->getLocalPosition().y, 0.2f + 1e-3f);
    // The rotor sound is stopped and let go.
    EXPECT_TRUE(rotor->getIsDead());
    EXPECT_EQ(helicopterMover(*node), mover);  // kept until asked again
    // The order of these checks matters. The finished mover is still returned before this call;
    // the call answers with the node's own position, and afterwards the node has no helicopter
    // mover.
    ExpectVecNear(getHelicopterTarget(*node), node->getWorldPosition());
    EXPECT_EQ(helicopterMover(*node), nullptr);
    node->Release();
}

// The target is about 85 away, against 500 in the test before: the turn rate doubles from pi / 2
// to pi and the top speed falls from 200 to 140.
TEST_F(VehicleMoverTest, AHelicopterNearItsTargetTurnsFasterAndFliesSlower) {
    TestEffect* node = FreeNode({0, 0.2f, 0});
    auto* near = static_cast<en3DHelicopterMover*>(helicopterFly(*node, {60, 0, 60}));
    EXPECT_FLOAT_EQ(near->turnRate, kVehicleTestPi);
    EXPECT_FLOAT_EQ(near->maxSpeed, 140.0f);
    EXPECT_GT(RunUntilGone(*node, near, 0.02f, 3000), 0);
    EXPECT_NEAR(FlatDistance(node->getLocalPosition(), {60, 0, 60}), 0.0f, 1e-2f);
    node->Release();
}

TEST_F(VehicleMoverTest, ANodeKeepsOneHelicopterMover) {
    TestEffect* node = FreeNode({0, 0.2f, 0});
    EXPECT_EQ(helicopterMover(*node), nullptr);
    // Without a mover the target asked for is the node's own position.
    ExpectVecNear(getHelicopterTarget(*node), {0, 0.2f, 0});
    enTransform* first = helicopterFly(*node, {0, 0, 500});
    // A second call only moves the target (and takes a landing helicopter up again).
    static_cast<en3DHelicopterMover*>(first)->landingFlag = 1;
    EXPECT_EQ(helicopterFly(*node, {300, 0, 0}), first);
    EXPECT_EQ(static_cast<en3DHelicopterMover*>(first)->landingFlag, 0);
    ExpectVecNear(getHelicopterTarget(*node), {300, 0, 0});
    EXPECT_EQ(std::count(node->children.begin(), node->children.end(), first), 1);
    EXPECT_EQ(sounds.soundFiles.size(), 1u);
    // Once it is dead, the next call makes a new one.
    first->destroy();
    enTransform* second = helicopterFly(*node, {0, 0, 100});
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(helicopterMover(*node), second);
    // The second sound shows that a new mover was made. Comparing the two pointers would not,
    // since a freed address can be used again.
    EXPECT_EQ(sounds.soundFiles.size(), 2u);
    node->Release();
}

TEST_F(VehicleMoverTest, ARocketWeavesUntilItIsNearAndEndsAtItsTarget) {
    TestEffect* node = FreeNode({0, 50, 0});
    auto* rocket = static_cast<en3DRocketMover*>(rocketFly(*node, gfx::Vec3{0, 10, 600}));
    ASSERT_NE(rocket, nullptr);
    int flips = 0;
    float lastOffset = rocket->weaveOffset;
    bool stillNear = true;
    const int steps = RunUntilGone(*node, rocket, 0.02f, 1000, [&](int) {
        // A change to 0 is the end of the weaving and is not counted as a flip.
        if (rocket->weaveOffset != lastOffset && rocket->weaveOffset != 0.0f) ++flips;
        lastOffset = rocket->weaveOffset;
        const gfx::Vec3 p = node->getLocalPosition();
        // The margin of 10 is wider than the 4 units a step can cover at 200 a second, so a step
        // across the 50 mark does not upset the check.
        if (gfx::Vec3Length(p - gfx::Vec3{0, 10, 600}) <= 50.0f - 10.0f)
            stillNear = stillNear && rocket->weaveOffset == 0.0f;
        // Never below 10 over the ground while far from the target.
        if (gfx::Vec3Length(p - gfx::Vec3{0, 10, 600}) > 40.0f) {
            // 10.2 is 10 above the 0.2 at which nodes stand on this terrain. The target at y 10
            // lies below that, so the limit cannot hold for the last stretch.
            EXPECT_GE(p.y, 10.2f - 1e-3f);
        }
        EXPECT_LE(rocket->speed, 200.0f);
    });
    ASSERT_GT(steps, 0);
    // About 3 s of flight far from the target: a flip every 0.2 s.
    EXPECT_GE(flips, 10);
    EXPECT_TRUE(stillNear);
    EXPECT_LT(gfx::Vec3Length(node->getLocalPosition() - gfx::Vec3{0, 10, 600}), 5.0f);
    node->Release();
}

TEST_F(VehicleMoverTest, AShipSpeedsUpToHalfWayThenSlowsDownNeverBelowTwenty) {
    TestEffect* node = FreeNode({0, 0, 0});
    auto* ship = static_cast<en3DShipMover*>(starshipFly(*node, {0, 0, 1000}, 50.0f));
    ASSERT_NE(ship, nullptr);
    EXPECT_FLOAT_EQ(ship->startDistance, 1000.0f);
    // A second ship's start does not change the first's.
    TestEffect* other = FreeNode({0, 0, 0});
    auto* second = static_cast<en3DShipMover*>(starshipFly(*other, {0, 0, 200}, 50.0f));
    EXPECT_FLOAT_EQ(second->startDistance, 200.0f);
    EXPECT_FLOAT_EQ(ship->startDistance, 1000.0f);

    float previous = 0.0f;
    bool rising = true, fellAfterHalf = false;
    const int steps = RunUntilGone(*node, ship, 0.1f, 2000, [&](int) {
        const float z = node->getLocalPosition().z;
        EXPECT_GE(ship->speed, 20.0f);
        // The first step has no earlier speed to compare with. The 20 units left out on each side
        // of the halfway point at 500 keep the turn from speeding up to slowing down out of both
        // checks.
        if (z < 500.0f - 20.0f && previous > 0.0f) rising = rising && ship->speed > previous;
        if (z > 500.0f + 20.0f && ship->speed < previous) fellAfterHalf = true;
        previous = ship->speed;
    });
    ASSERT_GT(steps, 0);
    EXPECT_TRUE(rising);
    EXPECT_TRUE(fellAfterHalf);
    EXPECT_NEAR(node->getLocalPosition().z, 1000.0f, 3.0f);
    node->Release();
    other->Release();
}

}  // namespace
