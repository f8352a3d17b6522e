// The trajectory's translating motions: straight and ballistic flights, driving, the path
// builders and their segment walk (overshoot carried or dropped), hit tests against the target's
// box, homing re-plans, the cruise height, the counted target, and set-ups that complete at once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/base/random.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/effects_map_link.h"
#include "scene/effects/trajectory_effect.h"
#include "scene/links/terrain_alignment.h"
#include "scene/terrain/map.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace scenetest;

// The numeric options of a trajectory, handed to setup by Make in the order in which they stand
// here. The defaults give the straight flight of type 2 without a hit test.
struct Words {
    int32_t aim = 0, hit = 0, type = 2, interpolation = 1, orientation = 1, stop = 0;
};

class TrajectoryEffectTest : public SceneTest {
protected:
    TrajectoryEffectTest() {
        owner = new TestEffect();
        // A fixed seed makes the random numbers the same in each run, so a path that draws on them
        // is repeatable.
        XSrand(11);
    }
    ~TrajectoryEffectTest() override {
        // The maps are locals of the test bodies and are gone by now. The global link is cleared
        // before the owner is released, so that nothing run by that release can reach a dead map.
        SetEffectsMap(nullptr);
        owner->Release();
    }
    enTrajectoryEffect* Make(const Words& w, float speed, float length, const gfx::Vec3* point,
                             enTransform* target = nullptr, float gravity = 0, const gfx::Vec3* path = nullptr,
                             uint32_t count = 0, const gfx::Vec3* looks = nullptr) {
        auto* t = new enTrajectoryEffect();
        // The set-up plans the whole motion, so end point, rate, path and hit result can be
        // checked before the first step.
        t->setup(nullptr, point, speed, length, w.aim, w.hit, w.type, w.interpolation, w.orientation, w.stop, owner,
                 target, path, count, gravity, looks);
        owner->addChild(t);
        // The owner's child list keeps the effect alive from here on. The pointer returned is
        // borrowed: it is valid until removeEffect or the owner's release.
        t->Release();
        return t;
    }
    // A target standing at the point with a box of 10 around its foot.
    TestEffect* Target(gfx::Vec3 at) {
        TestEffect* target = AddChild(*owner);
        // Detached so that the target stays put when the owner flies; its local position is then
        // its place in the world.
        target->detachFromOwner();
        target->setLocalPosition(at.x, at.y, at.z);
        target->localBox->setBox({-5, 0, -5}, {5, 10, 5});
        return target;
    }

    // A map of 20 x 20 hexes without a height field (the ground at 0.2) and the water level.
    static void SizedMap(enMap& map, float water) {
        map.hexColumns = 20;
        map.hexRows = 20;
        map.hexSpacing = enMap::kScriptHexSpacing;
        map.rowSpacing = enMap::kScriptRowSpacing;
        map.waterLevel = water;
        // Only the address is registered, so the map must outlive the flights planned on it. In
        // the tests the surface lies 0.2 above the water level: water at 5 gives 5.2.
        SetEffectsMap(&map);
    }

    TestEffect* owner = nullptr;
};

TEST_F(TrajectoryEffectTest, AStraightFlightCompletesInTheUpdateInWhichItsTimeHasPassed) {
    const gfx::Vec3 end{100, 0, 0};
    enTrajectoryEffect* t = Make({}, 50, 0, &end);
    // The rate is the share of the way covered in a second: speed 50 over a distance of 100.
    EXPECT_FLOAT_EQ(t->rate, 0.5f);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(t->update(0.5f), 0u);
        ExpectVecNear(owner->getLocalPosition(), {25.0f * i, 0, 0});
    }
    // Progress stands at 0.75 and gains 0.3. The sum of 1.05 is held at 1, so the owner lands on
    // the end point and not beyond it.
    EXPECT_EQ(t->update(0.6f), enTransform::kFinished);
    EXPECT_FLOAT_EQ(t->progress, 1.0f);
    EXPECT_FALSE(t->isAlive());
    ExpectVecNear(owner->getLocalPosition(), end);
}

