// The factory: creation by kind and from a record, the command node, held space and capacity, the
// templates' operations, the kind checks, the pending list, and the geometry builder's steps on
// dummy objects (placement, interpolators, child effects, the command copy).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>

#include "core/base/user_data/settings.h"
#include "effects/effects_factory.h"
#include "effects/tests/effects_test_support.h"
#include "scene/camera/dummy_effect.h"
#include "scene/curves/field_selectors.h"
#include "scene/effects/bounding_box.h"

namespace {

using namespace effectstest;

// Test kinds in the range no initialiser writes.
constexpr int32_t kPlain = 1100;
constexpr int32_t kOther = 1101;

// A dummy geometry template.
enEffectsCreationParameters DummyTemplate() {
    // Class type 2 with ClassID 6 leads the geometry builder to a dummy object. Script set 200 and
    // material 12 are read back by several tests, so their expected values change together with
    // these.
    enEffectsCreationParameters t = Bank(kPlain);
    t.EffectClassType = 2;
    t.ClassID = 6;
    t.ScriptSet = 200;
    t.MoveType = 4;
    t.Material = 12;
    t.ActivityType = 2;
    return t;
}

// One factory for the whole suite (building a bank is not free); each test gives back the
// templates it changed.
enEffectsFactory& SharedFactory() {
    // Built on the first call and not deleted, so it lives until the process ends and needs no
    // place in the order in which statics are destroyed.
    static enEffectsFactory* factory = new enEffectsFactory();
    return *factory;
}

// Gives each test a fresh owner and a fresh dummy template in kPlain, on a factory that all tests
// share. What a test writes into other kinds therefore has to be put back by the destructor.
class FactoryTest : public EffectsTest {
protected:
    FactoryTest() {
        owner = new enDummyEffect();
        owner->localBox->setBox({-1, 0, -2}, {1, 4, 2});
        // Written anew before each test, which is why kPlain is not among the kinds the destructor
        // restores.
        factory.setTemplate(kPlain, DummyTemplate());
    }
    ~FactoryTest() override {
        owner->Release();
        // Drains the pending list, so the shared factory carries no effect over into the next
        // test.
        factory.update();
        // These are the other kinds the tests write: the second test kind, the aircraft kind and
        // the scratch entry. A test that changes a further kind has to add it here.
        for (int32_t kind : {kOther, 158, 801}) factory.setTemplate(kind, Bank(kind));
    }

    // A dummy of the plain kind made on the owner, with the creator's reference dropped.
    enTransform* MakeOn(enTransform* on, int32_t kind, const enEffectParameters* block = nullptr) {
        // After the release only the node the effect hangs on holds it, so the returned pointer is
        // borrowed and ends with that node. This is not for a null owner: the creator's reference
        // would then be the last one and the result would already be gone.
        enTransform* effect = factory.createEffect(kind, on, block);
        if (effect) effect->Release();
        return effect;
    }

