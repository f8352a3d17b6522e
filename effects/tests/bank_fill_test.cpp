// The bank as start-up fills it: how many kinds each group writes, the default template, and what
// the closing pass derives.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/engine/engine_slots.h"
#include "core/sound/sound_install.h"
#include "effects/effects_install.h"
#include "effects/tests/effects_test_support.h"
#include "scene/curves/field_selectors.h"

namespace {

using namespace effectstest;

// Holds the filled effects bank to fixed expectations: how many kinds carry each class type, where
// templates depart from the default one, and what follows from usage type and ClassID. One test
// alone changes global state: it installs the engine's factories, compares the factory they yield
// with a fresh one and puts the globals back. The others only read, through Bank(kind) and
// FilledBank(). The expected numbers lean on each other, so a kind added to the bank may need a
// new count here and a new entry in an exact list further down.
TEST(BankFill, EachGroupWritesItsNumberOfKinds) {
    struct Case {
        int32_t classType;
        size_t kinds;
    };
    const Case cases[] = {{1, 29}, {2, 140}, {3, 67}, {4, 23}, {5, 43}, {8, 186}, {9, 6}, {10, 0}};
    size_t total = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(KindsOfClassType(c.classType).size(), c.kinds) << "class type " << c.classType;
        total += c.kinds;
    }
    // The listed groups add up to 494, so 1307 of the 1801 kinds must still have class type 0. A
    // kind with an unlisted class type, such as 6 or 7, would make this count too small.
    EXPECT_EQ(KindsOfClassType(0).size(), enEffectsFactory::kKindCount - total);
    // Only the bounds are checked, since the range has gaps: 591 to 798 spans 208 numbers for 186
    // kinds. Kinds 632 and 775 are two of the 22 left over.
    for (int32_t kind : KindsOfClassType(8)) {
        EXPECT_GE(kind, 591);
        EXPECT_LE(kind, 798);
    }
}

TEST(BankFill, UsageTypesMarkFlyingAndScenicKinds) {
    std::vector<int32_t> flying, scenic;
    for (int32_t kind = 0; kind < enEffectsFactory::kKindCount; ++kind) {
        if (Bank(kind).effectUsageType == 1) flying.push_back(kind);
        if (Bank(kind).effectUsageType == 2) scenic.push_back(kind);
    }
    // A template has one usage type, so the two lists cannot overlap. Without kind 5 they cover 27
    // + 28 = 55 of the 140 geometry kinds.
    EXPECT_EQ(flying.size(), 28u);
    EXPECT_EQ(scenic.size(), 28u);
    // All but kind 5 (built by its own code) are geometry.
    for (int32_t kind : flying) {
        if (kind != 5) {
            EXPECT_EQ(Bank(kind).EffectClassType, 2) << kind;
        }
    }
    for (int32_t kind : scenic) EXPECT_EQ(Bank(kind).EffectClassType, 2) << kind;
    EXPECT_EQ(Bank(229).effectUsageType, 2);
    EXPECT_EQ(Bank(427).effectUsageType, 2);
}

TEST(BankFill, UnwrittenKindsEqualTheDefaultTemplate) {
    const enEffectsCreationParameters& d = FilledBank().defaultTemplate();
    // The picks sit at the edges: 0 and 1800 are the first and last kinds, 632 and 775 lie in gaps
    // of the class type 8 range, and 799 follows its end.
    for (int32_t kind : {0, 3, 632, 775, 799, 800, 801, 1000, 1800}) {
        std::string why;
        EXPECT_TRUE(SameTemplate(Bank(kind), d, &why)) << kind << ": " << why;
    }
}