TEST_F(TrajectoryEffectTest, StraightSetUpsFindTheirEndPoints) {
    // The quarter turn points the owner's forward axis along +x, and the height of 20 lets ends
    // above and below the start be told apart.
    owner->setLocalMatrix(gfx::MatrixMultiply(gfx::MatrixRotationY(1.5707964f), gfx::MatrixTranslation(0, 20, 0)));
    enMap map;
    SizedMap(map, 5);
    const gfx::Vec3 far{0, 0, 300};
    struct Case {
        int32_t type;
        float length, gravity;
        gfx::Vec3 end;
        float gravityAfter;
    };
    const Case cases[] = {
        {19, 100, 7, {100, 20, 0}, -150},  // along the owner's forward axis, falling
        {20, 30, 7, {0, 50, 0}, 7},        // along its up axis
        {22, 42, 7, {0, 42, 0}, 7},        // to a height
        {26, 0, 7, {0, 5.2f, 0}, 7},       // down onto the surface (the water here)
        {28, 0, 3, {0, 3.2f, 0}, 0},       // to the ground plus the gravity word
        {32, 0, 7, {0, 5.2f, 300}, 7},     // the aimed point dropped onto the surface
        {2, 0, 7, {0, 0, 300}, 0},
    };
    for (const Case& c : cases) {
        Words w;
        w.type = c.type;
        enTrajectoryEffect* t = Make(w, 10, c.length, &far, nullptr, c.gravity);
        ExpectVecNear(t->endPoint, c.end, 1e-3f);
        EXPECT_FLOAT_EQ(t->gravity, c.gravityAfter) << c.type;
        // Speed over the straight distance from the start at (0, 20, 0): type 20 climbs 30 units,
        // so its rate is 10 / 30.
        EXPECT_NEAR(t->rate, 10 / gfx::Vec3Length(c.end - gfx::Vec3{0, 20, 0}), 1e-5f) << c.type;
        // Removing the effect also frees it, so t must not be used after this and the next row
        // starts with an owner that carries no flight.
        owner->removeEffect(t);
    }
}

TEST_F(TrajectoryEffectTest, ABallisticFlightRisesWhileItsOffsetFallsQuadratically) {
    Words w;
    w.type = 19;
    enTrajectoryEffect* t = Make(w, 100, 200, nullptr);
    for (int k = 1; k <= 5; ++k) {
        t->step(0.1f);
        // Type 19 falls with a gravity of -150. A step of 0.1 first adds -15 to the falling speed
        // and then moves by it, so the drops are 1.5, 3, 4.5 and so on, with the sum 0.75 * k * (k
        // + 1). Moving before adding would give a smaller drop. Forward it goes 100 * 0.1 = 10 a
        // step.
        ExpectVecNear(owner->getLocalPosition(), {0, -0.75f * k * (k + 1), 10.0f * k}, 1e-3f);
    }
}

TEST_F(TrajectoryEffectTest, DrivingFollowsTheSurfaceAndFacesTheWay) {
    enMap map;
    SizedMap(map, 2);
    owner->moveType = 2;
    Words w;
    w.type = 0;
    const gfx::Vec3 end{0, 0, -40};
    enTrajectoryEffect* t = Make(w, 20, 0, &end);
    EXPECT_EQ(t->step(1.0f), 0);
    // Half of the 40 units after one second at speed 20. The height is that of the surface, 2 +
    // 0.2, and not the 0 of the end point.
    ExpectVecNear(owner->getLocalPosition(), {0, 2.2f, -20});
    const gfx::Matrix m = owner->getLocalMatrix();
    ExpectVecNear({m.m[2][0], m.m[2][1], m.m[2][2]}, {0, 0, -1});
    ExpectVecNear({m.m[1][0], m.m[1][1], m.m[1][2]}, {0, 1, 0});
    // A step answers 1 when the motion is complete and 0 before that; 40 units at 20 a second take
    // two.
    EXPECT_EQ(t->step(1.0f), 1);
}

