// Interpolators bound to a node's fields: the curve cases, once and looping curves, relative
// curves, re-anchoring, binding through selectors, the static curves, and what a broken curve
// does (nothing).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "scene/curves/field_selectors.h"
#include "scene/curves/static_interpolator.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace scenetest;

class InterpolatorTest : public SceneTest {};

enInterpolator Curve(std::initializer_list<enInterpolatorKey> keys, bool relative = false) {
    enInterpolator curve;
    for (const enInterpolatorKey& k : keys) curve.addKey(k.time, k.value);
    curve.finalize(relative);
    return curve;
}

// One curve case: keys, flags, the field's value at binding, steps and the value after each.
struct CurveCase {
    const char* name;
    std::vector<enInterpolatorKey> keys;
    bool relative;
    bool once;
    float fieldBefore;
    std::vector<float> steps;     // after the attach's own first step of 0.0001 s
    std::vector<float> expected;  // the field after the attach, then after each step
    size_t curvesLeft;
};

TEST_F(InterpolatorTest, CurveCasesWriteTheirValuesStepByStep) {
    const CurveCase cases[] = {
        // 0 to 10 over 2 s, absolute, stepped by 0.5 after the first 0.0001 s.
        {"ramp",
         {{0, 0}, {2, 10}},
         false,
         false,
         99,
         {0.5f, 0.5f, 0.5f, 0.5f},
         {0.0005f, 2.5005f, 5.0005f, 7.5005f, 0.0005f},
         1},
        {"ramp kept",
         {{0, 0}, {2, 10}},
         false,
         true,
         99,
         {0.5f, 0.5f, 0.5f, 0.5f},
         {0.0005f, 2.5005f, 5.0005f, 7.5005f, 10},
         0},
        {"looping triangle",
         {{0, 1}, {1, 2}, {2, 1}},
         false,
         false,
         0,
         {0.4999f, 2.0f},
         {1.0001f, 1.5f, 1.5f},
         1},
        {"relative", {{0, 1}, {2, 2}}, true, false, 3, {0.9999f}, {3.00015f, 4.5f}, 1},
        {"relative triangle", {{0, 1}, {1, 2}, {2, 1}}, true, false, 10, {0.4999f}, {10.001f, 15.0f}, 1},
        // A kept relative curve ends on the last key's value itself, not multiplied.
        {"relative kept", {{0, 1}, {2, 2}}, true, true, 3, {2.5f}, {3.00015f, 2.0f}, 0},
        {"once", {{0, 0}, {1, 5}}, false, true, 0, {1.2f}, {0.0005f, 5.0f}, 0},
        // Before key 0 the first segment is extended backwards: (1, 5), (3, 9) at 0.5 give 4.
        {"before the first key", {{1, 5}, {3, 9}}, false, false, 0, {0.4999f}, {3.0002f, 4.0f}, 1},
        // Keys out of order: the first segment whose end is not before the phase, reading nothing
        // beyond the keys. Period 2 (the last key), phase 1.5: segment 0 (1.5 <= 5) gives 1.5.
        {"out of order", {{0, 0}, {5, 5}, {2, 0}}, false, false, 0, {1.4999f}, {0.0001f, 1.5f}, 1},
        // Two keys at one time: the later one's value holds, no division by zero.
        {"step", {{0.5f, 1}, {0.5f, 3}, {1, 3}}, false, false, 0, {0.5f}, {3.0f, 3.0f}, 1},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestEffect node;
        node.setLocalPosition(c.fieldBefore, 0, 0);
        enInterpolator curve;
        for (const enInterpolatorKey& k : c.keys) curve.addKey(k.time, k.value);
        curve.finalize(c.relative);
        ASSERT_NE(node.addInterpolator(curve, getFieldOffset(4), c.once), nullptr);
        EXPECT_NEAR(node.localMatrix.m[3][0], c.expected[0], 1e-4f);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            node.update(c.steps[i]);
            EXPECT_NEAR(node.localMatrix.m[3][0], c.expected[i + 1], 1e-4f) << "step " << i;
        }
        EXPECT_EQ(node.interpolators.size(), c.curvesLeft);
        node.removeAllInterpolators();
        // A looping curve gives the field back; a kept one has gone already and left its value.
        const float after = c.curvesLeft ? c.fieldBefore : c.expected.back();
        EXPECT_NEAR(node.localMatrix.m[3][0], after, 1e-4f);
    }
}