// Only particle systems hold particle records of their own: every other template reads the
// default ones, which keeps the bank a tenth of its size (1801 templates of ten particle types).
TEST(BankFill, OnlyParticleSystemTemplatesHoldParticleRecords) {
    size_t made = 0;
    for (int32_t kind = 0; kind < enEffectsFactory::kKindCount; ++kind) {
        const enEffectsCreationParameters& entry = Bank(kind);
        if (entry.PS.made()) {
            ++made;
            EXPECT_EQ(entry.EffectClassType, 3) << kind;
        } else {
            EXPECT_TRUE(entry.PS.get() == enPSCreationParameters{}) << kind;
        }
    }
    // The loop showed that each template with records has class type 3. Equal counts add the
    // converse, that each class type 3 template has records.
    EXPECT_EQ(made, KindsOfClassType(3).size());
    EXPECT_FALSE(FilledBank().defaultTemplate().PS.made());
}

// The engine's start-up builds the factory on a thread of its own from its first step: the factory
// that its "Effects" step takes is filled as one made there and then; without that first step the
// step builds its own.
TEST(BankFill, TheFactoryBuiltAheadOfTheEnginesStepIsFilledAsOneMadeThere) {
    const enEngineFactories saved = gEngineFactories;
    InstallEffects();
    ASSERT_TRUE(gEngineFactories.prepare);
    ASSERT_TRUE(gEngineFactories.effectsFactory);
    enEffectsFactory fresh;
    for (bool prepared : {true, false}) {
        if (prepared) gEngineFactories.prepare();
        std::unique_ptr<enEffectsSlot> slot = gEngineFactories.effectsFactory();
        // The getter finds the factory only while the slot lives, so it is asked after the step
        // has run and before the slot is reset.
        enEffectsFactory* taken = GetEffectsFactory();
        ASSERT_NE(taken, nullptr) << prepared;
        // Differences are counted instead of expected kind by kind, so a badly filled factory
        // gives one failure a round and not up to 1801.
        int32_t differing = 0;
        for (int32_t kind = 0; kind < enEffectsFactory::kKindCount; ++kind) {
            std::string why;
            enEffectsCreationParameters copy = fresh.defaultTemplate();
            const bool known = fresh.getTemplate(kind, copy);
            // A kind that getTemplate does not know counts as differing at once; the || then skips
            // the comparison, which would only see the default values put in the copy.
            if (!known || !SameTemplate(*taken->templateEntry(kind), copy, &why)) ++differing;
        }
        EXPECT_EQ(differing, 0) << prepared;
        // Dropping the slot must also clear the global pointer, so that the second round cannot
        // pass with the factory of the first.
        slot.reset();
        EXPECT_EQ(GetEffectsFactory(), nullptr);
    }
    // The sound side's maker is cleared and the saved factories are put back, so tests that run
    // later in the process do not see what was installed here.
    SetSoundEffectFactoryMaker(nullptr);
    gEngineFactories = saved;
}

TEST(BankFill, DefaultTemplateHoldsTheDocumentedValues) {
    const enEffectsCreationParameters& d = FilledBank().defaultTemplate();
    EXPECT_EQ(d.ClassID, 5);
    EXPECT_EQ(d.EffectClassType, 0);
    EXPECT_EQ(d.ActivityType, 3);
    EXPECT_EQ(d.LifeLimit, 1e10f);
    EXPECT_EQ(d.Material, 1);
    EXPECT_EQ(d.capacity, 1.0f);
    EXPECT_EQ(d.heldSpace, 0.0f);
    EXPECT_EQ(d.MaterialColors.diffuse, (gfx::ColorValue{0, 0, 0, 1}));
    EXPECT_EQ(d.MaterialColors.ambient, (gfx::ColorValue{0, 0, 0, 1}));
    EXPECT_EQ(d.MaterialColors.specular, (gfx::ColorValue{0, 0, 0, 0}));
    EXPECT_EQ(d.MaterialColors.emissive, (gfx::ColorValue{1, 1, 1, 1}));
    EXPECT_EQ(d.OrientedSprite.OrientAxis, (gfx::Vec3{1, 0, 0}));
    EXPECT_EQ(d.OrientedSprite.BindAxis, (gfx::Vec3{0, -1, 0}));
    EXPECT_EQ(d.OrientedSprite.xsize, 10.0f);
    EXPECT_EQ(d.OrientedSprite.IsAxisInLocalSpace, 1);
    EXPECT_EQ(d.PS->PSDescription.EmitterLifeTime, 10000.0f);
    EXPECT_EQ(d.PS->PSDescription.ParticleTypesNumber, 1);
    for (const enParticleTypeParams& record : d.PS->PSDescription.ParticleTypesParams)
        EXPECT_EQ(record.TextureName, "smoke.dds");
    const int32_t trajectory[] = {0, 0, 19, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.trajectory[i], trajectory[i]);
    // Both keys of a curve hold the same value, so the default curves are flat: curve 0 at 100,
    // curves 1 to 3 at 1.
    for (int i = 0; i < 4; ++i) {
        const enInterpolator& curve = d.lightCurves[i];
        EXPECT_EQ(curve.mode, 1);
        EXPECT_EQ(curve.duration, 1000000.0f);
        ASSERT_EQ(curve.keyCount, 2);
        EXPECT_EQ(curve.keys[0].value, i == 0 ? 100.0f : 1.0f);
        EXPECT_EQ(curve.keys[1], (enInterpolatorKey{1, i == 0 ? 100.0f : 1.0f}));
    }
    EXPECT_EQ(d.loadFlags, 0);
    EXPECT_TRUE(d.childEffects.empty());
    EXPECT_TRUE(d.interpolators.empty());
}