    enEffectsFactory& factory = SharedFactory();
    enDummyEffect* owner = nullptr;
};

TEST_F(FactoryTest, KindsOutsideTheBankAreRefused) {
    // The value -1 lies directly below the first kind. INT_MIN and INT_MAX would turn an index
    // computed before the range check into a wild access.
    for (int32_t kind : {-1, 1801, INT_MIN, INT_MAX}) {
        enEffectsCreationParameters record;
        // Filled in beforehand, to show that a refused getTemplate leaves the caller's record as
        // it was.
        record.FileName = "kept";
        EXPECT_EQ(factory.createEffect(kind, owner, nullptr), nullptr);
        EXPECT_FALSE(factory.getTemplate(kind, record));
        EXPECT_EQ(record.FileName, "kept");
        EXPECT_FALSE(factory.setTemplate(kind, record));
        EXPECT_EQ(factory.getTemplateInt(kind), 0);
        EXPECT_EQ(factory.getTemplateClassType(kind), 0);
        EXPECT_FALSE(factory.isPlacesVisible(kind));
        EXPECT_EQ(factory.templateEntry(kind), nullptr);
        EXPECT_EQ(factory.createByKind(kind, nullptr, nullptr), nullptr);
    }
    // Eight calls are made for each of the four kinds and each must log its refusal, 32 lines in
    // all. A call added to the loop changes the 8.
    EXPECT_EQ(log.Count("no effect kind"), 4 * 8);
    EXPECT_TRUE(owner->children.empty());
}

TEST_F(FactoryTest, AKindWithoutABuilderGivesNothing) {
    for (int32_t kind : {1000, 0, 799}) {
        EXPECT_EQ(factory.createEffect(kind, nullptr, nullptr), nullptr);
        EXPECT_EQ(log.Count("??Unknown effect type - " + std::to_string(kind)), 1) << kind;
    }
    enEffectsCreationParameters seven = Bank(kOther);
    // Class type 7 has no builder, so a filled template ends at the same message as an empty kind.
    seven.EffectClassType = 7;
    factory.setTemplate(kOther, seven);
    EXPECT_EQ(factory.createEffect(kOther, owner, nullptr), nullptr);
    EXPECT_EQ(log.Count("??Unknown effect type - 1101"), 1);
}

TEST_F(FactoryTest, DebugLabelOnlyWithShowAI) {
    // Path and settings cache belong to the whole process, so the old path is kept and the cache
    // is cleared again at the end.
    const std::string saved = GetSettingsPath();
    for (int showAI : {0, 1}) {
        const std::string path = dir / ("settings" + std::to_string(showAI) + ".ini");
        // The temporary stream is destroyed at the end of this statement, so the file is written
        // and closed before the settings are read.
        std::ofstream(path) << "[Misc]\nShowAI=" << showAI << "\n";
        SetSettingsPath(path);
        ClearSettingsCache();
        // A factory of its own for each value: one factory remembers the first answer it read, so
        // the shared one could not show both cases.
        enEffectsFactory fresh;
        for (int round = 0; round < 2; ++round) {
            enTransform* label = fresh.createEffect(75, owner, nullptr);
            EXPECT_EQ(label != nullptr, showAI == 1) << round;
            if (label) {
                EXPECT_EQ(label->typeCode, kClassText);
                EXPECT_EQ(label->getEffectType(), 75);
                label->Release();
            }
            // The setting is read once: a later change does not count.
            std::ofstream(path) << "[Misc]\nShowAI=" << (1 - showAI) << "\n";
            // With the file now saying the opposite and the cache empty, the second round would
            // flip its result if the factory asked the settings again.
            ClearSettingsCache();
        }
    }
    owner->removeAllEffects();
    SetSettingsPath(saved);
    ClearSettingsCache();
}

TEST_F(FactoryTest, DummyGeometryOnAnOwner) {
    enTransform* effect = factory.createEffect(52, owner, nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->typeCode, kClassDummy);
    EXPECT_EQ(effect->getEffectType(), 52);
    EXPECT_EQ(effect->getTransformOwner(), owner);
    ASSERT_EQ(owner->children.size(), 1u);
    EXPECT_EQ(owner->children[0], effect);
    // One reference belongs to the creator and one to the owner the effect was attached to.
    EXPECT_EQ(effect->refCount, 2u);
    EXPECT_EQ(effect->getScriptSet(), 23);
    EXPECT_EQ(effect->moveType, 4);
    // A flying object: world layer 1, one place held, room for one.
    EXPECT_EQ(effect->worldLayer, 1);
    EXPECT_EQ(effect->heldSpace, 1.0f);
    EXPECT_EQ(effect->capacity, 1.0f);
    EXPECT_EQ(effect->item.material, 1);
    EXPECT_EQ(effect->item.d3dMaterial.emissive, (gfx::ColorValue{1, 1, 1, 1}));
    // The first short update was given.
    EXPECT_NEAR(effect->age, enEffectsFactory::kFirstStep, 1e-7f);
    // Drops the creator's reference only; the owner keeps the effect until the fixture releases
    // the owner.
    effect->Release();
}

TEST_F(FactoryTest, FreeStandingEffectGetsNoFirstUpdate) {
    enTransform* effect = factory.createEffect(kPlain, nullptr, nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getTransformOwner(), nullptr);
    // The age shows the difference from an effect on an owner, which has already lived through
    // kFirstStep when createEffect returns.
    EXPECT_EQ(effect->age, 0.0f);
    EXPECT_EQ(effect->worldLayer, 2);
    EXPECT_EQ(effect->item.material, 12);
    EXPECT_EQ(effect->heldSpace, 0.0f);
    effect->Release();
}

TEST_F(FactoryTest, BuiltOnTheOwnersCommandNode) {
    enDummyEffect* runner = new enDummyEffect();
    // The command's ownerLink decides where the effect is attached. With the link on another node,
    // the owner that was passed in gets no child at all.
    owner->currentCommand.ownerLink = runner;
    enTransform* effect = MakeOn(owner, kPlain);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getTransformOwner(), runner);
    EXPECT_TRUE(owner->children.empty());
    ASSERT_EQ(runner->children.size(), 1u);
    // The link goes back to the owner before the runner is released, so the command does not name
    // a node that is gone.
    owner->currentCommand.ownerLink = owner;
    runner->Release();
}