TEST_F(InterpolatorTest, BrokenCurvesWriteNothing) {
    struct Broken {
        const char* name;
        std::vector<enInterpolatorKey> keys;
    };
    const Broken cases[] = {
        {"no key", {}},
        {"one key", {{1, 5}}},
        {"period zero", {{0, 5}, {0, 7}}},
        {"period below zero", {{0, 5}, {-1, 7}}},
        {"period not a number", {{0, 5}, {std::nanf(""), 7}}},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        TestEffect node;
        node.setScale(6, 1, 1);
        enInterpolator curve;
        for (const enInterpolatorKey& k : c.keys) curve.addKey(k.time, k.value);
        curve.finalize(false);
        ASSERT_NE(node.addInterpolator(curve, getFieldOffset(0), true), nullptr);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(node.update(1.0f), 0u);
        EXPECT_EQ(node.item.scale[0], 6.0f);
        EXPECT_EQ(node.interpolators.size(), 1u);
    }
}

TEST_F(InterpolatorTest, AnEleventhKeyIsRefusedAndTheTenStay) {
    enInterpolator curve;
    for (int i = 0; i < 12; ++i) curve.addKey(static_cast<float>(i), static_cast<float>(i * 10));
    EXPECT_EQ(curve.keyCount, 10);
    EXPECT_EQ(curve.keys[9].value, 90.0f);
    EXPECT_EQ(log.Count("addKey"), 2);
    // The next member after the keys is untouched.
    EXPECT_EQ(curve.node, nullptr);
}

TEST_F(InterpolatorTest, SetupScalesTimesInModeZeroAndFinalizeChoosesAbsoluteOrRelative) {
    enInterpolator curve;
    const enInterpolatorKey keys[3] = {{0, 1}, {1, 2}, {2, 3}};
    curve.setup(0, 1, 4.0f, 1e6f, 3, keys, 2.9f);
    EXPECT_EQ(curve.keys[2].time, 8.0f);
    EXPECT_EQ(curve.reanchor, 2);
    EXPECT_EQ(curve.duration, 1e6f);
    enInterpolatorKey many[12];
    for (int i = 0; i < 12; ++i) many[i] = {static_cast<float>(i), 1.0f};
    curve.setup(1, 1, 4.0f, 1e6f, 12, many, 1e20f);  // more keys than it holds; a huge re-anchor
    EXPECT_EQ(curve.keyCount, 10);
    EXPECT_EQ(curve.reanchor, 0);
    EXPECT_EQ(curve.keys[9].time, 9.0f);

    enInterpolator relative = Curve({{0, 1}, {1, 2}}, true);
    EXPECT_EQ(relative.absolute, 0);
    EXPECT_EQ(relative.mode, 1);
    EXPECT_EQ(relative.scale, 1.0f);
    EXPECT_EQ(relative.duration, 100000.0f);
    EXPECT_EQ(relative.once, 0);
    EXPECT_EQ(Curve({{0, 1}, {1, 2}}, false).absolute, 1);
    // A fresh curve.
    const enInterpolator fresh;
    EXPECT_EQ(fresh.mode, 2);
    EXPECT_EQ(fresh.absolute, 2);
    EXPECT_EQ(fresh.keyCount, 0);
}

