// The particle system's set-up and frames: slot counts, the burst and the stream, the particle
// scale, stop bits, slot reuse, emission along the emitter's path, locked and unlocked types,
// flight towards the centre, the ground bounce, curves and emitting surfaces, and hostile
// descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/base/random.h"
#include "core/engine/engine_settings.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/particles/emitter_random_point.h"
#include "scene/effects/particles/particle_system.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace scenetest;

// A curve of two keys, a at the start and b at the end.
enTimedBehaviorCurve Line(float a, float b) {
    enTimedBehaviorCurve c;
    // The first number of a key is its moment as a fraction of the life, from 0 to 1, and the
    // second is the value there.
    c.keys[0] = {0, a};
    c.keys[1] = {1, b};
    return c;
}

// One still type: no spread, no motion, no texture, a long life.
enParticleTypeParams StillType(float perSecond, uint32_t burst, float life = 100.0f) {
    // Variances and motion are taken out so that slot counts, ages and positions can be worked out
    // exactly. A life of 100 s keeps particles from dying during a test that does not ask for a
    // shorter one.
    enParticleTypeParams t;
    t.TextureName.clear();
    t.ParticlesPerSecond = perSecond;
    t.InitialNumberOfParticles = burst;
    t.BaseLifeTime = life;
    t.BaseLifeTimeVariance = 0.0f;
    t.BaseAngleSpeedDirection = 0;
    t.DirectionRelativeness = 1;
    t.BaseDirection = {0, 1, 0};
    return t;
}

enParticleEmitter OneType(const enParticleTypeParams& t) {
    enParticleEmitter e;
    e.ParticleTypesNumber = 1;
    e.ParticleTypesParams[0] = t;
    return e;
}

// The fixture saves the global particle scale and puts it back, so a test may change it freely.
// The fixed seed makes random placements repeat from run to run.
class ParticleSystemTest : public SceneTest {
protected:
    ParticleSystemTest() {
        savedScale_ = gPSCap;
        gPSCap = 1.0f;
        XSrand(7);
    }
    ~ParticleSystemTest() override {
        // A test that releases the system itself must set the pointer to null or call Make again,
        // or it would be released twice here.
        if (system) system->Release();
        gPSCap = savedScale_;
    }
    // The old pointer is overwritten without a release, so a test that calls this twice must
    // release the first system itself.
    enSimpleParticleSystemEffect* Make(const enParticleEmitter& description) {
        system = new enSimpleParticleSystemEffect();
        system->init(description);
        return system;
    }
    // Sums over the types in use. It reads the current system without a null check, so Make must
    // have run first.
    uint32_t Live() const {
        uint32_t n = 0;
        for (int32_t i = 0; i < system->typeCount(); ++i) n += system->liveCount(i);
        return n;
    }

    enSimpleParticleSystemEffect* system = nullptr;

private:
    float savedScale_ = 1.0f;
};

TEST_F(ParticleSystemTest, SlotCountsFollowTheStreamOrTheBurst) {
    struct Case {
        float life, variance, perSecond;
        uint32_t burst;
        float scale;
        uint32_t slots;
    };
    // The larger of two counts wins: the stream's, ceil((1.1 + variance) x life x rate x scale) +
    // 1, and the burst's, the scaled burst plus 10. In the fourth case the stream wants ceil(13) +
    // 1, about 14, against 50. Scale 0.5 halves the burst of 40 to 20 but leaves the spare 10
    // whole, hence 30.
    const Case cases[] = {
        {1, 0, 3, 0, 1, 10},        // ceil(3.3) + 1 = 5 < the burst's 10
        {2, 0.5f, 7, 0, 1, 24},     // ceil(1.6 x 2 x 7 = 22.4) + 1
        {2, 0.5f, 7, 0, 0.5f, 13},  // ceil(11.2) + 1
        {1, 0.2f, 10, 40, 1, 50},   // trunc(40 + 10)
        {1, 0.2f, 10, 40, 0.5f, 30},
        {1, 0, 0, 5, 1, 15},        // no stream
        {1, 0, -4, 5, 1, 15},
    };
    for (const Case& c : cases) {
        // The scale must be set before init, because the slots are counted there.
        gPSCap = c.scale;
        enParticleTypeParams t = StillType(c.perSecond, c.burst, c.life);
        t.BaseLifeTimeVariance = c.variance;
        enParticleEmitter e = OneType(t);
        e.ParticleTypesNumber = 2;
        e.ParticleTypesParams[1] = t;
        enSimpleParticleSystemEffect s;
        s.init(e);
        EXPECT_EQ(s.pool(0).slotCount, c.slots) << c.perSecond << " " << c.burst << " " << c.scale;
        // The types share one run of slots laid end to end, so the second type starts right where
        // the first one stops.
        EXPECT_EQ(s.pool(1).firstSlot, c.slots);
        EXPECT_EQ(s.totalSlots(), 2 * c.slots);
        EXPECT_EQ(s.typeCode, kClassParticleSystem);
    }
}