TEST_F(FactoryTest, CreatingFromARecordUsesTheScratchEntry) {
    enEffectsCreationParameters record = DummyTemplate();
    record.ScriptSet = 77;
    record.capacity = 3.0f;
    record.heldSpace = 0.5f;
    enTransform* effect = factory.createEffectFromParameters(record, owner, nullptr);
    // The record is written into the scratch entry and built from there, which is why the effect
    // reports kScratchKind and entry 801 equals the record afterwards.
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getEffectType(), enEffectsFactory::kScratchKind);
    EXPECT_EQ(effect->getScriptSet(), 77);
    EXPECT_EQ(effect->capacity, 3.0f);
    EXPECT_EQ(effect->heldSpace, 0.5f);
    EXPECT_EQ(effect->getTransformOwner(), owner);
    // The effect knows its owner but is not in the owner's list of children, unlike one from
    // createEffect. The caller's reference is therefore kept until the end of the test.
    EXPECT_TRUE(owner->children.empty());
    EXPECT_TRUE(SameTemplate(*factory.templateEntry(801), record));
    // The scratch entry itself may be handed in.
    enTransform* again = factory.createEffectFromParameters(*factory.templateEntry(801), nullptr, nullptr);
    ASSERT_NE(again, nullptr);
    // Here source and destination are the same entry. Script set 77 still comes out, so copying
    // the entry onto itself has not damaged it.
    EXPECT_EQ(again->getScriptSet(), 77);
    again->Release();
    effect->Release();
}

TEST_F(FactoryTest, ChangedTemplatesCountForLaterEffectsOnly) {
    enTransform* before = MakeOn(owner, kPlain);
    enEffectsCreationParameters changed = DummyTemplate();
    changed.ScriptSet = 99;
    changed.Material = 3;
    factory.setTemplate(kPlain, changed);
    enTransform* after = MakeOn(owner, kPlain);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    // An effect takes its values at creation: the first stays at 200 although the template it came
    // from now says 99.
    EXPECT_EQ(before->getScriptSet(), 200);
    EXPECT_EQ(after->getScriptSet(), 99);
    EXPECT_EQ(after->item.material, 3);
    EXPECT_EQ(factory.getTemplateClassType(kPlain), 2);
    EXPECT_EQ(factory.getTemplateInt(52), 1);
    EXPECT_EQ(factory.getTemplateInt(304), 2);
}