TEST_F(InterpolatorTest, SelectorsNameMembersAndUnknownOnesAreRefused) {
    struct Case {
        int32_t number;
        int32_t selector;
    };
    const Case cases[] = {{0, kFieldScaleX},        {1, kFieldScaleY},      {2, kFieldScaleZ},
                          {3, kFieldEmissiveAlpha}, {4, kFieldPositionX},   {5, kFieldPositionY},
                          {6, kFieldPositionZ},     {7, kFieldDiffuseRed},  {8, kFieldDiffuseGreen},
                          {9, kFieldDiffuseBlue},   {10, kFieldLightRange}, {11, kFieldMoverSpeed},
                          {12, kFieldNone},         {-1, kFieldNone},       {1 << 20, kFieldNone}};
    for (const Case& c : cases) EXPECT_EQ(getFieldOffset(c.number), c.selector) << c.number;
    EXPECT_EQ(log.Count("getFieldOffset"), 3);

    TestEffect node;
    float* fields[] = {&node.item.scale[0],
                       &node.item.scale[1],
                       &node.item.scale[2],
                       &node.item.d3dMaterial.emissive.a,
                       &node.localMatrix.m[3][0],
                       &node.localMatrix.m[3][1],
                       &node.localMatrix.m[3][2],
                       &node.item.d3dMaterial.diffuse.r,
                       &node.item.d3dMaterial.diffuse.g,
                       &node.item.d3dMaterial.diffuse.b};
    const enInterpolator curve = Curve({{0, 7}, {1, 7}});
    for (int32_t number = 0; number < 10; ++number) {
        ASSERT_NE(node.attachInterpolator(curve, getFieldOffset(number), 0.0f), nullptr) << number;
        EXPECT_EQ(*fields[number], 7.0f) << number;
    }
    // The light range and the mover speed are not members of a plain effect: nothing is bound.
    EXPECT_EQ(node.attachInterpolator(curve, kFieldLightRange, 0.0f), nullptr);
    EXPECT_EQ(node.attachInterpolator(curve, kFieldMoverSpeed, 0.0f), nullptr);
    EXPECT_EQ(node.attachInterpolator(curve, kFieldNone, 0.0f), nullptr);
    EXPECT_EQ(node.attachInterpolator(curve, 40, 0.0f), nullptr);
    EXPECT_EQ(node.attachInterpolator(curve, 48, 0.0f), nullptr) << "never a byte offset";
    EXPECT_EQ(node.interpolators.size(), 10u);
    // A class with a range binds it.
    TestEffect light;
    light.hasRange = true;
    ASSERT_NE(light.attachInterpolator(curve, kFieldLightRange, 0.0f), nullptr);
    EXPECT_EQ(light.range, 7.0f);
    // The emissive colour's three components (no field number reaches them).
    TestEffect glow;
    const std::pair<int32_t, float*> emissive[] = {{kFieldEmissiveRed, &glow.item.d3dMaterial.emissive.r},
                                                   {kFieldEmissiveGreen, &glow.item.d3dMaterial.emissive.g},
                                                   {kFieldEmissiveBlue, &glow.item.d3dMaterial.emissive.b}};
    for (const auto& [selector, field] : emissive) {
        ASSERT_NE(glow.attachInterpolator(curve, selector, 0.0f), nullptr) << selector;
        EXPECT_EQ(*field, 7.0f) << selector;
    }
    EXPECT_EQ(glow.attachInterpolator(curve, kFieldEmissiveBlue + 1, 0.0f), nullptr);
}