TEST_F(TrajectoryEffectTest, LinePathsHaveAtLeastThreePointsAndAtMostTheBound) {
    struct Case {
        float distance, length;
        uint32_t points;
        float lengthAfter;
    };
    // The count is the distance over the spacing, rounded down, plus one, and at least three. 1000
    // / 100 gives 11. 50 / 100 gives 1, which is raised to 3, and the length becomes a third of
    // the distance. 250 / 100 gives 3 and keeps its length of 100, although the points then stand
    // 125 apart. The tiny spacing is cut off at kMaxPathPoints.
    const Case cases[] = {
        {250, 100, 3, 100},
        {50, 100, 3, 50.0f / 3},
        {1000, 100, 11, 100},
        // A negative spacing counts fewer than three points: three, a third of the line apart.
        {300, -50, 3, 100},
        {300, -1e6f, 3, 100},
        {1000, 1e-6f, enTrajectoryEffect::kMaxPathPoints, 1000.0f / (enTrajectoryEffect::kMaxPathPoints - 1)},
    };
    for (const Case& c : cases) {
        Words w;
        w.type = 4;
        const gfx::Vec3 end{c.distance, 0, 0};
        enTrajectoryEffect* t = Make(w, 10, c.length, &end);
        ASSERT_EQ(t->pointCount(), c.points) << c.distance;
        EXPECT_NEAR(t->length, c.lengthAfter, 1e-3f);
        ExpectVecNear(t->path[1].position, {c.distance / (c.points - 1), 0, 0}, 1e-3f);
        ExpectVecNear(t->path.back().position, end);
        EXPECT_EQ(t->segmentCount, c.points - 1);
        owner->removeEffect(t);
    }
}

TEST_F(TrajectoryEffectTest, ALinePathWithASpacingOfZeroIsNotCut) {
    Words w;
    w.type = 4;
    const gfx::Vec3 end{300, 0, 0};
    enTrajectoryEffect* t = Make(w, 10, 0, &end);
    EXPECT_EQ(t->pointCount(), 0u);
    // A spacing of zero cannot be divided by, so no path is built and the effect is marked to
    // finish on its next update.
    EXPECT_TRUE(t->completeAtOnce);
}

TEST_F(TrajectoryEffectTest, ArcsLiftUpwardsOrSidewaysAndComeDownAtTheEnd) {
    Words w;
    w.type = 6;
    const gfx::Vec3 end{100, 0, 0};
    enTrajectoryEffect* up = Make(w, 50, 10, &end);  // 11 points
    ASSERT_EQ(up->pointCount(), 11u);
    float peak = 0;
    for (const auto& p : up->path) peak = std::fmax(peak, p.position.y);
    // The height of the arc grows with the number of points: 2.5 * 11 = 27.5, give or take 3.
    EXPECT_NEAR(peak, 2.5f * 11, 3.0f);
    // The mirrored indices add up to the point count, 2 + 9 = 11, not to the last index 10. The
    // arc's middle is thus at 5.5, and the last point is checked to be the end itself.
    EXPECT_NEAR(up->path[2].position.y, up->path[9].position.y, 1e-3f);  // symmetric
    ExpectVecNear(up->path.back().position, end);
    w.type = 5;
    const gfx::Vec3 high{100, 40, 0};
    enTrajectoryEffect* side = Make(w, 50, 10, &high);
    // The sideways arc stays at the height of the start: the 40 of the end point is dropped, and
    // the lift goes into z.
    EXPECT_EQ(side->endPoint.y, 0.0f);
    EXPECT_GT(std::fabs(side->path[5].position.z), 10.0f);
    EXPECT_EQ(side->path[5].position.y, 0.0f);
}

TEST_F(TrajectoryEffectTest, CommandPathsSwervesAndZigzags) {
    Words w;
    w.type = 7;
    const gfx::Vec3 given[1] = {{30, 0, 0}};
    const gfx::Vec3 looks[1] = {{1, 0, 0}};
    enTrajectoryEffect* command = Make(w, 10, 0, nullptr, nullptr, 0, given, 1, looks);
    // One given point makes three path points: the start, the given point and the given point once
    // more. The look points get the same padding, beginning with the owner's own forward axis.
    ASSERT_EQ(command->pointCount(), 3u);
    ExpectVecNear(command->path[0].position, {0, 0, 0});
    ExpectVecNear(command->path[2].position, {30, 0, 0});
    ASSERT_EQ(command->lookPoints.size(), 3u);
    ExpectVecNear(command->lookPoints[0], {0, 0, 1});
    // The repeated last point is a segment of length 0, left out of the walk.
    EXPECT_EQ(command->segmentCount, 1u);

    w.type = 21;
    const gfx::Vec3 end{0, 50, 100};
    owner->setLocalOrientation({1, 0, 0}, {0, 1, 0});
    enTrajectoryEffect* swerve = Make(w, 10, 0, &end);
    ASSERT_EQ(swerve->pointCount(), 2u);
    EXPECT_EQ(swerve->endPoint.y, 0.0f);
    // Flying away from its bow, the swerve bends to the bow's side.
    ExpectVecNear(swerve->path[1].position, {20, 0, 100});
    ExpectVecNear(swerve->path[0].tangent, {100, 0, 0});
    ExpectVecNear(swerve->path[1].tangent, {-100, 0, 0});

    w.type = 25;
    const gfx::Vec3 far{840, 0, 0};
    enTrajectoryEffect* zigzag = Make(w, 10, 0, &far);
    ASSERT_GE(zigzag->pointCount(), 5u);
    ASSERT_LE(zigzag->pointCount(), 8u);
    // The points before the last lie 5 to one side of the straight line or the other, the first
    // one included; the last is the end point itself.
    for (uint32_t i = 0; i + 1 < zigzag->pointCount(); ++i) EXPECT_NEAR(std::fabs(zigzag->path[i].position.z), 5.0f, 1e-4f);
    ExpectVecNear(zigzag->path.back().position, far);
}