TEST_F(ParticleSystemTest, TheBurstComesOnTheFirstUpdateThenOneEveryTenthOfASecond) {
    Make(OneType(StillType(10, 40)));
    // This frame brings out the burst, and its 0.001 s also stays on the emission clock. That
    // small lead keeps each later 0.1 s frame just past its emission, so rounding cannot delay one
    // to the next frame.
    EXPECT_EQ(system->update(0.001f), 0u);
    EXPECT_EQ(Live(), 40u);
    for (int frame = 1; frame <= 10; ++frame) {
        system->update(0.1f);
        EXPECT_EQ(Live(), 40u + frame) << frame;
    }
}

TEST_F(ParticleSystemTest, HalfTheParticleScaleHalvesTheBurstAndTheRate) {
    gPSCap = 0.5f;
    Make(OneType(StillType(10, 40)));
    system->update(0.001f);
    EXPECT_EQ(Live(), 20u);
    for (int frame = 1; frame <= 10; ++frame) system->update(0.1f);
    // The burst of 40 becomes 20 and the rate of 10 becomes 5 a second, so one second adds 5.
    EXPECT_EQ(Live(), 25u);
}

TEST_F(ParticleSystemTest, WithoutAPositiveRateOnlyTheBurstIsEmitted) {
    // NaN compares false with every number, so it must land on the same side as zero and negative
    // rates.
    for (float rate : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Make(OneType(StillType(rate, 5)));
        // Suspending before the first update holds the burst back without losing it: all five come
        // on the first update after resume.
        system->suspend();
        system->update(0.1f);
        EXPECT_EQ(Live(), 0u) << rate;
        system->resume();
        system->update(0.1f);
        EXPECT_EQ(Live(), 5u) << rate;
        // Ten seconds pass here, well inside the life of 100 s, so an unchanged count means that
        // nothing was emitted and nothing died.
        for (int frame = 0; frame < 20; ++frame) system->update(0.5f);
        EXPECT_EQ(Live(), 5u) << rate;
        system->Release();
        // The pointer is cleared so that the fixture's destructor does not release the last system
        // a second time.
        system = nullptr;
    }
}

TEST_F(ParticleSystemTest, ADyingParticleFreesItsSlotForThatSameUpdatesEmission) {
    // Burst of 3 in slots 0..2, one a second after; a life of 0.75 s in frames of 0.25 s.
    Make(OneType(StillType(1, 3, 0.75f)));
    // A particle has age 0 after the update that emits it, so the ages run 0, 0.25, 0.5 and reach
    // the life of 0.75 on the fourth update. That is also when the clock reaches 1 s and owes one
    // particle. Steps of 0.25 add up exactly in binary, so both fall on the same frame.
    system->update(0.25f);
    EXPECT_EQ(Live(), 3u);
    system->update(0.25f);
    system->update(0.25f);
    for (uint32_t s = 0; s < 3; ++s) EXPECT_FLOAT_EQ(system->particle(s).age, 0.5f) << s;
    // The fourth frame: the three die, and the clock's emission takes the first slot again.
    system->update(0.25f);
    // Deaths are handled before emission, and the search for a free slot starts at the front. If
    // it were the other way round, the new particle would sit in slot 3, which must still be free.
    EXPECT_EQ(system->particle(0).freeFlag, 0);
    EXPECT_FLOAT_EQ(system->particle(0).age, 0.0f);
    EXPECT_EQ(system->particle(1).freeFlag, 1);
    EXPECT_EQ(system->particle(2).freeFlag, 1);
    EXPECT_EQ(system->particle(3).freeFlag, 1);
    EXPECT_EQ(Live(), 1u);
}