TEST_F(FactoryTest, PlacementByAnchor) {
    enDummyEffect* target = new enDummyEffect();
    target->localBox->setBox({-3, 0, -3}, {3, 6, 3});
    enEffectParameters block;
    block.setPosition({4, 5, 6});
    gfx::Vec3 top;
    // The expected points are asked of the boxes themselves, so the test checks which box and
    // anchor the factory uses and not the boxes' own arithmetic.
    owner->localBox->getLocalPoint(&top, 9, owner->getWorldPosition());
    gfx::Vec3 surface;
    // The point on the target's box is taken relative to the owner's position, because the effect
    // hangs on the owner and its local position counts from there.
    target->localBox->getLocalPoint(&surface, 20, owner->getWorldPosition());
    // One row for each attempt: the anchor, what is supplied with it, whether an effect comes out,
    // and where. The position is not looked at in refused rows.
    struct Case {
        int32_t anchor;
        bool withBlock;
        bool withTarget;
        bool made;
        gfx::Vec3 position;
    };
    const gfx::Vec3 offset{1, 2, 3};
    // Anchors 9 and 20 add the template's offset to a point on a box, and anchor 0 gives the
    // offset alone. Anchor 16 takes the block's position as it is: (4, 5, 6) and not (5, 7, 9). It
    // is refused without a block, and anchor 20 is refused without a target even when a block is
    // given.
    const Case cases[] = {
        {0, false, false, true, offset}, {16, true, false, true, {4, 5, 6}},
        {16, false, false, false, {}},   {20, false, true, true, surface + offset},
        {20, true, false, false, {}},    {9, false, false, true, top + offset},
    };
    for (const Case& c : cases) {
        enEffectsCreationParameters t = DummyTemplate();
        t.RelativePosition = c.anchor;
        t.LocalPosition = offset;
        factory.setTemplate(kPlain, t);
        // Set in every round, to null as well, so that a target from an earlier row cannot satisfy
        // a later one.
        owner->currentCommand.target = c.withTarget ? target : nullptr;
        enTransform* effect = MakeOn(owner, kPlain, c.withBlock ? &block : nullptr);
        ASSERT_EQ(effect != nullptr, c.made) << c.anchor;
        if (effect) ExpectVecNear(effect->getLocalPosition(), c.position);
    }
    // Cleared before the target is released below, so the owner's command does not keep a dead
    // pointer.
    owner->currentCommand.target = nullptr;
    EXPECT_EQ(log.Count("placed by its parameter block"), 1);
    EXPECT_EQ(log.Count("placed on its owner's command target"), 1);
    // Without an owner the anchor is the origin.
    enEffectsCreationParameters t = DummyTemplate();
    t.RelativePosition = 9;
    t.LocalPosition = offset;
    factory.setTemplate(kPlain, t);
    enTransform* free = factory.createEffect(kPlain, nullptr, nullptr);
    ASSERT_NE(free, nullptr);
    ExpectVecNear(free->getLocalPosition(), offset);
    free->Release();
    target->Release();
}

TEST_F(FactoryTest, APositionThatIsNotANumberIsRefused) {
    enEffectsCreationParameters t = DummyTemplate();
    // Only x is not a number, yet the whole position is given up: the 1s in y and z become 0 too.
    // The effect itself is still made.
    t.LocalPosition = {std::nanf(""), 1, 1};
    factory.setTemplate(kPlain, t);
    enTransform* effect = MakeOn(owner, kPlain);
    ASSERT_NE(effect, nullptr);
    ExpectVecNear(effect->getLocalPosition(), {0, 0, 0});
    EXPECT_EQ(log.Count("not a number"), 1);
}

