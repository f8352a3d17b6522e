// The trajectory's turning motions: turns and their rates, turret and barrel aims, recoil, eases,
// level-outs, spins, decaying tumbles, rocking, broadside turns, and the hostile set-ups that
// complete at once.
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/random.h"
#include "scene/effects/trajectory_effect.h"
#include "scene/links/terrain_alignment.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace scenetest;

constexpr float kPi = 3.14159265f;

// Row 2 of a matrix is its z axis, since vectors multiply from the left. With the y rotation by
// kPi / 2 this gives {1, 0, 0}, so a positive yaw swings +z towards +x; the expected directions
// below rest on that.
gfx::Vec3 Forward(const gfx::Matrix& m) {
    return {m.m[2][0], m.m[2][1], m.m[2][2]};
}
gfx::Vec3 Up(const gfx::Matrix& m) {
    return {m.m[1][0], m.m[1][1], m.m[1][2]};
}

// The aligner is installed as a plain function that can carry no state, so its calls are collected
// here. The fixture's constructor empties the list, or counts would run on from one test to the
// next.
std::vector<gfx::Vec3> gAlignedTo;
// A null point is stored as a default Vec3 so that the call still counts.
void RecordAlign(enTransform&, const gfx::Vec3* at) {
    gAlignedTo.push_back(at ? *at : gfx::Vec3{});
}

// Fixture with one owner node that the trajectories move. The tests read the result from the
// owner's local matrix, so a test running several motions has to reset it or reckon with where the
// last motion left it.
class TrajectoryTurningTest : public SceneTest {
protected:
    // The fixed seed makes random draws the same in each run, and the cleared list lets the
    // alignment count start at zero.
    TrajectoryTurningTest() {
        owner = new TestEffect();
        XSrand(5);
        gAlignedTo.clear();
    }
    // The aligner is process-wide and would go on recording in later tests, so it is taken out
    // here even though a single test installs it.
    ~TrajectoryTurningTest() override {
        SetTerrainAligner(nullptr);
        owner->Release();
    }
    // A trajectory of the type on the owner, in its child list.
    enTrajectoryEffect* Make(int32_t type, float speed, float length = 0, const gfx::Matrix* placement = nullptr,
                             const gfx::Vec3* point = nullptr, enTransform* target = nullptr, int32_t hitMode = 0) {
        // The new trajectory starts with the test's own reference. Once the owner's child list
        // holds it, that reference is dropped, so the returned pointer is borrowed: it must not be
        // used after removeEffect.
        auto* t = new enTrajectoryEffect();
        t->setup(placement, point, speed, length, 0, hitMode, type, 0, 1, 0, owner, target, nullptr, 0, 0, nullptr);
        owner->addChild(t);
        t->Release();
        return t;
    }
    // Steps until complete (at most the limit); the number of steps taken.
    static int RunToEnd(enTrajectoryEffect* t, float dt, int limit = 10000) {
        // Counting starts at 1, so a motion that has nothing to do reports 1, not 0. A motion
        // still running at the limit gives -1.
        for (int i = 1; i <= limit; ++i)
            if (t->step(dt)) return i;
        return -1;
    }

    TestEffect* owner = nullptr;
};

TEST_F(TrajectoryTurningTest, ARotationTurnsAtItsAngularSpeedAndEqualOrientationsCompleteAtOnce) {
    auto* t = new enTrajectoryEffect();
    owner->addChild(t);
    t->setOwnerLink(owner);
    t->Release();
    // The translation is there to be ignored: a rotation uses only the orientation, so startMatrix
    // is expected with a zero x translation.
    gfx::Matrix start = gfx::MatrixTranslation(5, 6, 7);
    t->setRotation(start, gfx::MatrixRotationY(kPi / 2), kPi / 3);  // 90 degrees in 1.5 s
    EXPECT_EQ(t->motionType, 1);
    EXPECT_EQ(t->startMatrix.m[3][0], 0.0f);
    // The rate is the share of the whole turn done per second: 60 degrees a second over 90 degrees
    // gives 2/3, hence 1.5 s.
    EXPECT_NEAR(t->rate, (kPi / 3) / (kPi / 2), 1e-5f);
    // Three steps make 0.75 s, half of the turn, so the forward axis stands at 45 degrees between
    // +z and +x.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t->step(0.25f), 0);
    ExpectVecNear(Forward(owner->getLocalMatrix()), {std::sqrt(0.5f), 0, std::sqrt(0.5f)}, 1e-4f);
    EXPECT_EQ(t->step(0.5f), 0);
    // The steps add up to 1.5001 s. The small excess takes the sum past the end whatever the float
    // rounding; an exact 0.25 might stop just short.
    EXPECT_EQ(t->step(0.2501f), 1);
    ExpectVecNear(Forward(owner->getLocalMatrix()), {1, 0, 0}, 1e-4f);

    t->setRotation(gfx::MatrixRotationY(1), gfx::MatrixRotationY(1), kPi / 3);
    EXPECT_EQ(t->step(0.0001f), 1);
    // Through the update: dead and finished.
    t->setRotation(gfx::MatrixRotationY(1), gfx::MatrixRotationY(1), kPi / 3);
    EXPECT_EQ(t->update(0.01f), enTransform::kFinished);
    EXPECT_FALSE(t->isAlive());
}