TEST_F(TrajectoryEffectTest, OvershootIsCarriedIntoTheNextSegmentUnlessTheStopFlagDropsIt) {
    for (int32_t stop : {0, 1}) {
        Words w;
        w.type = 4;
        w.stop = stop;
        const gfx::Vec3 end{300, 0, 0};
        enTrajectoryEffect* t = Make(w, 100, 100, &end);  // 4 points, segments of 100
        // 1.5 seconds at 100 a second is 150 units: the first segment takes 100 and 50 are left
        // over. Carried on, they are half of the second segment; with the stop flag they are lost
        // and the owner waits at 100.
        t->step(1.5f);
        EXPECT_EQ(t->segmentIndex, 1u);
        EXPECT_NEAR(t->progress, stop ? 0.0f : 0.5f, 1e-4f);
        ExpectVecNear(owner->getLocalPosition(), {stop ? 100.0f : 150.0f, 0, 0}, 1e-3f);
        // The limit of 100 steps makes a walk that does not end fail the checks below instead of
        // hanging the run.
        int steps = 0;
        while (!t->step(0.5f) && steps < 100) ++steps;
        ExpectVecNear(owner->getLocalPosition(), end, 1e-3f);
        // The index stays on the last of the three segments when the walk is complete; it must not
        // run on to 3.
        EXPECT_EQ(t->segmentIndex, 2u);
        // The owner stands at the end of the path now and has to go back for the second round to
        // start from the same place.
        owner->setLocalPosition(0, 0, 0);
        owner->removeEffect(t);
    }
}

TEST_F(TrajectoryEffectTest, HitTestsAnswerTargetGroundOrWater) {
    enMap map;
    SizedMap(map, 0);
    TestEffect* target = Target({100, 5, 0});
    struct Case {
        int32_t hit;
        bool withTarget;
        gfx::Vec3 aimAt;  // end point without a target
        int32_t endType;
        float endX;
    };
    // The box spans x from 95 to 105 and y from 5 to 15. The line from (0, 10, 0) down to (100, 5,
    // 0) is at height 5.25 when it meets the face at 95, so it hits. End types are 0 for the
    // target, 1 for the ground and 2 for the water, chosen in the last two rows by the height of
    // the aimed point alone.
    const Case cases[] = {
        {2, true, {}, 0, 95},        // the box face towards the start
        {0, true, {}, 1, 100},       // no test: ground (the centre at 5 is above the water)
        {0, false, {50, 0.1f, 0}, 2, 50},
        {0, false, {50, 3, 0}, 1, 50},
    };
    for (const Case& c : cases) {
        owner->setLocalPosition(0, 10, 0);
        Words w;
        w.type = 0;
        w.hit = c.hit;
        enTrajectoryEffect* t = Make(w, 10, 0, c.withTarget ? nullptr : &c.aimAt, c.withTarget ? target : nullptr);
        // The result is written to the owner's current command during the set-up, before any step
        // is taken.
        EXPECT_EQ(owner->currentCommand.movementEndType, c.endType) << c.hit;
        EXPECT_NEAR(t->endPoint.x, c.endX, 1e-3f) << c.hit;
        owner->removeEffect(t);
    }
}

