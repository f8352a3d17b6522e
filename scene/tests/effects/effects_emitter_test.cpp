// The effects emitter: emission counts by rate and frame, the water-only condition, suspension,
// kinds that make nothing, and hostile rates.
#include <gtest/gtest.h>

#include <limits>

#include "scene/effects/bounding_box.h"
#include "scene/effects/effects_emitter.h"
#include "scene/effects/effects_map_link.h"
#include "scene/terrain/map.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace scenetest;

class EffectsEmitterTest : public SceneTest {
protected:
    EffectsEmitterTest() {
        emitter = new enEffectsEmitter();
        emitter->emittedKind = 77;
        emitter->setLocalPosition(10, 0, 5);
    }
    ~EffectsEmitterTest() override {
        emitter->Release();
        SetEffectsMap(nullptr);
    }
    size_t Emitted() const { return factory.created.size(); }

    enEffectsEmitter* emitter = nullptr;
};

TEST_F(EffectsEmitterTest, EmissionsFollowTheRateAcrossFrames) {
    struct Case {
        float rate;
        std::vector<float> frames;
        std::vector<size_t> emittedAfter;
    };
    const Case cases[] = {
        // Four a second in frames of an eighth: every second frame; a frame of 0.5 s makes two.
        {4, {0.125f, 0.125f, 0.125f, 0.125f, 0.5f}, {0, 1, 1, 2, 4}},
        {4, {0.1f, 0.1f, 0.1f}, {0, 0, 1}},
        {0, {1, 10, 100}, {0, 0, 0}},
        {-2, {1, 10}, {0, 0}},
        {std::numeric_limits<float>::quiet_NaN(), {1, 10}, {0, 0}},
        // A rate a script made absurd: a bounded number per frame.
        {1e30f, {1}, {enEffectsEmitter::kMaxEmissionsPerFrame}},
    };
    for (const Case& c : cases) {
        factory.created.clear();
        emitter->rate = c.rate;
        emitter->clock = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(emitter->update(c.frames[i]), 0u);
            EXPECT_EQ(Emitted(), c.emittedAfter[i]) << c.rate << " frame " << i;
        }
        if (!(c.rate > 0)) {
            EXPECT_EQ(emitter->clock, 0.0f);
        }
        view.clear();
    }
}

TEST_F(EffectsEmitterTest, EmittedEffectsGoIntoTheWorldWhereTheEmitterStands) {
    emitter->rate = 1;
    emitter->update(1.0f);
    ASSERT_EQ(factory.created, std::vector<int32_t>{77});
    // The emitter was the parent and hands no parameter block.
    EXPECT_EQ(factory.blocks[0], enEffectParameters{});
    EXPECT_TRUE(emitter->children.empty());
    ASSERT_EQ(view.world.size(), 1u);
    enTransform* effect = view.world[0];
    EXPECT_EQ(effect->owner, nullptr);
    EXPECT_EQ(effect->refCount, 1u);  // the world's alone
    ExpectVecNear(effect->getWorldPosition(), {10, 0, 5});
    ExpectVecNear(emitter->worldPosition, {10, 0, 5});
    ExpectVecNear(emitter->localBox->minimum, {-100, 0, -100});
    ExpectVecNear(emitter->localBox->maximum, {100, 10, 100});
    // Emitted effects outlive the emitter.
    emitter->Release();
    emitter = new enEffectsEmitter();
    EXPECT_EQ(view.world.size(), 1u);
}

TEST_F(EffectsEmitterTest, AKindThatMakesNothingEmitsNothingQuietly) {
    factory.refused[77] = true;
    emitter->rate = 10;
    EXPECT_EQ(emitter->update(1.0f), 0u);
    EXPECT_EQ(Emitted(), 10u);
    EXPECT_TRUE(view.world.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(EffectsEmitterTest, OverWaterOnlyWaitsForWaterAndLaysItsEffectsOnIt) {
    enMap map;  // no height field: the ground stands at 0.2
    map.waterLevel = -1;
    SetEffectsMap(&map);
    emitter->workingCondition = enEffectsEmitter::kOverWaterOnly;
    emitter->rate = 2;
    // Tilted: the emitted effect starts with the emitter's slanted axes.
    emitter->setLocalOrientation(gfx::Vec3Normalize({0, 1, 1}), gfx::Vec3Normalize({0, 1, -1}));
    emitter->update(1.0f);
    EXPECT_EQ(Emitted(), 0u);
    EXPECT_EQ(emitter->clock, 0.0f);  // the clock waits too
    // The ground is now at most 0.2 above the water.
    map.waterLevel = 0;
    emitter->update(0.5f);
    ASSERT_EQ(Emitted(), 1u);
    enTransform* effect = view.world[0];
    ExpectVecNear(effect->getWorldPosition(), {10, 0.1f, 5});
    const gfx::Matrix m = effect->getLocalMatrix();
    ExpectVecNear({m.m[2][0], m.m[2][1], m.m[2][2]}, {0, 0, 1});
    ExpectVecNear({m.m[1][0], m.m[1][1], m.m[1][2]}, {0, 1, 0});
    // Placed without a new filing in the world.
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "reinsert"), 0);
}

TEST_F(EffectsEmitterTest, ASuspendedEmitterStopsItsClockAndGoesOnWhereItStood) {
    emitter->rate = 4;
    emitter->update(0.125f);
    emitter->suspend();
    for (int i = 0; i < 10; ++i) emitter->update(0.125f);
    EXPECT_EQ(Emitted(), 0u);
    EXPECT_FLOAT_EQ(emitter->clock, 0.125f);
    emitter->resume();
    emitter->update(0.125f);
    EXPECT_EQ(Emitted(), 1u);
}

TEST_F(EffectsEmitterTest, TheEmitterEndsWithItsLifeAndDrawsOnlyItsChildren) {
    emitter->rate = 1;
    emitter->lifeTime = 1.5f;
    EXPECT_EQ(emitter->update(1.0f), 0u);
    EXPECT_EQ(emitter->update(1.0f), enTransform::kFinished);
    EXPECT_EQ(Emitted(), 1u);
    emitter->item.primitiveCount = 6;
    EXPECT_EQ(emitter->draw(), 0);
    EXPECT_EQ(emitter->item.primitiveCount, 0u);
    EXPECT_EQ(emitter->prepareRender(), 0);
}

}  // namespace