TEST_F(ParticleSystemTest, EmissionsBeyondTheSlotsAreDropped) {
    // A stream of 10 a second living 1 s holds about a dozen slots; a frame of 100 s fills them
    // all and the rest of its thousand emissions is lost.
    Make(OneType(StillType(10, 0, 1)));
    const uint32_t slots = system->pool(0).slotCount;
    EXPECT_LT(slots, 20u);
    system->update(100.0f);
    // The particles live 1 s, yet all are alive after a frame of 100 s, because a new particle
    // starts at age 0 however long its frame is.
    EXPECT_EQ(Live(), slots);
    // The clock does not keep the dropped ones.
    EXPECT_LT(system->pool(0).clock, 0.1f);
}

TEST_F(ParticleSystemTest, ASuspendedSystemReleasesUpToThirtyAfterThreeSeconds) {
    enParticleTypeParams t = StillType(10, 0, 5);
    Make(OneType(t));
    // At 10 a second the first particle is due at 0.1 s, so this frame emits nothing and only
    // moves the clock.
    system->update(0.05f);
    EXPECT_EQ(system->suspend(), 1);
    EXPECT_EQ(system->stopFlags, enSimpleParticleSystemEffect::kStopEmitting);
    // The clock goes on while emission is stopped. These 3 s with the 0.05 s before and the 0.001
    // s after make 3.051 s, and so the 30 particles that come out at once after the resume.
    for (int frame = 0; frame < 30; ++frame) system->update(0.1f);
    EXPECT_EQ(Live(), 0u);
    system->setLocalPosition(40, 0, 0);
    system->resume();
    EXPECT_EQ(system->stopFlags, 0u);
    // Resuming moves the start of the emission path to where the emitter stands now. Otherwise the
    // thirty would be strewn along the way from the origin to x = 40.
    ExpectVecNear(system->previousEmitterPosition, {40, 0, 0});
    system->update(0.001f);
    EXPECT_EQ(Live(), 30u);
}

TEST_F(ParticleSystemTest, WithBothStopBitsTheSystemFinishesAfterItsLastParticle) {
    Make(OneType(StillType(1, 2, 0.5f)));
    system->update(0.0001f);
    EXPECT_EQ(Live(), 2u);
    // Both stop bits are needed for an end: a system that is only suspended stays alive with no
    // particles, as it may be resumed.
    system->suspendedDestroy(100);
    EXPECT_EQ(system->stopFlags, 3u);
    EXPECT_EQ(system->update(0.25f), 0u);
    // They die in this update, which still counts them.
    EXPECT_EQ(system->update(0.25f), 0u);
    EXPECT_EQ(Live(), 0u);
    // The burst reaches its life of 0.5 s in the second frame of 0.25 s, and only the next update
    // finds nothing alive and reports the end.
    EXPECT_EQ(system->update(0.25f), enTransform::kFinished);
}