TEST_F(InterpolatorTest, AttachStartsAtTheGivenTimeAndLifeTimesCanBeMoved) {
    TestEffect node;
    enInterpolator* copy = node.attachInterpolator(Curve({{0, 0}, {4, 8}}), kFieldPositionY, 1.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(node.localMatrix.m[3][1], 2.0002f, 1e-4f);
    EXPECT_EQ(copy->node, &node);
    node.attachInterpolator(Curve({{0, 0}, {4, 8}}), kFieldPositionZ, 0.0f);
    node.changeInterpolatorsLifeTime(3.0f);
    node.update(0.0f);
    EXPECT_NEAR(node.localMatrix.m[3][1], 6.0f, 1e-4f);
    EXPECT_NEAR(node.localMatrix.m[3][2], 6.0f, 1e-4f);
}

TEST_F(InterpolatorTest, CopiesCarryEveryFieldAndTheirOwnReferenceToTheSavedOwner) {
    auto* owner = new TestEffect();
    RefProbe probe(owner);
    {
        enInterpolator curve;
        const enInterpolatorKey keys[2] = {{0, 1}, {1, 2}};
        curve.setup(1, 1, 1.0f, 1e6f, 2, keys, 1.0f);
        TestEffect* node = AddChild(*owner);
        float field = 3.0f;
        curve.bind(&field, node, 0.5f);
        EXPECT_EQ(curve.savedOwner, owner);
        EXPECT_EQ(probe.others(), 2u);  // the creator and the curve
        enInterpolator copy(curve);
        EXPECT_EQ(probe.others(), 3u);
        EXPECT_EQ(copy.time, 0.5f);
        EXPECT_EQ(copy.boundField, &field);
        EXPECT_EQ(copy.savedValue, 3.0f);
        enInterpolator assigned;
        assigned = copy;
        const enInterpolator& same = assigned;
        assigned = same;
        EXPECT_EQ(probe.others(), 4u);
        copy.boundField = nullptr;
        assigned.boundField = nullptr;
        curve.boundField = nullptr;
    }
    EXPECT_EQ(probe.others(), 1u);
    owner->Release();
}

TEST_F(InterpolatorTest, AReanchoringCurveStartsItsNodeAgainFromWhereItWasRelativeToItsOwner) {
    auto* owner = new TestEffect();
    owner->setLocalPosition(100, 0, 0);
    TestEffect* node = AddChild(*owner);
    node->AddRef();
    node->setLocalPosition(5, 0, 0);
    // A curve over the node's y with a period of 1 s that re-anchors at each wrap.
    enInterpolator curve;
    const enInterpolatorKey keys[2] = {{0, 0}, {1, 10}};
    curve.setup(1, 1, 1.0f, 1e6f, 2, keys, 1.0f);
    ASSERT_NE(node->attachInterpolator(curve, kFieldPositionY, 0.0f), nullptr);
    // The node leaves its owner (as a shot leaves its gun) and is moved away.
    node->detachFromOwner();
    node->setLocalPosition(500, 0, 0);
    owner->setLocalPosition(200, 0, 0);
    // At the wrap it is put back where it was relative to the owner, then left in the world.
    node->update(1.0f);
    ExpectVecNear(node->getWorldPosition(), {205, 0.001f, 0}, 1e-2f);
    EXPECT_EQ(node->owner, nullptr);
    EXPECT_TRUE(view.holds(node));
    EXPECT_TRUE(owner->children.empty());
    node->removeAllInterpolators();
    node->Release();
    owner->Release();
}

TEST(StaticInterpolator, LinearCurvesHoldOrLoopAtTheirEnd) {
    engine::enStaticInterpolatorKeysList list;
    list.addKey(0, 0);
    list.addKey(10, 2);
    engine::enStaticLinearInterpolator curve;
    curve.setKeys(list, false);
    EXPECT_FLOAT_EQ(curve.evaluate(1), 5);
    EXPECT_FLOAT_EQ(curve.evaluate(3), 10);
    EXPECT_FLOAT_EQ(curve.evaluate(-1), 0);
    curve.setKeys(list, true);
    EXPECT_FLOAT_EQ(curve.evaluate(3), 5);
    EXPECT_FLOAT_EQ(curve.evaluate(2), 0);

    engine::enStaticInterpolatorKeysList three;
    three.addKey(4, 1);
    three.addKey(8, 2);
    three.addKey(0, 4);
    curve.setKeys(three, false);
    EXPECT_FLOAT_EQ(curve.evaluate(0.5f), 4);  // before the first key's time: its value
    EXPECT_FLOAT_EQ(curve.evaluate(1.5f), 6);
    EXPECT_FLOAT_EQ(curve.evaluate(3), 4);
    EXPECT_FLOAT_EQ(curve.evaluate(9), 0);

    // Copies of the keys: changing the list later changes nothing.
    three.keys.clear();
    EXPECT_FLOAT_EQ(curve.evaluate(1.5f), 6);
    engine::enStaticInterpolatorKeysList copy;
    copy.assignKeys(list);
    EXPECT_EQ(copy.keys, list.keys);

    engine::enStaticLinearInterpolator empty;
    EXPECT_EQ(empty.evaluate(1), 0.0f);
    engine::enStaticInterpolatorKeysList single;
    single.addKey(3, 0);
    empty.setKeys(single, true);
    EXPECT_EQ(empty.evaluate(1), 3.0f);
}

}  // namespace