TEST_F(FactoryTest, TemplateCurvesAreBoundInOrder) {
    enEffectsCreationParameters t = DummyTemplate();
    enInterpolator curve;
    const enInterpolatorKey keys[2] = {{0, 2}, {1, 4}};
    curve.setup(1, 0, 1.0f, 10.0f, 2, keys, 0.0f);
    t.addInterpolator(curve, kFieldScaleX);
    t.addInterpolator(curve, kFieldAmbientAlpha);
    // The template accepts the curve, since a field is matched to an object only when the effect
    // is built. There it is skipped with one log line and creation goes on.
    t.addInterpolator(curve, kFieldLightRange);  // a dummy has no range: not bound
    factory.setTemplate(kPlain, t);
    enTransform* effect = MakeOn(owner, kPlain);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->interpolators.size(), 2u);
    // The curves are bound to the addresses of the effect's own fields, the first in the template
    // at the front of the list.
    EXPECT_EQ(effect->interpolators.front().boundField, &effect->item.scale[0]);
    EXPECT_EQ(effect->interpolators.back().boundField, &effect->item.d3dMaterial.ambient.a);
    EXPECT_EQ(log.Count("names no field"), 1);
}

TEST_F(FactoryTest, CurvesBeyondTheLimitAreNotBound) {
    enEffectsCreationParameters t = DummyTemplate();
    enInterpolator curve;
    // Both keys are 1, so curves stacked on the same field leave the scale alone and only their
    // number matters.
    const enInterpolatorKey keys[2] = {{0, 1}, {1, 1}};
    curve.setup(1, 1, 1.0f, 10.0f, 2, keys, 0.0f);
    // Twenty curves go into the template without complaint; the limit applies when they are bound.
    // The first 8 stay, 12 are left out, and a single line reports it.
    for (int i = 0; i < 20; ++i) t.addInterpolator(curve, kFieldScaleX);
    factory.setTemplate(kPlain, t);
    enTransform* effect = MakeOn(owner, kPlain);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->interpolators.size(), static_cast<size_t>(enEffectsFactory::kMaxTemplateCurves));
    EXPECT_EQ(log.Count("only the first 8 are bound"), 1);
}

TEST_F(FactoryTest, CurvesThatCarryAnEffectBeyondAnyNumberAreDropped) {
    // Relative curves (values times what the field held) compound one another on one field.
    enEffectsCreationParameters t = DummyTemplate();
    t.LocalPosition = {0, 0, 1000};
    enInterpolator curve;
    const enInterpolatorKey keys[2] = {{0, 1e6f}, {1, 1e6f}};
    curve.setup(1, 0, 1.0f, 10.0f, 2, keys, 0.0f);
    // Each curve multiplies z by a million: 1000 becomes 1e9 after the first and would be 1e51
    // after the eighth, while a float ends near 3.4e38.
    for (int i = 0; i < 8; ++i) t.addInterpolator(curve, kFieldPositionZ);
    factory.setTemplate(kPlain, t);
    enTransform* effect = MakeOn(owner, kPlain);
    ASSERT_NE(effect, nullptr);
    // All eight curves go, not only those that overflow, and the position returns to the
    // template's 1000.
    EXPECT_TRUE(effect->interpolators.empty());
    ExpectVecNear(effect->getLocalPosition(), {0, 0, 1000});
    EXPECT_EQ(log.Count("carry it far off any map"), 1);
}

TEST_F(FactoryTest, PlacementsFarOffAnyMapAreRefused) {
    enEffectsCreationParameters t = DummyTemplate();
    // The three cases are a finite value just too large, a huge negative one and infinity. One bad
    // coordinate is enough to move the whole position to the origin, and infinity gets this
    // message and not the one for values that are not a number.
    for (float far : {2e6f, -3e30f, INFINITY}) {
        t.LocalPosition = {1, far, 1};
        factory.setTemplate(kPlain, t);
        enTransform* effect = MakeOn(owner, kPlain);
        ASSERT_NE(effect, nullptr);
        ExpectVecNear(effect->getLocalPosition(), {0, 0, 0});
    }
    EXPECT_EQ(log.Count("far off any map; placed"), 3);
}