TEST_F(ParticleSystemTest, AMovingEmitterSpreadsOneFramesParticlesAlongItsPath) {
    Make(OneType(StillType(10, 0)));
    // This frame fixes the origin as the start of the path and leaves 0.001 s on the clock, with
    // no particle due yet.
    system->update(0.001f);
    system->setLocalPosition(100, 0, 0);
    system->update(1.0f);
    ASSERT_EQ(Live(), 10u);
    // The clock already holds 0.001 s, so the first particle is due 0.099 s into the frame, at 9.9
    // on a path of 100 units. The others follow every 0.1 s, or 10 units, up to 99.9.
    for (uint32_t s = 0; s < 10; ++s) EXPECT_NEAR(system->particle(s).position.x, 9.9f + 10.0f * s, 1e-3f) << s;
    // The next frame starts from where the emitter now stands.
    ExpectVecNear(system->previousEmitterPosition, {100, 0, 0});
}

TEST_F(ParticleSystemTest, LockedParticlesMoveWithTheEmitterUnlockedOnesStay) {
    enParticleTypeParams locked = StillType(0, 1);
    locked.IsEmitterLocked = 1;
    locked.BasePosition = {0, 5, 0};
    enParticleEmitter e = OneType(locked);
    e.ParticleTypesNumber = 2;
    e.ParticleTypesParams[1] = StillType(0, 1);
    Make(e);
    system->setLocalPosition(10, 0, 0);
    // The system is placed and anchored before its first update, so the burst comes out at the new
    // place and not somewhere on the way from the origin.
    system->anchor();
    system->update(0.1f);
    // A locked particle is stored relative to the emitter and an unlocked one in world space, so
    // the two positions cannot be compared directly.
    ExpectVecNear(system->particle(0).position, {0, 5, 0});
    ExpectVecNear(system->particle(system->pool(1).firstSlot).position, {10, 0, 0});
    system->setLocalPosition(60, 0, 0);
    system->update(0.1f);
    // The boxes are in world space for both kinds: the locked type's is its offset (0, 5, 0) moved
    // by the emitter's (60, 0, 0), while the unlocked particle stays where it was emitted.
    ExpectVecNear(system->pool(0).box->centre, {60, 5, 0});
    ExpectVecNear(system->pool(1).box->centre, {10, 0, 0});
    // The system's local box covers both.
    ExpectVecNear(system->localBox->minimum, {10, 0, 0});
    ExpectVecNear(system->localBox->maximum, {60, 5, 0});
}

TEST_F(ParticleSystemTest, ATypeWithoutParticlesIsBoundedByItsBasePoint) {
    enParticleTypeParams t = StillType(0, 0);
    t.BasePosition = {1, 2, 3};
    Make(OneType(t));
    system->setLocalPosition(10, 20, 30);
    system->update(0.1f);
    // With nothing alive the box shrinks to one point, the emitter's position plus the base
    // position. Minimum and maximum agree, so a box joined from it has no inverted or unset
    // corner.
    ExpectVecNear(system->pool(0).box->minimum, {11, 22, 33});
    ExpectVecNear(system->pool(0).box->maximum, {11, 22, 33});
}

TEST_F(ParticleSystemTest, DirectionRelativenessTwoFliesEveryParticleIntoTheCentre) {
    enParticleTypeParams t = StillType(0, 8, 1.0f);
    t.DirectionRelativeness = 2;
    t.EmittingSurfaceType = kSurfaceSphereShell;
    // For the sphere shell only x counts, as the radius, so every particle starts exactly 10 from
    // the centre and has to cover 10 units in its life of 1 s.
    t.BasePositionVariance = {10, 0, 0};
    Make(OneType(t));
    system->setLocalPosition(5, 5, 5);
    system->anchor();
    system->update(0.1f);
    for (uint32_t s = 0; s < 8; ++s) EXPECT_NEAR(gfx::Vec3Length(system->particle(s).position - gfx::Vec3{5, 5, 5}), 9.0f, 1e-3f);
    // The emission frame moved them a tenth already; nine more tenths reach the centre as the
    // life ends.
    for (int frame = 0; frame < 9; ++frame) system->update(0.1f);
    for (uint32_t s = 0; s < 8; ++s) ExpectVecNear(system->particle(s).position, {5, 5, 5}, 1e-3f);
    // The particles have age 0 after the first update and 0.9 after the nine that follow, so this
    // one brings them to the end of their life.
    system->update(0.1f);
    EXPECT_EQ(Live(), 0u);
}