TEST(BankFill, ClosingPassDerivesLayersSpacesAndLightClasses) {
    for (int32_t kind : KindsOfClassType(3)) {
        EXPECT_EQ(Bank(kind).ActivityType, 0) << kind;
        EXPECT_EQ(Bank(kind).ClassID, 5) << kind;
    }
    for (int32_t kind : KindsOfClassType(4)) {
        EXPECT_EQ(Bank(kind).ClassID, 3) << kind;
        EXPECT_EQ(Bank(kind).LifeLimit, kind == 50 ? 0.45f : 1000.0f) << kind;
    }
    for (int32_t kind = 0; kind < enEffectsFactory::kKindCount; ++kind) {
        const enEffectsCreationParameters& t = Bank(kind);
        // The rule is worked out again here from the template's own fields. Kind 5 has usage type
        // 1 and so holds 1; a scenic kind, with usage type 2, could hold space only through
        // ClassID 2.
        const bool holds = t.effectUsageType == 1 || t.ClassID == 2;
        EXPECT_EQ(t.heldSpace, holds ? 1.0f : 0.0f) << kind;
        EXPECT_EQ(t.capacity, 1.0f) << kind;
    }
    // Kind 5 is written by nothing but its usage type.
    EXPECT_EQ(Bank(5).EffectClassType, 0);
    EXPECT_EQ(Bank(5).effectUsageType, 1);
    EXPECT_EQ(Bank(5).heldSpace, 1.0f);
}

TEST(BankFill, LightCurvesAsTheTableWritesThem) {
    const enEffectsCreationParameters& light = Bank(266);
    const enInterpolator& red = light.lightCurves[1];
    ASSERT_EQ(red.keyCount, 3);
    // The first members run 0.8, 0.4, 1, so the keys are expected in the order they were written
    // and not sorted.
    EXPECT_EQ(red.keys[0], (enInterpolatorKey{0.8f, 0.4f}));
    EXPECT_EQ(red.keys[1], (enInterpolatorKey{0.4f, 0.6f}));
    EXPECT_EQ(red.keys[2], (enInterpolatorKey{1, 1}));
    const enInterpolator& range = Bank(124).lightCurves[0];
    ASSERT_EQ(range.keyCount, 4);
    EXPECT_EQ(range.keys[3], (enInterpolatorKey{10.5f, 1}));
    EXPECT_EQ(range.absolute, 1);
    EXPECT_EQ(range.reanchor, 0);
    EXPECT_EQ(Bank(48).ActivityType, 0);
    EXPECT_EQ(Bank(47).ActivityType, 3);
    EXPECT_EQ(Bank(47).lightCurves[0].keys[0], (enInterpolatorKey{0, 2400}));
}