TEST_F(TrajectoryTurningTest, TurretAndBarrelAimsTakeTheirEndOrientations) {
    TestEffect* target = AddChild(*owner);  // only a node to aim at; moved into the world below
    // A target still hanging from the owner would be carried round by the very turn that aims at
    // it.
    target->detachFromOwner();
    struct Case {
        int32_t type;
        gfx::Vec3 targetAt;
        gfx::Vec3 forward;
        int steps;  // of 0.2501 s at pi/4 a second; 1: nothing to turn
    };
    // At 45 degrees a second, 45 degrees need 1 s, or four steps of 0.2501 s, and 90 degrees need
    // eight. In the last case the target is ahead but higher, and type 15 ignores height.
    const Case cases[] = {
        {14, {0, 10, 10}, {0, std::sqrt(0.5f), std::sqrt(0.5f)}, 4},  // pitch up 45 degrees
        {14, {0, 0, 30}, {0, 0, 1}, 1},                               // level already
        {15, {50, 0, 0}, {1, 0, 0}, 8},                               // yaw 90 degrees
        {15, {0, 40, 50}, {0, 0, 1}, 1},                              // above the bow: no yaw
    };
    for (const Case& c : cases) {
        // Each case starts facing +z again; otherwise it would begin from the previous aim and the
        // step counts would not hold.
        owner->setLocalMatrix(gfx::Matrix{});
        target->setLocalPosition(c.targetAt.x, c.targetAt.y, c.targetAt.z);
        enTrajectoryEffect* t = Make(c.type, kPi / 4, 0, nullptr, nullptr, target);
        EXPECT_EQ(t->target(), target);
        EXPECT_EQ(RunToEnd(t, 0.2501f), c.steps) << c.type;
        ExpectVecNear(Forward(owner->getLocalMatrix()), c.forward, 1e-3f);
        owner->removeEffect(t);
    }
    // 16 turns to the target's own orientation; 17 back to rest.
    target->setLocalMatrix(gfx::MatrixRotationY(kPi / 2));
    enTrajectoryEffect* t = Make(16, kPi / 2, 0, nullptr, nullptr, target);
    EXPECT_EQ(RunToEnd(t, 0.2501f), 4);
    ExpectVecNear(Forward(owner->getLocalMatrix()), {1, 0, 0}, 1e-3f);
    owner->removeEffect(t);
    // This relies on the type 16 turn above having left the owner facing +x: 90 degrees back at 90
    // degrees a second is again four steps.
    t = Make(17, kPi / 2);
    EXPECT_EQ(t->target(), nullptr);
    EXPECT_EQ(RunToEnd(t, 0.2501f), 4);
    ExpectVecNear(Forward(owner->getLocalMatrix()), {0, 0, 1}, 1e-3f);
}

TEST_F(TrajectoryTurningTest, RecoilGoesBackAlongItsOwnAxisAndHome) {
    // Rotation comes first in the product, so the translation is not rotated and the owner stands
    // at (3, 0, 0).
    owner->setLocalMatrix(gfx::MatrixMultiply(gfx::MatrixRotationY(kPi / 2), gfx::MatrixTranslation(3, 0, 0)));
    // The 0.4 works here as the time for the whole motion: furthest back after 0.2 s, home after
    // 0.4 s. The 2 is the distance.
    enTrajectoryEffect* t = Make(18, 0.4f, 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t->step(0.05f), 0);
    // 2 units back along its own z, which points along world +x.
    ExpectVecNear(owner->getLocalPosition(), {1, 0, 0}, 1e-3f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t->step(0.05f), 0);
    EXPECT_EQ(t->step(0.0501f), 1);
    ExpectVecNear(owner->getLocalPosition(), {3, 0, 0}, 1e-3f);
    ExpectVecNear(Forward(owner->getLocalMatrix()), {1, 0, 0}, 1e-4f);
}