TEST_F(ParticleSystemTest, OwnedDirectionsTurnWithTheOwner) {
    TestEffect* owner = new TestEffect();
    owner->setLocalMatrix(gfx::MatrixRotationY(1.5707964f));
    enParticleTypeParams t = StillType(0, 1);
    t.DirectionRelativeness = 0;
    t.BaseDirection = {0, 0, 1};
    t.BaseSpeed = 10;
    t.BasePosition = {0, 0, 2};
    Make(OneType(t));
    system->setOwnerLink(owner);
    system->anchor();
    system->update(0.1f);
    // Forward of the turned owner is +x: the offset and the flight both turn.
    ExpectVecNear(system->particle(0).direction, {1, 0, 0});
    // The offset (0, 0, 2) turns to (2, 0, 0), and the emission frame already flies 10 x 0.1 = 1
    // further along +x.
    ExpectVecNear(system->particle(0).position, {3, 0, 0});
    // The link is cut before the owner goes, because the system is released only later, by the
    // fixture's destructor.
    system->setOwnerLink(nullptr);
    owner->Release();
}

TEST_F(ParticleSystemTest, BouncingParticlesStayAboveTheGroundByTheirSize) {
    enParticleTypeParams t = StillType(0, 4, 10);
    t.isBounceOffGround = 1;
    t.BaseSize = 2;
    t.BasePosition = {0, 30, 0};
    t.GravityAccelerationOverTime = Line(-100, -100);
    // The second type is a copy that differs only in the bounce flag. Its deep fall proves that
    // gravity was strong enough to carry the first type through the ground as well.
    enParticleTypeParams free = t;
    free.isBounceOffGround = 0;
    enParticleEmitter e = OneType(t);
    e.ParticleTypesNumber = 2;
    e.ParticleTypesParams[1] = free;
    Make(e);
    for (int frame = 0; frame < 30; ++frame) system->update(0.1f);
    // The ground lies at height 0 here, and a bouncing particle is held above it by its size of 2,
    // so it does not sink in by half.
    for (uint32_t s = 0; s < 4; ++s) EXPECT_FLOAT_EQ(system->particle(s).position.y, 2.0f) << s;
    EXPECT_LT(system->particle(system->pool(1).firstSlot).position.y, -100.0f);
}

TEST_F(ParticleSystemTest, CurvesSetSizeColourAndSpeedOverTheLife) {
    enParticleTypeParams t = StillType(0, 1, 1);
    t.BaseSize = 4;
    t.BaseSpeed = 10;
    t.SizeOverTime = Line(1, 3);
    t.ColorOverTimeR = Line(0, 1);
    t.ColorOverTimeG = Line(1, 0);
    t.TransparencyOverTime = Line(0.5f, 0.5f);
    t.SpeedOverTime.keys[0] = {0, 0};
    t.SpeedOverTime.keys[1] = {0.5f, 1};
    t.SpeedOverTime.keys[2] = {1, 1};
    Make(OneType(t));
    system->update(0.25f);  // emitted at age 0
    EXPECT_FLOAT_EQ(system->particle(0).size, 4.0f);
    system->update(0.25f);  // age 0.25
    const enParticle& p = system->particle(0);
    // The life is 1 s, so the age is also the place on the curve. At 0.25 the size factor is 1 + 2
    // x 0.25 = 1.5, and the speed is half way up its first segment: 10 x 0.5 = 5.
    EXPECT_FLOAT_EQ(p.size, 4.0f * 1.5f);
    EXPECT_FLOAT_EQ(p.color[0], 0.25f);
    EXPECT_FLOAT_EQ(p.color[1], 0.75f);
    EXPECT_FLOAT_EQ(p.color[3], 0.5f);
    EXPECT_FLOAT_EQ(p.speed, 5.0f);
    EXPECT_EQ(p.cursors[kCurveSpeed], 0);
    system->update(0.5f);  // age 0.75: the speed's second segment
    // The cursor is kept in the particle, so each update goes on from the segment it last used. At
    // 0.75 it has passed the key at 0.5 and stands on the flat second segment.
    EXPECT_EQ(system->particle(0).cursors[kCurveSpeed], 1);
    EXPECT_FLOAT_EQ(system->particle(0).speed, 10.0f);
}