TEST(BankFill, TrajectoriesCarryTheirSetUpWords) {
    struct Case {
        int32_t kind;
        int32_t words[6];
    };
    // The third word differs from the default 19 in each row, so a trajectory left at its default
    // cannot pass.
    const Case cases[] = {{7, {0, 0, 7, 0, 0, 0}},    {129, {0, 0, 6, 0, 2, 0}},  {192, {0, 3, 25, 1, 0, 1}},
                          {274, {2, 3, 26, 0, 0, 0}}, {429, {0, 0, 32, 0, 4, 0}}, {450, {0, 3, 4, 1, 1, 0}}};
    for (const Case& c : cases) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Bank(c.kind).trajectory[i], c.words[i]) << c.kind << " word " << i;
    }
    for (int32_t kind : KindsOfClassType(5)) {
        EXPECT_EQ(Bank(kind).interpolators.size(), kind == 234 ? 1u : 0u) << kind;
        EXPECT_TRUE(Bank(kind).FileName.empty());
    }
    const enInterpolatorEntry& speed = Bank(234).interpolators[0];
    EXPECT_EQ(speed.field, kFieldMoverSpeed);
    EXPECT_EQ(speed.zero, 0);
    EXPECT_EQ(speed.interpolator.absolute, 0);
    ASSERT_EQ(speed.interpolator.keyCount, 4);
    EXPECT_EQ(speed.interpolator.keys[2], (enInterpolatorKey{1.35f, 1}));
}

TEST(BankFill, EmittersEmitTheirKinds) {
    struct Case {
        int32_t kind, emitted;
        float rate;
        gfx::Vec3 position;
        int32_t anchor;
        float life;
        int32_t layer;
    };
    // By the count in the first test these six are all the kinds of class type 9, so a new emitter
    // needs a row too. Five of them emit the kind one below their own, but 403 emits 404.
    const Case cases[] = {{287, 286, 4, {0, 0, -10}, 24, 1e10f, 3}, {290, 289, 2, {0, 0, 0}, 0, 1e10f, 3},
                          {292, 291, 3, {0, 0, 0}, 0, 1e10f, 3},    {294, 293, 50, {0, 0, 0}, 0, 1e10f, 3},
                          {396, 395, 2, {0, 0, 0}, 0, 8, 0},        {403, 404, 25, {0, 0, 0}, 0, 1e10f, 0}};
    for (const Case& c : cases) {
        const enEffectsCreationParameters& t = Bank(c.kind);
        EXPECT_EQ(t.EffectClassType, 9);
        EXPECT_EQ(t.EffectsEmitter.EmitEffectType, c.emitted);
        EXPECT_EQ(t.EffectsEmitter.EffectsPerSecond, c.rate);
        EXPECT_EQ(t.LocalPosition, c.position);
        EXPECT_EQ(t.RelativePosition, c.anchor);
        EXPECT_EQ(t.LifeLimit, c.life);
        EXPECT_EQ(t.ActivityType, c.layer);
        // What they emit is an oriented sprite.
        EXPECT_EQ(Bank(c.emitted).EffectClassType, 1) << c.emitted;
    }
}

TEST(BankFill, ChildListsAndInterpolatorListsOnlyWhereWritten) {
    std::set<int32_t> withChildren, withCurves;
    for (int32_t kind = 0; kind < enEffectsFactory::kKindCount; ++kind) {
        if (!Bank(kind).childEffects.empty()) withChildren.insert(kind);
        if (!Bank(kind).interpolators.empty()) withCurves.insert(kind);
    }
    const std::set<int32_t> children = {227, 232, 273, 304, 305, 306, 307, 312, 313,
                                        314, 316, 317, 318, 323, 325, 329, 387};
    // Whole sets are compared, so a kind that gains a list by mistake fails just as one that loses
    // its list.
    EXPECT_EQ(withChildren, children);
    // The six kinds that the emitters emit (286, 289, 291, 293, 395 and 404) are all in this set,
    // as is 234 with its speed curve.
    const std::set<int32_t> curves = {234, 278, 286, 289, 291, 293, 388, 395, 404, 405, 406, 407};
    EXPECT_EQ(withCurves, curves);
}

}  // namespace