TEST_F(TrajectoryTurningTest, AnEaseIsHalfWayAtHalfTimeWithASlowStart) {
    const gfx::Matrix end = gfx::MatrixTranslation(10, 0, 0);
    const gfx::Vec3 point{10, 0, 0};
    enTrajectoryEffect* t = Make(23, 5, 0, &end, &point);  // rate 0.5: 2 s
    EXPECT_FLOAT_EQ(t->rate, 0.5f);
    // Even motion would be at 0.01 after this step. The expected 0.0003 fits 3t² - 2t³ at t =
    // 0.01, which is 0.000298.
    t->step(0.02f);
    EXPECT_NEAR(t->progress, 0.0003f, 0.00002f);
    // With the step above this makes 50 steps, or 1 s of the 2 s.
    for (int i = 1; i < 50; ++i) t->step(0.02f);
    EXPECT_NEAR(t->progress, 0.5f, 0.01f);
    ExpectVecNear(owner->getLocalPosition(), {t->progress * 10, 0, 0});
    int more = RunToEnd(t, 0.02f);
    EXPECT_NEAR(more, 50, 1);
    ExpectVecNear(owner->getLocalPosition(), {10, 0, 0});
    // Without an end placement there is nothing to ease to.
    EXPECT_EQ(Make(23, 5)->step(0.02f), 1);
}

TEST_F(TrajectoryTurningTest, LevelOutStandsTheOwnerUpKeepingItsHeading) {
    owner->setLocalMatrix(gfx::MatrixRotationZ(0.3f));
    enTrajectoryEffect* t = Make(24, 0.3f);  // a tilt of 0.3 at 0.3 a second
    EXPECT_NEAR(t->rate, 1.0f, 1e-4f);
    EXPECT_EQ(RunToEnd(t, 0.25f), 4);
    ExpectVecNear(Up(owner->getLocalMatrix()), {0, 1, 0}, 1e-4f);
    ExpectVecNear(Forward(owner->getLocalMatrix()), {0, 0, 1}, 1e-4f);
}

TEST_F(TrajectoryTurningTest, SpinsTumblesAndRockingNeverComplete) {
    // Types 8, 9 and 10 turn about x, y and z. Five steps of 0.1 s at 1 radian a second give the
    // 0.5 expected for each.
    for (int32_t type : {8, 9, 10}) {
        owner->setLocalMatrix(gfx::Matrix{});
        enTrajectoryEffect* t = Make(type, 1.0f);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(t->step(0.1f), 0);
        const gfx::Matrix expected =
            type == 8 ? gfx::MatrixRotationX(0.5f) : type == 9 ? gfx::MatrixRotationY(0.5f) : gfx::MatrixRotationZ(0.5f);
        ExpectMatrixNear(owner->getLocalMatrix(), expected, 1e-4f);
        owner->removeEffect(t);
    }
    enTrajectoryEffect* tumble = Make(29, 0);
    // Copied before the step, because the step shrinks the spin in place: 0.5 s leaves 85 percent
    // of it.
    const gfx::Vec3 spin = tumble->spin;
    EXPECT_TRUE(spin.x != 0 || spin.z != 0);
    EXPECT_EQ(tumble->step(0.5f), 0);
    ExpectVecNear(tumble->spin, spin * (1 - 0.15f));
    owner->removeEffect(tumble);

    enTrajectoryEffect* rock = Make(30, 0);
    // Replacing the spin from the set-up with a known one makes the swing independent of the
    // random draw. It starts positive, which is why lastSign starts at 1.
    rock->spin = {0.03f, 0, 0.03f};
    float lowest = 0, highest = 0, biggestStep = 0;
    int reversals = 0;
    float lastSign = 1;
    for (int i = 0; i < 4000; ++i) {
        const float before = rock->currentPoint.z;
        EXPECT_EQ(rock->step(0.05f), 0);
        // The largest change in one step serves as the tolerance below, since the swing can pass
        // its limit of 0.05 by up to a step before it turns back.
        biggestStep = std::fmax(biggestStep, std::fabs(rock->currentPoint.z - before));
        lowest = std::fmin(lowest, rock->currentPoint.z);
        highest = std::fmax(highest, rock->currentPoint.z);
        if (rock->spin.z * lastSign < 0) ++reversals;
        lastSign = rock->spin.z > 0 ? 1.0f : -1.0f;
    }
    EXPECT_GE(reversals, 2);
    EXPECT_GT(highest, 0.05f - biggestStep);
    EXPECT_LE(highest, 0.05f + biggestStep);
    EXPECT_GE(lowest, -0.05f - biggestStep);
}