TEST(ParticleCurveTest, CursorsResumeAndHostileKeysGiveFiniteValues) {
    enTimedBehaviorCurve c;
    c.keys[0] = {0, 0};
    c.keys[1] = {0.5f, 10};
    c.keys[2] = {1, 0};
    struct Case {
        float t;
        int32_t cursorIn, cursorOut;
        float value;
    };
    // A segment includes its end, so 0.5 stays on cursor 0. From cursor 1, a time of 0.25 is
    // extended backwards along the falling segment: 10 + 20 x 0.25 = 15. A time past the last key
    // runs the cursor to 8 with value 0, and a cursor out of range is brought back into 0 to 8
    // first.
    const Case cases[] = {{0, 0, 0, 0},    {0.25f, 0, 0, 5},   {0.5f, 0, 0, 10}, {0.75f, 0, 1, 5},
                          {1, 0, 1, 0},    {0.75f, 1, 1, 5},   {0.25f, 1, 1, 15},  // a cursor never goes back
                          {2, 0, 8, 0},    {0.5f, -5, 0, 10},  {0.5f, 40, 8, 0}};
    for (const Case& k : cases) {
        int32_t cursor = k.cursorIn;
        const float v = EvaluateParticleCurve(c, cursor, k.t);
        EXPECT_EQ(cursor, k.cursorOut) << k.t;
        EXPECT_FLOAT_EQ(v, k.value) << k.t << " from " << k.cursorIn;
    }
    // Keys at one moment, and keys out of order, from a script.
    enTimedBehaviorCurve flat;
    // Keys at one moment make segments of no length, where interpolation would divide by zero; the
    // shared value must come out instead.
    for (auto& key : flat.keys) key = {0.5f, 3};
    int32_t cursor = 0;
    EXPECT_FLOAT_EQ(EvaluateParticleCurve(flat, cursor, 0.5f), 3.0f);
    enTimedBehaviorCurve backwards = Line(1, 2);
    backwards.keys[0].TimePercent = 1;
    backwards.keys[1].TimePercent = 0;
    cursor = 0;
    // No particular value is promised for keys in the wrong order, only a finite one.
    EXPECT_TRUE(std::isfinite(EvaluateParticleCurve(backwards, cursor, 0.5f)));
}

TEST_F(ParticleSystemTest, HostileDescriptionsAreBounded) {
    enParticleEmitter e = OneType(StillType(10, 0));
    // Ten entries are filled while the count claims 12, so the count must be cut before the types
    // are read.
    for (int32_t i = 1; i < 10; ++i) e.ParticleTypesParams[i] = e.ParticleTypesParams[0];
    e.ParticleTypesNumber = 12;
    Make(e);
    EXPECT_EQ(system->typeCount(), 10);
    EXPECT_EQ(log.Count("Particle system: 12 particle types, using 10"), 1);
    system->Release();
    e.ParticleTypesNumber = -3;
    Make(e);
    EXPECT_EQ(system->typeCount(), 0);
    // A system with no types does nothing and does not report itself finished, since nobody has
    // asked it to stop.
    EXPECT_EQ(system->update(0.1f), 0u);
    system->Release();
    // Rates that would want more slots than 16-bit indices reach: the first type takes them all.
    enParticleTypeParams greedy = StillType(1e6f, 0, 100);
    greedy.BaseLifeTimeVariance = 0;
    e = OneType(greedy);
    e.ParticleTypesNumber = 2;
    e.ParticleTypesParams[1] = StillType(10, 5);
    Make(e);
    EXPECT_EQ(system->totalSlots(), enSimpleParticleSystemEffect::kMaxSlots);
    EXPECT_EQ(system->pool(1).slotCount, 0u);
    system->update(0.1f);
    EXPECT_EQ(system->liveCount(1), 0u);
    system->Release();
    // A life of 0 and a lifeless DirectionRelativeness 2 stay finite.
    enParticleTypeParams lifeless = StillType(0, 3, 0);
    lifeless.DirectionRelativeness = 2;
    lifeless.BasePositionVariance = {4, 4, 4};
    // The infinite spread touches the size only; the positions checked below must stay finite all
    // the same.
    lifeless.BaseSizeVariance = std::numeric_limits<float>::infinity();
    Make(OneType(lifeless));
    system->update(0.1f);
    for (uint32_t s = 0; s < 3; ++s) EXPECT_TRUE(std::isfinite(system->particle(s).position.x)) << s;
    // Even with a life of 0 the particles last through the update that emits them, since they are
    // not aged in it, and go in the next.
    system->update(0.1f);
    EXPECT_EQ(Live(), 0u);
}

