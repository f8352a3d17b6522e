// Straight and ballistic point movers and the parabolic orienter, flown on a flat map with a
// fixed step.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/motion/orienters.h"
#include "scene/motion/point_movers.h"
#include "scene/tests/motion/motion_test_support.h"

namespace {

using namespace motiontest;
using scenetest::ExpectVecNear;
using scenetest::RefProbe;
using scenetest::TestEffect;

class PointMoverTest : public MotionTest {};

TEST_F(PointMoverTest, StraightFlightEndsWhenItsDistanceIsUsedUp) {
    TestEffect* node = FreeNode({0, 100, 0});
    enTransform* mover = linearFlyD(*node, {3, 0, 0}, 200.0f);
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(node->hasChild(mover));
    // 1500 units at 200 a second: 7.5 s, 75 steps of 0.1 s.
    EXPECT_EQ(RunUntilGone(*node, mover, 0.1f, 200), 75);
    ExpectVecNear(node->getLocalPosition(), {1500, 100, 0}, 1e-2f);
    node->Release();
}

TEST_F(PointMoverTest, TheGroundStopsAFlightAtTheMidpointOfTheStepThatWentUnder) {
    // Straight down from 15 at 100 a second: the step from 10 to 0 goes under 0.2.
    TestEffect* node = FreeNode({0, 15, 0});
    enTransform* mover = linearFlyD(*node, {0, -1, 0}, 100.0f);
    EXPECT_EQ(RunUntilGone(*node, mover, 0.05f, 100), 3);
    ExpectVecNear(node->getLocalPosition(), {0, 2.5f, 0});
    node->Release();
}

TEST_F(PointMoverTest, ABallisticShotFallsBackOntoTheGround) {
    TestEffect* node = FreeNode({0, 0.5f, 0});
    enTransform* mover = parabolicFly(*node, {0, 1, 1}, 100.0f, false);
    // The same flight computed here: velocity, then gravity, step by step.
    gfx::Vec3 p{0, 0.5f, 0};
    gfx::Vec3 v = gfx::Vec3Normalize({0, 1, 1}) * 100.0f;
    gfx::Vec3 expected;
    for (int i = 0; i < 1000; ++i) {
        v.y += -150.0f * 0.05f;
        const gfx::Vec3 next = p + v * 0.05f;
        if (next.y < 0.2f) {
            expected = (p + next) * 0.5f;
            break;
        }
        p = next;
    }
    ASSERT_GT(RunUntilGone(*node, mover, 0.05f, 1000), 0);
    ExpectVecNear(node->getLocalPosition(), expected, 1e-3f);
    EXPECT_GT(node->getLocalPosition().y, -10.0f);
    node->Release();
}

TEST_F(PointMoverTest, WithoutTheTerrainFlagTheFlightGoesThroughTheGround) {
    TestEffect* node = FreeNode({0, 10, 0});
    auto* mover = new en3DLinearMover();
    mover->init(node, nullptr, {0, -1, 0}, 100.0f, 50.0f, false, false);
    node->addChild(mover);
    mover->Release();
    EXPECT_EQ(RunUntilGone(*node, mover, 0.1f, 100), 5);
    ExpectVecNear(node->getLocalPosition(), {0, -40, 0}, 1e-3f);
    node->Release();
}

TEST_F(PointMoverTest, ATargetStopsTheFlightOnItsSurfaceAndTheGroundComesFirst) {
    // A box from x 95 to 105 around the target standing on the ground.
    TestEffect* target = FreeNode({100, 0, 0});
    target->localBox->setBox({-5, -5, -5}, {5, 5, 5});
    TestEffect* node = FreeNode({0, 2, 0});
    node->setLocalOrientation({1, 0, 0}, {0, 1, 0});
    enTransform* mover = forwardFly(*node, target, 300.0f);
    ASSERT_NE(mover, nullptr);
    EXPECT_GT(RunUntilGone(*node, mover, 0.05f, 100), 0);
    EXPECT_NEAR(node->getLocalPosition().x, 95.0f, 1e-3f);
    node->Release();

    // A shell sinking into the ground in the same step in which it reaches the target.
    TestEffect* shell = FreeNode({80, 1, 0});
    auto* mover2 = new en3DLinearMover();
    mover2->init(shell, target, gfx::Vec3Normalize({20, -2, 0}), 400.0f, 1000.0f, true, false);
    shell->addChild(mover2);
    mover2->Release();
    const gfx::Vec3 end = gfx::Vec3{80, 1, 0} + gfx::Vec3Normalize({20, -2, 0}) * 20.0f;
    EXPECT_EQ(RunUntilGone(*shell, mover2, 0.05f, 10), 1);
    ExpectVecNear(shell->getLocalPosition(), (gfx::Vec3{80, 1, 0} + end) * 0.5f, 1e-3f);
    shell->Release();
    target->Release();
}

TEST_F(PointMoverTest, FacingTurnsTheNodeAlongItsWay) {
    TestEffect* node = FreeNode({0, 50, 0});
    auto* mover = new en3DLinearMover();
    mover->init(node, nullptr, gfx::Vec3Normalize({1, 0, 1}), 10.0f, 100.0f, false, true);
    node->addChild(mover);
    mover->Release();
    node->update(0.1f);
    const gfx::Matrix m = node->getWorldMatrix();
    ExpectVecNear({m.m[2][0], m.m[2][1], m.m[2][2]}, gfx::Vec3Normalize({1, 0, 1}));
    ExpectVecNear({m.m[1][0], m.m[1][1], m.m[1][2]}, {0, 1, 0});
    node->Release();
}

TEST_F(PointMoverTest, ATargetThatGoesMidFlightIsStillThereForTheMover) {
    TestEffect* target = FreeNode({100, 0, 0});
    target->localBox->setBox({-5, -5, -5}, {5, 5, 5});
    TestEffect* node = FreeNode({0, 2, 0});
    {
        RefProbe probe(target);
        enTransform* mover = forwardFly(*node, target, 100.0f);
        EXPECT_EQ(probe.others(), 2u);  // the test's and the mover's
        target->destroy();
        target->Release();  // the last holder other than the mover
        EXPECT_GT(RunUntilGone(*node, mover, 0.1f, 100), 0);
        EXPECT_EQ(probe.others(), 0u);  // the finished mover let it go
    }
    node->Release();
}

TEST_F(PointMoverTest, FlightsThatNeedATargetRefuseNone) {
    TestEffect* node = FreeNode({0, 0, 0});
    EXPECT_EQ(forwardFly(*node, nullptr, 10.0f), nullptr);
    EXPECT_EQ(rocketFly(*node, static_cast<enTransform*>(nullptr)), nullptr);
    EXPECT_EQ(parabolicTargetting(*node, static_cast<enTransform*>(nullptr), nullptr, 1.0f), nullptr);
    EXPECT_EQ(parabolicFly(*node, static_cast<enTransform*>(nullptr)), nullptr);
    EXPECT_TRUE(node->children.empty());
    EXPECT_EQ(log.Count("forwardFly: no target"), 1);
    node->Release();
}

TEST_F(PointMoverTest, WithoutAPartTheOrienterTurnsTheNodeWithTheSenseReversed) {
    TestEffect* node = FreeNode({0, 0, 0});
    // A target 45 degrees to the right of +z. Named no part, the orienter turns the other way
    // and takes a target in front for one behind: the node ends with its back towards it.
    enTransform* orienter = parabolicTargetting(*node, gfx::Vec3{100, 0, 100}, nullptr, 1.0f);
    ASSERT_NE(orienter, nullptr);
    const int steps = RunUntilGone(*node, orienter, 0.1f, 100);
    ASSERT_GT(steps, 0);
    EXPECT_LT(steps, 50);  // inside five seconds
    const gfx::Matrix m = node->getWorldMatrix();
    const gfx::Vec3 forward{m.m[2][0], m.m[2][1], m.m[2][2]};
    EXPECT_NEAR(gfx::Vec3Dot(forward, gfx::Vec3Normalize({1, 0, 1})), -1.0f, 1e-4f);
    ExpectVecNear(node->getWorldPosition(), {0, 0, 0});
    node->Release();
}

TEST_F(PointMoverTest, TheOrienterTurnsAPartOfTheNode) {
    TestEffect* node = FreeNode({0, 0, 0});
    TestEffect* gun = scenetest::AddChild(*node, 9);
    gun->setLocalPosition(0, 1, 2);
    enTransform* orienter = parabolicTargetting(*node, gfx::Vec3{-50, 0, 50}, gun, 2.0f);
    ASSERT_GT(RunUntilGone(*node, orienter, 0.05f, 200), 0);
    const gfx::Matrix g = gun->getWorldMatrix();
    const gfx::Vec3 s = gun->getWorldPosition();
    const gfx::Vec3 to = gfx::Vec3Normalize(gfx::Vec3{-50, s.y, 50} - s);
    // The part's vertical plane passes within 0.1 of the target: its forward axis points there.
    EXPECT_GT(gfx::Vec3Dot({g.m[2][0], g.m[2][1], g.m[2][2]}, to), 0.99f);
    node->Release();
}

TEST_F(PointMoverTest, TheOrienterGivesUpAfterFiveSeconds) {
    TestEffect* node = FreeNode({0, 0, 0});
    TestEffect* gun = scenetest::AddChild(*node, 9);
    // Exactly behind the part, turning too slowly to come round in five seconds.
    enTransform* orienter = parabolicTargetting(*node, gfx::Vec3{0, 0, -100}, gun, 0.1f);
    EXPECT_EQ(RunUntilGone(*node, orienter, 0.5f, 100), 11);
    node->Release();
}

TEST_F(PointMoverTest, BallisticLaunchesLandOnThePointAndStayFinite) {
    // The launch along a 45-degree forward axis onto a point 300 away at the same height.
    const enBallisticLaunch level = ComputeBallisticLaunch({0, 0, 0}, {300, 0, 0}, gfx::Vec3Normalize({1, 1, 0}));
    EXPECT_NEAR(level.speed, std::sqrt(300.0f * 150.0f), 1e-2f);
    EXPECT_NEAR(level.limit, 900.0f, 1e-3f);
    const struct {
        gfx::Vec3 to;
        gfx::Vec3 forward;
    } hostile[] = {
        {{0, 0, 0}, {0, 0, 1}},               // the point itself
        {{100, 100, 0}, {1, 1, 0}},           // the axis's slope meets the point only at infinite speed
        {{100, 0, 0}, {0, 1, 0}},             // a vertical axis
        {{0, 100, 0}, {0, 1, 0}},             // straight above, vertical axis
        {{0, -100, 0}, {0, 0, 0}},            // below, no axis at all
        {{100, 300, 0}, {0, 1, 0}},           // far above the 45-degree line
    };
    for (const auto& c : hostile) {
        const enBallisticLaunch launch = ComputeBallisticLaunch({0, 0, 0}, c.to, c.forward);
        EXPECT_TRUE(std::isfinite(launch.speed) && std::isfinite(launch.limit));
        EXPECT_TRUE(std::isfinite(launch.direction.x) && std::isfinite(launch.direction.y) &&
                    std::isfinite(launch.direction.z));
        TestEffect* node = FreeNode({0, 0.5f, 0});
        TestEffect* target = FreeNode(c.to);
        node->setLocalOrientation(c.forward, {0, 0, -1});
        enTransform* mover = parabolicFly(*node, target);
        ASSERT_NE(mover, nullptr);
        RunUntilGone(*node, mover, 0.05f, 400);
        const gfx::Vec3 p = node->getLocalPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        node->Release();
        target->Release();
    }
}

}  // namespace