TEST_F(TrajectoryTurningTest, ABroadsideTurnPicksTheSideTheBowPointsTo) {
    TestEffect* target = AddChild(*owner);
    target->detachFromOwner();
    // With the target straight along +z, the two broadside headings are +x and -x. Each bow leans
    // slightly towards the target, so there is a turn to make and a clear nearer side.
    target->setLocalPosition(0, 0, 100);
    struct Case {
        gfx::Vec3 bow;
        gfx::Vec3 forward;
    };
    const Case cases[] = {{{1, 0, 0.2f}, {1, 0, 0}}, {{-1, 0, 0.2f}, {-1, 0, 0}}};
    for (const Case& c : cases) {
        owner->setLocalOrientation(gfx::Vec3Normalize(c.bow), {0, 1, 0});
        enTrajectoryEffect* t = Make(12, 1, 0, nullptr, nullptr, target, 4);
        RunToEnd(t, 0.1f);
        ExpectVecNear(Forward(owner->getLocalMatrix()), c.forward, 1e-3f);
        owner->removeEffect(t);
    }
}

TEST_F(TrajectoryTurningTest, AModelOnTheGroundIsLaidOnItAgainAfterEachTurnStep) {
    SetTerrainAligner(RecordAlign);
    // The test node poses as a model on the ground: this type code with move type 1 gets aligned,
    // while move type 3 further down does not.
    owner->typeCode = kClassMeshInstance;
    owner->moveType = 1;
    owner->setLocalPosition(4, 0, 0);
    auto* t = new enTrajectoryEffect();
    t->setOwnerLink(owner);
    owner->addChild(t);
    t->Release();
    // At 10 radians a second the quarter turn ends within the single step of 1 s. The owner at (4,
    // 0, 0) then faces +x, and the aligner gets the point one unit ahead, (5, 0, 0).
    t->setRotation(gfx::Matrix{}, gfx::MatrixRotationY(kPi / 2), 10);
    t->step(1.0f);
    ASSERT_EQ(gAlignedTo.size(), 1u);
    ExpectVecNear(gAlignedTo[0], {5, 0, 0}, 1e-4f);
    owner->moveType = 3;
    t->setRotation(gfx::Matrix{}, gfx::MatrixRotationY(kPi / 2), 10);
    t->step(1.0f);
    EXPECT_EQ(gAlignedTo.size(), 1u);
}

TEST_F(TrajectoryTurningTest, TurnsWithoutSpeedCompleteAtOnce) {
    TestEffect* target = AddChild(*owner);
    target->detachFromOwner();
    target->setLocalPosition(50, 0, 0);
    for (int32_t type : {12, 14, 15, 17, 18, 24}) {
        // The tilt gives the level-out and the return to rest something to turn. Without it they
        // would complete at once anyway and prove nothing about the missing speed.
        owner->setLocalMatrix(gfx::MatrixRotationZ(0.5f));
        enTrajectoryEffect* t = Make(type, 0, 1, nullptr, nullptr, target);
        EXPECT_EQ(t->step(0.1f), 1) << type;
        owner->removeEffect(t);
    }
    // This one never joins a child list, so the test's own reference keeps it alive until the
    // Release at the end. A negative speed counts as no speed.
    auto* t = new enTrajectoryEffect();
    t->setOwnerLink(owner);
    t->setRotation(gfx::Matrix{}, gfx::MatrixRotationY(1), -1);
    EXPECT_EQ(t->step(0.1f), 1);
    t->Release();
}

TEST(PlacementTest, InterpolationBlendsRotationAndTranslation) {
    const gfx::Matrix a = gfx::MatrixTranslation(0, 0, 0);
    const gfx::Matrix b = gfx::MatrixMultiply(gfx::MatrixRotationY(kPi / 2), gfx::MatrixTranslation(10, 0, 0));
    ExpectMatrixNear(interpolatePlacement(a, b, 0), a);
    ExpectMatrixNear(interpolatePlacement(a, b, 1), b);
    // Angle and translation are blended separately: half of 90 degrees and half of 10 units.
    const gfx::Matrix half = interpolatePlacement(a, b, 0.5f);
    ExpectMatrixNear(half, gfx::MatrixMultiply(gfx::MatrixRotationY(kPi / 4), gfx::MatrixTranslation(5, 0, 0)));
    // The three rows fill the upper part, and the fourth becomes (0, 0, 0, 1), so the result has
    // no translation.
    const gfx::Matrix rows = matrixFromRows({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    EXPECT_EQ(rows.m[1][2], 6.0f);
    EXPECT_EQ(rows.m[3][0], 0.0f);
    EXPECT_EQ(rows.m[3][3], 1.0f);
    // Half turns and turns near them stay finite.
    const gfx::Matrix back = gfx::MatrixRotationY(kPi);
    // Both ways round are equally short for a half turn, so only finite values are asked for, not
    // a direction.
    const gfx::Matrix mid = interpolatePlacement(gfx::Matrix{}, back, 0.5f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(mid.m[i][j]));
}

}  // namespace