TEST_F(TrajectoryEffectTest, OnAPathTheEarliestHitWinsAndLongSegmentsEndTheSearch) {
    TestEffect* target = Target({200, 5, 0});
    owner->setLocalPosition(0, 10, 0);
    Words w;
    w.type = 4;
    w.hit = 2;
    // Segments of 50: the hit on the segment into the box cuts the path there.
    enTrajectoryEffect* t = Make(w, 10, 50, nullptr, target);
    EXPECT_EQ(owner->currentCommand.movementEndType, 0);
    // The points stand about 50 apart, at x = 0, 50, 100, 150 and 200. The last segment meets the
    // box at x = 195, where the line has come down to 10 - 5 * 195 / 200 = 5.125, and its end is
    // moved there. The count stays at five.
    ASSERT_EQ(t->pointCount(), 5u);
    ExpectVecNear(t->path.back().position, {195, 5.125f, 0}, 1e-2f);
    owner->removeEffect(t);
    // Segments of 133: the search ends before it looks.
    target->setLocalPosition(400, 5, 0);
    t = Make(w, 10, 101, nullptr, target);
    // With no hit looked for, the end is judged as ground and the path runs on to the target's own
    // position, through the box face.
    EXPECT_EQ(owner->currentCommand.movementEndType, 1);
    EXPECT_EQ(t->pointCount(), 4u);
    ExpectVecNear(t->path.back().position, {400, 5, 0}, 1e-3f);
}

TEST_F(TrajectoryEffectTest, AHomingShotRePlansWhenItsTargetMoves) {
    TestEffect* target = Target({100, 0, 0});
    Words w;
    w.type = 4;
    w.orientation = 1;
    w.interpolation = 0;
    enTrajectoryEffect* t = Make(w, 10, 20, nullptr, target);  // segments of 20 at 10 a second
    t->step(0.5f);
    // A segment of 20 at speed 10 has a rate of 0.5, so half a second is a quarter of it.
    EXPECT_FLOAT_EQ(t->progress, 0.25f);
    t->step(0.5f);
    EXPECT_FLOAT_EQ(t->progress, 0.5f);  // the target stood still: no new plan
    target->setLocalPosition(100, 0, 50);
    t->step(0.5f);
    ExpectVecNear(t->endPoint, {100, 0, 50});
    EXPECT_EQ(t->segmentIndex, 0u);
    // The new plan starts from where the shot is, and it is made before the step moves. Progress
    // therefore holds the half second of this step at the new rate and nothing of the old 0.5.
    EXPECT_NEAR(t->progress, t->segments[0].rate * 0.5f, 1e-5f);
    ExpectVecNear(t->path[0].position, t->startPoint);
}

TEST_F(TrajectoryEffectTest, TheCruiseKeepsItsClimbNearItsHeightAndIsPulledBackFarOff) {
    Words w;
    w.type = 21;
    w.interpolation = 1;
    owner->setLocalOrientation({1, 0, 0}, {0, 1, 0});
    struct Case {
        float height;
        float expected;  // per unit of horizontal way
    };
    // End and start have the same height, so a change in y comes from the height correction alone.
    // At 110 there is none; at 300 the flight sinks by 0.05 for each unit of horizontal way, about
    // half a unit over the 10 units of this step.
    for (const Case& c : {Case{110, 0.0f}, Case{300, -0.05f}}) {
        owner->setLocalPosition(0, c.height, 0);
        const gfx::Vec3 end{1000, c.height, 0};
        enTrajectoryEffect* t = Make(w, 100, 0, &end);
        t->step(0.1f);
        const gfx::Vec3 p = owner->getLocalPosition();
        EXPECT_NEAR(p.y, c.height + c.expected * std::hypot(p.x, p.z), 1e-2f) << c.height;
        owner->removeEffect(t);
    }
}

TEST_F(TrajectoryEffectTest, TheTargetIsHeldUntilTheEffectGoes) {
    TestEffect* target = Target({100, 0, 0});
    // Taken before the world lets go, otherwise that could free the target while the test still
    // uses it. The count of 2 below is this reference and the shot's.
    target->AddRef();
    view.removeTransform(target);  // the world lets go: only the test and the shot hold it
    Words w;
    w.type = 2;
    enTrajectoryEffect* t = Make(w, 10, 0, nullptr, target);
    EXPECT_EQ(target->refCount, 2u);
    target->Release();
    ASSERT_EQ(t->target(), target);
    EXPECT_EQ(t->target()->refCount, 1u);  // still there, the shot's own reference
    ExpectVecNear(t->endPoint, {100, 0, 0});
    // The shot holds the last reference, so the target pointer is dead after this line.
    owner->removeEffect(t);  // the shot goes, and the target with it
}

