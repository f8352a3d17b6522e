// The particle-system templates: every kind's records (textures, materials, emission), the kinds
// shown in full member by member, and the exceptions.
#include <gtest/gtest.h>

#include "effects/tests/effects_test_support.h"

namespace {

using namespace effectstest;

// Checks the particle-system templates at three depths: totals and common rules over all kinds of
// class type 3, a few members of sample records, and near-complete records for selected kinds. The
// helpers carry most of the work: one fetches a record from the shared bank, one sorts records by
// emission, and one compares a curve including the keys that the template left alone. Record does
// not compare its index with ParticleTypesNumber, so callers must pass an index that fits the
// array, and can also read records beyond the count.
const enParticleTypeParams& Record(int32_t kind, int32_t index) {
    return Bank(kind).PS->PSDescription.ParticleTypesParams[index];
}

// Tells a one-time emission from a stream by a rate that is nearly zero together with a starting
// number. A rate of 0.001 with 50 particles is a burst; 5 with 1 is a stream that starts with a
// particle; a tiny rate with none at the start is not a burst.
bool IsBurst(const enParticleTypeParams& p) {
    return p.ParticlesPerSecond < 0.01f && p.InitialNumberOfParticles > 0;
}

// Checks all ten keys of a curve: the listed ones first, then the remainder against defaults. The
// name is more than a label, since "gravity" selects the defaults of the gravity curve; a gravity
// curve passed under another name would be compared with the wrong ones. At most ten keys may be
// given, as the first loop has no bound of its own.
void ExpectCurve(const enTimedBehaviorCurve& curve, std::initializer_list<enTimedBehaviorKey> keys,
                 const char* name) {
    int i = 0;
    for (const enTimedBehaviorKey& key : keys) {
        EXPECT_EQ(curve.keys[i], key) << name << " key " << i;
        ++i;
    }
    // The rest keep the default record's keys.
    const enTimedBehaviorCurve defaults = std::string(name) == "gravity"
                                              ? enParticleTypeParams{}.GravityAccelerationOverTime
                                              : enTimedBehaviorCurve{};
    // Goes on where the list ended: after two given keys it checks 2 to 9.
    for (; i < 10; ++i) EXPECT_EQ(curve.keys[i], defaults.keys[i]) << name << " key " << i;
}

// Counts records in two ways that have to agree. By kind: 30x1 + 21x2 + 9x3 + 2x4 + 5x5 = 132,
// plus the extra record of kind 61, gives 133. By emission: 66 + 57 + 10 = 133. Adding a kind or a
// record means changing both sets of totals.
TEST(ParticleTemplates, RecordCountsAndEmissionPatterns) {
    const std::vector<int32_t> kinds = KindsOfClassType(3);
    ASSERT_EQ(kinds.size(), 67u);
    int byCount[6] = {};
    int bursts = 0, plainStreams = 0, startedStreams = 0, filled = 0;
    for (int32_t kind : kinds) {
        const enParticleEmitter& emitter = Bank(kind).PS->PSDescription;
        // These two bounds are fatal because the number is used as an index into byCount, which
        // has six places; place 0 stays empty.
        ASSERT_GE(emitter.ParticleTypesNumber, 1);
        ASSERT_LE(emitter.ParticleTypesNumber, 5);
        ++byCount[emitter.ParticleTypesNumber];
        EXPECT_EQ(emitter.EmitterLifeTime, 10000.0f);
        // Kind 61 has a filled record beyond its own number, so the number alone would send that
        // record to the check for untouched ones and fail.
        const int32_t records = kind == 61 ? 2 : emitter.ParticleTypesNumber;
        for (int32_t i = 0; i < records; ++i) {
            const enParticleTypeParams& p = emitter.ParticleTypesParams[i];
            ++filled;
            EXPECT_TRUE(p.Material == 7 || p.Material == 18) << kind;
            // Compares two truth values, so it fails in both directions: when an ordinary record's
            // tangent curve differs from its speed curve, and when a listed exception has them
            // equal. For kind 127, records 1 to 3 must differ and record 0 must match.
            EXPECT_EQ(
                p.TangentSpeedOverTime == p.SpeedOverTime,
                !((kind == 127 && i >= 1 && i <= 3) || (kind == 131 && i == 0) || (kind == 134 && i == 0)))
                << kind << " record " << i;
            // Bursts are taken out first, so the next branch gets the other records with no
            // starting particles, and the last one the streams that begin with some.
            if (IsBurst(p)) {
                ++bursts;
                EXPECT_LE(p.InitialNumberOfParticles, 400u);
                const bool slow = kind == 398 || kind == 399 || kind == 400;
                EXPECT_EQ(p.ParticlesPerSecond, slow ? 0.0001f : 0.001f) << kind;
            } else if (p.InitialNumberOfParticles == 0) {
                ++plainStreams;
            } else {
                ++startedStreams;
            }
        }
        // Records past the filled ones must equal a default-constructed record, which catches data
        // written to the wrong index.
        for (int32_t i = records; i < enParticleEmitter::kTypeCount; ++i)
            EXPECT_EQ(emitter.ParticleTypesParams[i], enParticleTypeParams{}) << kind << " record " << i;
    }
    EXPECT_EQ(byCount[1], 30);
    EXPECT_EQ(byCount[2], 21);
    EXPECT_EQ(byCount[3], 9);
    EXPECT_EQ(byCount[4], 2);
    EXPECT_EQ(byCount[5], 5);
    EXPECT_EQ(filled, 133);
    EXPECT_EQ(bursts, 66);
    EXPECT_EQ(plainStreams, 57);
    EXPECT_EQ(startedStreams, 10);
}

TEST(ParticleTemplates, TexturesMaterialsAndPlacementOfSampleKinds) {
    struct Case {
        int32_t kind;
        int32_t record;
        const char* texture;
        int32_t material;
        float perSecond;
        uint32_t initial;
    };
    // The second column is the record's index from 0, so {186, 4} reads the fifth record. The last
    // two are rate and starting number: {4, 1} has 5 and 1, a stream with a particle at the start,
    // while {111, 0} has 30 and 0.
    const Case cases[] = {
        {4, 1, "particle.dds", 7, 5, 1},
        {111, 0, "laser_sparkle.dds", 7, 30, 0},
        {127, 2, "explosion_128.dds", 18, 0.001f, 50},
        {186, 4, "flame_sparkle.dds", 7, 0.001f, 15},
        {202, 3, "tankshot_smoke.dds", 7, 30, 0},
        {246, 1, "star.dds", 18, 0.001f, 1},
        {272, 3, "earth_explosion_big.dds", 7, 0.001f, 15},
        {400, 0, "tankdustandsmoke.dds", 7, 0.0001f, 50},
        {411, 0, "snow.dds", 7, 500, 0},
        {432, 0, "smoke.dds", 18, 50, 0},
    };
    for (const Case& c : cases) {
        const enParticleTypeParams& p = Record(c.kind, c.record);
        EXPECT_EQ(p.TextureName, c.texture) << c.kind;
        EXPECT_EQ(p.Material, c.material) << c.kind;
        EXPECT_EQ(p.ParticlesPerSecond, c.perSecond) << c.kind;
        EXPECT_EQ(p.InitialNumberOfParticles, c.initial) << c.kind;
    }
    struct Place {
        int32_t kind;
        gfx::Vec3 position;
        int32_t anchor;
    };
    // Here position and anchor belong to the kind as a whole, not to one of its records. Kind 272
    // is offset by 15 in y with anchor 0, and 267 has no offset but anchor 25.
    const Place places[] = {{4, {0, 0, 0}, 9},    {111, {0, 0, 0}, 20}, {197, {0, 0, 0}, 14},
                            {267, {0, 0, 0}, 25}, {272, {0, 15, 0}, 0}, {382, {0, 5, 0}, 0},
                            {416, {0, 0, 0}, 23}, {21, {0, 0, 0}, 0}};
    for (const Place& p : places) {
        EXPECT_EQ(Bank(p.kind).LocalPosition, p.position) << p.kind;
        EXPECT_EQ(Bank(p.kind).RelativePosition, p.anchor) << p.kind;
    }
}

TEST(ParticleTemplates, ChildEntries) {
    ASSERT_EQ(Bank(232).childEffects.size(), 1u);
    EXPECT_EQ(Bank(232).childEffects[0].kind, 234);
    // The expected parameters are built through the same setter a caller would use, then compared
    // as a whole, so any other parameter set on the child also fails.
    enEffectParameters speed5;
    speed5.setSpeed(5.0f);
    EXPECT_EQ(Bank(232).childEffects[0].parameters, speed5);
    ASSERT_EQ(Bank(273).childEffects.size(), 1u);
    EXPECT_EQ(Bank(273).childEffects[0].kind, 278);
    EXPECT_EQ(Bank(273).childEffects[0].parameters, enEffectParameters{});
    ASSERT_EQ(Bank(387).childEffects.size(), 1u);
    EXPECT_EQ(Bank(387).childEffects[0].kind, 388);
}

// Pins nearly every member of one record, so that a shift in the template data shows up at the
// member concerned. Record 0 of kind 21 is a plain stream: 350 a second and none at the start.
TEST(ParticleTemplates, SmokeTrailInFull) {
    const enParticleTypeParams& p = Record(21, 0);
    EXPECT_EQ(p.TextureName, "smoke.dds");
    EXPECT_EQ(p.Material, 7);
    EXPECT_EQ(p.DrawOrder, 1);
    EXPECT_EQ(p.IsEmitterLocked, 0);
    EXPECT_EQ(p.ParticlesPerSecond, 350.0f);
    EXPECT_EQ(p.InitialNumberOfParticles, 0u);
    EXPECT_EQ(p.BaseLifeTime, 1.0f);
    EXPECT_EQ(p.BaseLifeTimeVariance, 0.2f);
    EXPECT_EQ(p.BaseSize, 3.0f);
    EXPECT_EQ(p.BaseSizeVariance, 0.1f);
    EXPECT_EQ(p.BaseSpeed, 30.0f);
    EXPECT_EQ(p.BaseSpeedVariance, 0.2f);
    EXPECT_EQ(p.BaseAngle, 1.0f);
    EXPECT_EQ(p.BaseAngleVariance, 0.8f);
    EXPECT_EQ(p.BaseAngleSpeed, 2.0f);
    EXPECT_EQ(p.BaseAngleSpeedVariance, 0.5f);
    EXPECT_EQ(p.BaseAngleSpeedDirection, 1u);
    EXPECT_EQ(p.BaseDirection, (gfx::Vec3{0, 0, -1}));
    EXPECT_EQ(p.BaseDirectionVariance, (gfx::Vec3{0.1f, 0, 0.1f}));
    EXPECT_EQ(p.BasePositionVariance, (gfx::Vec3{0, 0, 0}));
    // Tangent members are not written on this kind.
    EXPECT_EQ(p.TangentSpeed, 0.0f);
    EXPECT_EQ(p.TangentDirection, (gfx::Vec3{0, 0, 0}));
    ExpectCurve(p.SizeOverTime, {{0, 1}, {1, 3}}, "size");
    ExpectCurve(p.SpeedOverTime, {{0, 1}, {1, 1}}, "speed");
    ExpectCurve(p.GravityAccelerationOverTime, {{0, 2.5f}, {1, 2.5f}}, "gravity");
    // Stays at 0.05 up to 0.7 of the life and drops to 0 at its end. Keys 4 to 9 must still be the
    // defaults.
    ExpectCurve(p.TransparencyOverTime, {{0, 0.05f}, {0.1f, 0.05f}, {0.7f, 0.05f}, {1, 0}}, "alpha");
    EXPECT_EQ(p.TangentSpeedOverTime, p.SpeedOverTime);
}

TEST(ParticleTemplates, ExplosionInFull) {
    struct Column {
        const char* texture;
        int32_t material, drawOrder;
        uint32_t initial;
        float life, size, speed, tangent, angleSpeed;
        gfx::Vec3 spread;
        float gravity;
    };
    // One row for each of records 0 to 2, in that order, since the loop index picks both row and
    // record. Only values that differ between the records have columns; shared ones are written in
    // the loop.
    const Column columns[] = {{"flame_center_add.dds", 18, 2, 40, 0.4f, 1, 10, 10, 1, {5, 5, 5}, 0},
                              {"smoke.dds", 7, 1, 40, 0.4f, 4, 2, 10, 1, {10, 10, 10}, 0},
                              {"explosion_debris.dds", 7, 3, 5, 0.6f, 7.5f, 20, 20, 0.1f, {10, 10, 10}, -30}};
    for (int i = 0; i < 3; ++i) {
        const Column& c = columns[i];
        const enParticleTypeParams& p = Record(37, i);
        EXPECT_EQ(p.TextureName, c.texture);
        EXPECT_EQ(p.Material, c.material);
        EXPECT_EQ(p.DrawOrder, c.drawOrder);
        // With this rate all three records count as bursts: 40, 40 and 5 particles at the start.
        EXPECT_EQ(p.ParticlesPerSecond, 0.001f);
        EXPECT_EQ(p.InitialNumberOfParticles, c.initial);
        EXPECT_EQ(p.BaseLifeTime, c.life);
        EXPECT_EQ(p.BaseSize, c.size);
        EXPECT_EQ(p.BaseSpeed, c.speed);
        EXPECT_EQ(p.BaseSpeedVariance, 0.5f);
        EXPECT_EQ(p.TangentSpeed, c.tangent);
        EXPECT_EQ(p.TangentSpeedVariance, 0.5f);
        EXPECT_EQ(p.BaseAngleSpeed, c.angleSpeed);
        EXPECT_EQ(p.TangentDirection, (gfx::Vec3{0, 1, 0}));
        EXPECT_EQ(p.TangentAngleMin, 0.0f);
        EXPECT_EQ(p.TangentAngleMax, 6.28f);
        EXPECT_EQ(p.DirectionRelativeness, 0);
        EXPECT_EQ(p.BasePositionVariance, c.spread);
        // Only the first gravity key is compared, which tells the debris record with -30 from the
        // other two with 0.
        EXPECT_EQ(p.GravityAccelerationOverTime.keys[0], (enTimedBehaviorKey{0, c.gravity}));
        ExpectCurve(p.AngleSpeedOverTime, {{0, 1}, {0.25f, 1}, {0.75f, 3}, {1, 3}}, "angle speed");
    }
    // Each of these curves is checked on one record only, so the same curve on the other two
    // records is not pinned here.
    ExpectCurve(Record(37, 0).SizeOverTime, {{0, 1}, {0.3f, 5}, {1, 8}}, "size");
    ExpectCurve(Record(37, 1).ColorOverTimeR, {{0, 0.3f}, {1, 0}}, "red");
    ExpectCurve(Record(37, 2).TransparencyOverTime, {{0, 0}, {0.1f, 0.5f}, {0.9f, 0.5f}, {1, 0}}, "alpha");
}

// Puts the two records of kind 267 side by side. A member checked on one of them says nothing
// about the other: BaseSpeed, for instance, is pinned for record 0 alone.
TEST(ParticleTemplates, FlameJetInFull) {
    const enParticleTypeParams& hot = Record(267, 0);
    const enParticleTypeParams& cool = Record(267, 1);
    EXPECT_EQ(hot.Material, 18);
    EXPECT_EQ(cool.Material, 7);
    EXPECT_EQ(hot.BaseLifeTime, 0.5f);
    EXPECT_EQ(cool.BaseLifeTime, 0.75f);
    EXPECT_EQ(hot.BaseSpeed, -15.0f);
    EXPECT_EQ(hot.BaseAngle, 2.0f);
    EXPECT_EQ(cool.BaseAngle, 3.14f);
    EXPECT_EQ(cool.BaseAngleVariance, 1.0f);
    EXPECT_EQ(hot.TangentSpeed, 40.0f);
    EXPECT_EQ(hot.TangentAngleMax, 0.0f);
    EXPECT_EQ(hot.BaseDirection, (gfx::Vec3{0, 0, 1}));
    EXPECT_EQ(hot.BasePosition, (gfx::Vec3{0, 0, -2}));
    EXPECT_EQ(hot.InitialNumberOfParticles, 1u);
    ExpectCurve(cool.SpeedOverTime, {{0, 0.6f}, {1, 0.6f}}, "speed");
    ExpectCurve(hot.ColorOverTimeR, {{0, 0.35f}, {1, 0.35f}}, "red");
    // Rises from 0 to 0.2 in the first fifth, holds until 0.7, then falls back to 0 at the end.
    ExpectCurve(cool.TransparencyOverTime, {{0, 0}, {0.2f, 0.2f}, {0.7f, 0.2f}, {1, 0}}, "alpha");
}

TEST(ParticleTemplates, Exceptions) {
    // Kind 61 keeps a second record beyond its count.
    EXPECT_EQ(Bank(61).PS->PSDescription.ParticleTypesNumber, 1);
    // Index 1 lies past ParticleTypesNumber, which is 1, but still within the array. This record
    // is why the count test treats kind 61 apart.
    const enParticleTypeParams& second = Record(61, 1);
    EXPECT_EQ(second.TextureName, "smoke.dds");
    EXPECT_EQ(second.ParticlesPerSecond, 50.0f);
    EXPECT_EQ(second.BaseSpeed, 150.0f);
    EXPECT_EQ(second.BaseDirection, (gfx::Vec3{0, 0.7f, 0.7f}));
    EXPECT_EQ(second.BasePositionVariance, (gfx::Vec3{5, 5, 5}));
    EXPECT_EQ(second.BaseSize, 10.0f);
    // Kind 232's flash grows from a tenth of its life on.
    EXPECT_EQ(Record(232, 0).SizeOverTime.keys[0].TimePercent, 0.1f);
    // Kind 127's third record writes its colours at keys 1 and 3 only.
    const enParticleTypeParams& flash = Record(127, 2);
    EXPECT_EQ(flash.ColorOverTimeR.keys[0], (enTimedBehaviorKey{0, 0.7f}));
    EXPECT_EQ(flash.ColorOverTimeR.keys[1], (enTimedBehaviorKey{1, 1}));
    EXPECT_EQ(flash.ColorOverTimeR.keys[2], (enTimedBehaviorKey{1, 1}));
    EXPECT_EQ(flash.ColorOverTimeB.keys[0], (enTimedBehaviorKey{0, 0.2f}));
    EXPECT_EQ(flash.ColorOverTimeB.keys[2], (enTimedBehaviorKey{1, 0.4f}));
    EXPECT_EQ(flash.TangentSpeedOverTime.keys[3].TimePercent, 1.0f);
}

}  // namespace