TEST(EmitterRandomPointTest, EachSurfaceKeepsItsPointsOnIt) {
    XSrand(3);
    const gfx::Vec3 base{1, 2, 3};
    for (int i = 0; i < 200; ++i) {
        gfx::Vec3 p;
        // The value -1 is a marker: surfaces that do not set a size must leave it untouched. It is
        // renewed on every pass because the segment case overwrites it.
        float size = -1;
        // The spread is a half extent on each axis, so the box reaches 1, 2 and 3 to either side
        // of the base.
        emitterRandomPoint(&p, base, {1, 2, 3}, false, kSurfaceBox, &size);
        EXPECT_LE(std::fabs(p.x - 1), 1.0f);
        EXPECT_LE(std::fabs(p.y - 2), 2.0f);
        EXPECT_LE(std::fabs(p.z - 3), 3.0f);
        EXPECT_EQ(size, -1.0f);
        emitterRandomPoint(&p, base, {5, 0, 0}, false, kSurfaceBall, &size);
        EXPECT_LE(gfx::Vec3Length(p - base), 5.0f + 1e-4f);
        emitterRandomPoint(&p, base, {5, 0, 0}, false, kSurfaceSphereShell, &size);
        EXPECT_NEAR(gfx::Vec3Length(p - base), 5.0f, 1e-4f);
        // Helix: radius 2 about z, length 10 centred on the base.
        emitterRandomPoint(&p, base, {10, 2, 4}, false, kSurfaceHelix, &size);
        // For the helix the spread is read differently: x is the length along z and y is the
        // radius.
        EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2), 2.0f, 1e-4f);
        EXPECT_LE(std::fabs(p.z - 3), 5.0f + 1e-4f);
        EXPECT_EQ(size, -1.0f);
        // Segment: x and y are 0 whatever the base, the size runs with the place.
        emitterRandomPoint(&p, base, {1, 3, 10}, false, kSurfaceAxisSegment, &size);
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
        // The size goes from the spread's x to its y over a length of z: at z = 8, half way along
        // the 10, it is 1 + 2 x 5 / 10 = 2.
        EXPECT_NEAR(size, 1.0f + 2.0f * (p.z - 3) / 10.0f, 1e-4f);
        // Numbers that name no surface give the base point.
        for (int32_t none : {1, 6, -1, 1000}) {
            // The point still holds the segment's result here, so equality shows that the base is
            // really written and not just left in place.
            emitterRandomPoint(&p, base, {5, 5, 5}, false, none, &size);
            EXPECT_EQ(p, base) << none;
        }
        // With the flag set the result has length 1 measured from the origin, so it serves as a
        // direction: neither the base nor the radius of 5 shows in its length.
        emitterRandomPoint(&p, base, {5, 0, 0}, true, kSurfaceSphereShell, &size);
        EXPECT_NEAR(gfx::Vec3Length(p), 1.0f, 1e-4f);
    }
}

}  // namespace