TEST_F(TrajectoryEffectTest, MotionsThatCannotAdvanceCompleteAtOnce) {
    const gfx::Vec3 end{100, 0, 0};
    const gfx::Vec3 here{0, 0, 0};
    struct Case {
        int32_t type;
        float speed, length;
        const gfx::Vec3* point;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row leaves the motion without a usable speed, distance, spacing or path. A NaN speed
    // needs care: comparing it with 0 answers false, so a check for speed <= 0 alone would let it
    // through.
    const Case cases[] = {
        {2, 0, 0, &end},   {2, -5, 0, &end},  {2, 10, 0, &here}, {0, 0, 0, &end},  {4, 10, 0, &end},
        {4, 0, 10, &end},  {5, 10, 0, &end},  {6, nan, 10, &end}, {25, 10, 0, &here},
        {21, 0, 0, &end},  {7, 0, 0, &end},   {33, 10, 10, &end}, {99, 10, 10, &end},
    };
    for (const Case& c : cases) {
        Words w;
        w.type = c.type;
        enTrajectoryEffect* t = Make(w, c.speed, c.length, c.point);
        // A time of zero cannot complete a motion by progress, so kFinished here shows that the
        // set-up had already settled it.
        EXPECT_EQ(t->update(0.0f), enTransform::kFinished) << c.type << " " << c.speed << " " << c.length;
        owner->removeEffect(t);
    }
}

TEST_F(TrajectoryEffectTest, WithoutAnOwnerEveryTypePlansAndCompletesAtOnce) {
    const gfx::Vec3 end{100, 0, 50};
    const gfx::Matrix placement = gfx::MatrixTranslation(1, 2, 3);
    for (int32_t type = 0; type <= 33; ++type) {
        auto* t = new enTrajectoryEffect();
        // The placement matrix takes the place of the owner, and no path or look points are given,
        // so each type has to plan with null pointers in their stead.
        t->setup(&placement, &end, 10, 10, 0, 2, type, 0, 0, 0, nullptr, nullptr, nullptr, 0, 0, nullptr);
        EXPECT_EQ(t->step(0.1f), 1) << type;
        // There is no owner whose child list could hold the effect, so the test gives back the
        // reference from new itself.
        t->Release();
    }
}

// Global because the terrain aligner is set as a plain function that has no object to keep its
// results in. A null look point is recorded as the zero vector.
std::vector<gfx::Vec3> gLooks;
void RecordLook(enTransform&, const gfx::Vec3* at) {
    gLooks.push_back(at ? *at : gfx::Vec3{});
}

TEST_F(TrajectoryEffectTest, PathOrientationModesFaceAheadTheLastPointOrTheLookPoints) {
    SetTerrainAligner(RecordLook);
    gLooks.clear();
    Words w;
    w.type = 4;
    w.orientation = 0;
    const gfx::Vec3 end{300, 0, 0};
    enTrajectoryEffect* t = Make(w, 100, 100, &end);
    // Half a second at 100 moves the owner 50 units. In mode 0 it looks twice that way ahead of
    // its old place, at x = 100; mode 5 below looks at the last point of the path, 300.
    t->step(0.5f);
    ASSERT_EQ(gLooks.size(), 1u);
    ExpectVecNear(gLooks[0], {100, 0, 0}, 1e-3f);  // twice the way ahead of where it was
    owner->removeEffect(t);
    owner->setLocalPosition(0, 0, 0);
    w.orientation = 5;
    t = Make(w, 100, 100, &end);
    t->step(0.5f);
    ExpectVecNear(gLooks.back(), end);
    owner->removeEffect(t);
    // Taken out before mode 6, which is checked on the owner's matrix and not on recorded look
    // points, and so that it does not stay set for later tests.
    SetTerrainAligner(nullptr);
    // Mode 6: along the look points.
    owner->setLocalPosition(0, 0, 0);
    w.type = 7;
    w.orientation = 6;
    w.interpolation = 1;
    const gfx::Vec3 points[2] = {{50, 0, 0}, {100, 0, 0}};
    const gfx::Vec3 looks[2] = {{1, 0, 0}, {1, 0, 0}};
    t = Make(w, 10, 0, nullptr, nullptr, 0, points, 2, looks);
    t->step(5.0f);
    const gfx::Matrix m = owner->getLocalMatrix();
    // The padded look points begin with the owner's forward axis, +z, and go on with +x. After 5
    // seconds at 10 the first segment of 50 is done, so the owner must have turned by about 45
    // degrees or more towards +x.
    EXPECT_GT(m.m[2][0], 0.7f);
}

}  // namespace