TEST_F(FactoryTest, ChildEffectsInListOrderWithTheirBlocks) {
    enEffectsCreationParameters child = DummyTemplate();
    // Anchor 16 places a child by its parameter block, so each entry of the list puts its child
    // where its own block says.
    child.RelativePosition = 16;
    factory.setTemplate(kOther, child);
    enEffectsCreationParameters parent = DummyTemplate();
    for (float x : {1.0f, 2.0f}) {
        enEffectParameters block;
        block.setPosition({x, 0, 0});
        parent.childEffects.push_back({kOther, block});
    }
    factory.setTemplate(kPlain, parent);
    enTransform* effect = MakeOn(owner, kPlain);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->children.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(effect->children[i]->getEffectType(), kOther);
        EXPECT_EQ(effect->children[i]->getTransformOwner(), effect);
        // The parent holds the only reference to a child, so the children go when it does.
        EXPECT_EQ(effect->children[i]->refCount, 1u);
        ExpectVecNear(effect->children[i]->getLocalPosition(), {float(i + 1), 0, 0});
    }
}

TEST_F(FactoryTest, AChildListNamingItsOwnKindStops) {
    enEffectsCreationParameters t = DummyTemplate();
    // The kind names itself as its child, so without a limit a single creation would never end.
    t.childEffects.push_back({kPlain, {}});
    factory.setTemplate(kPlain, t);
    enTransform* effect = MakeOn(owner, kPlain);
    ASSERT_NE(effect, nullptr);
    int depth = 0;
    // Walks down the first children and counts the steps until a node has none. Each node here has
    // one child at most, so this is the full depth.
    for (enTransform* node = effect; !node->children.empty(); node = node->children[0]) ++depth;
    EXPECT_EQ(depth, enEffectsFactory::kMaxChildDepth);
    EXPECT_EQ(log.Count("nest deeper"), 1);
}

TEST_F(FactoryTest, ChildListsNamingTheirKindTwiceStopAtTheBudget) {
    enEffectsCreationParameters t = DummyTemplate();
    // Three children on every node make 3, 9, 27 and so on from level to level. The depth limit
    // alone would still let this grow very large, so a budget for the whole creation is needed as
    // well.
    t.childEffects.assign(3, {kPlain, {}});
    factory.setTemplate(kPlain, t);
    // Held in a std::function because the lambda has to call itself by name. It counts the node
    // and everything below it.
    std::function<int(enTransform&)> count = [&](enTransform& node) {
        int n = 1;
        for (enTransform* child : node.children) n += count(*child);
        return n;
    };
    for (int round = 0; round < 2; ++round) {
        enTransform* effect = MakeOn(owner, kPlain);
        ASSERT_NE(effect, nullptr);
        // The effect and its budget of children, each creation counted afresh.
        EXPECT_EQ(count(*effect), 1 + enEffectsFactory::kMaxChildrenPerCreation);
    }
    // At least one line for each of the two rounds; the exact number is left open.
    EXPECT_GE(log.Count("child effects for one effect"), 2);
}

TEST_F(FactoryTest, GeometryTakesTheOwnersCommand) {
    enDummyEffect* target = new enDummyEffect();
    owner->currentCommand.command = 12;
    owner->currentCommand.position = {7, 8, 9};
    owner->currentCommand.target = target;
    // Command 0 copies the owner's command without starting anything, while 3 is also tried as a
    // script. Both must leave the same position and target in the effect.
    for (int32_t command : {0, 3}) {
        enEffectsCreationParameters t = DummyTemplate();
        t.Geometry.Command = command;
        factory.setTemplate(kPlain, t);
        enTransform* effect = MakeOn(owner, kPlain);
        ASSERT_NE(effect, nullptr);
        // The number comes from the template, so the owner's 12 is not carried over; position and
        // target are the owner's.
        EXPECT_EQ(effect->currentCommand.command, command);
        EXPECT_EQ(effect->currentCommand.position, (gfx::Vec3{7, 8, 9}));
        EXPECT_EQ(effect->currentCommand.target, target);
        // The link is the one part not copied: it names the effect itself, so effects built on
        // this one do not land on its owner.
        EXPECT_EQ(effect->currentCommand.ownerLink, effect);
        // Set 200 has no script for command 3: the start is tried and refused by the scene.
        EXPECT_EQ(log.Count("command = 3"), command == 3 ? 1 : 0);
    }
    // The whole command is replaced, its link included, so the link to the owner is set again.
    // After that nothing on the owner names the target, which can be released.
    owner->currentCommand = enSceneCommand{};
    owner->currentCommand.ownerLink = owner;
    target->Release();
}

TEST_F(FactoryTest, AircraftPlayTheirCarriersCommand) {
    enDummyEffect* carrier = new enDummyEffect();
    owner->attachToOwner(carrier);
    // The carrier holds (1, 1, 1) and the owner (2, 2, 2), so the position found in an effect
    // tells whose command it copied.
    carrier->currentCommand.position = {1, 1, 1};
    owner->currentCommand.position = {2, 2, 2};
    enEffectsCreationParameters t = DummyTemplate();
    t.Geometry.Command = 0;
    // The same record goes into both kinds, so only the kind number can explain the different
    // results.
    factory.setTemplate(158, t);
    factory.setTemplate(kPlain, t);
    enTransform* aircraft = MakeOn(owner, 158);
    enTransform* plain = MakeOn(owner, kPlain);
    ASSERT_NE(aircraft, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(aircraft->currentCommand.position, (gfx::Vec3{1, 1, 1}));
    EXPECT_EQ(plain->currentCommand.position, (gfx::Vec3{2, 2, 2}));
    // On an owner that has no owner there is no carrier's command to copy.
    enDummyEffect* lone = new enDummyEffect();
    // The aircraft is made even without a carrier; only the copying of the command is left out and
    // logged.
    EXPECT_NE(MakeOn(lone, 158), nullptr);
    EXPECT_EQ(log.Count("its owner has none"), 1);
    lone->Release();
    // Detached before the carrier is released, since the owner has to live on until the fixture's
    // destructor.
    owner->detachFromOwner();
    carrier->Release();
}

TEST_F(FactoryTest, RenderTypeOneGivesThreeItemCopies) {
    enEffectsCreationParameters t = DummyTemplate();
    t.RenderType = 1;
    t.Geometry.isCollisionable = 1;
    factory.setTemplate(kPlain, t);
    enTransform* effect = MakeOn(owner, kPlain);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->extraItems, nullptr);
    // The three copies are taken after the template's material has been applied, so each of them
    // carries the 12.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(effect->extraItems[i].material, 12);
    EXPECT_EQ(effect->renderMode, 1);
    EXPECT_EQ(effect->solid, 1);
}

TEST_F(FactoryTest, PendingEffectsGetOneUpdateWhileOthersHoldThem) {
    // Free-standing effects are used because they start at age 0, so the update given by the
    // pending list can be read from the age.
    enTransform* kept = factory.createEffect(kPlain, nullptr, nullptr);
    enTransform* dropped = factory.createEffect(kPlain, nullptr, nullptr);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    bool droppedGone = false;
    factory.addPending(kept);
    factory.addPending(dropped);
    // The list holds references of its own, so the effect stays pending after its creator has let
    // go, and the count is still 2.
    dropped->Release();
    (void)droppedGone;
    EXPECT_EQ(factory.pendingCount(), 2u);
    // For the effect that only the list still holds, draining the list ends its life, so its
    // pointer must not be used from here on.
    factory.update();
    EXPECT_EQ(factory.pendingCount(), 0u);
    EXPECT_NEAR(kept->age, enEffectsFactory::kFirstStep, 1e-7f);
    // The list has given back its reference and only the creator's is left.
    EXPECT_EQ(kept->refCount, 1u);
    kept->Release();
    // An empty list is drained every frame without harm.
    factory.update();
}

}  // namespace
