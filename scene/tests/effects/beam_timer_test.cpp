// The beam follows both ends while its command runs and vanishes without one; the timer counts
// its periods, one per update.
#include <gtest/gtest.h>

#include "core/base/random.h"
#include "scene/effect_parameters.h"
#include "scene/effects/beam_effect.h"
#include "scene/effects/timer_effect.h"
#include "scene/tests/effects/geometry_test_support.h"

namespace {

using namespace geometrytest;
using scenetest::ExpectVecNear;

// Checks the beam and timer effects through their fields, copied vertex data and the renderer's
// draw lists, without comparing pixels. Each beam test calls setBeam first, then writes a command
// and target straight into the beam; update recomputes the corners from both ends and draw lists
// the item. The timer tests set the period and repeat count by hand or through the bank's setup
// functions, and watch what update returns.
class BeamTest : public GeometryTest {
protected:
    // Eight floats, 32 bytes: this must stay equal to the buffer's stride, or the raw copy below
    // would split vertices at the wrong places.
    struct Vertex {
        float x, y, z, n[3], u, v;
    };
    // Returns a copy, so a result taken before an update keeps the old corners. The beam needs its
    // 36-vertex buffer from setBeam before this is called.
    std::vector<Vertex> Vertices(enDirectFireEffect* beam) {
        std::vector<Vertex> out(36);
        std::memcpy(out.data(), beam->vertexBuffer->data.get(), sizeof(Vertex) * 36);
        return out;
    }
};

TEST_F(BeamTest, SetBeamPreparesTheItem) {
    auto* beam = new enDirectFireEffect();
    ASSERT_EQ(beam->setBeam(nullptr), 0);
    EXPECT_EQ(beam->item.vertexCount, 36u);
    EXPECT_EQ(beam->item.primitiveCount, 12u);
    EXPECT_EQ(beam->item.material, 8);
    EXPECT_EQ(beam->item.indexBuffer, nullptr);
    EXPECT_EQ(beam->item.primitiveType, gfx::kPtTriangleList);
    EXPECT_EQ(beam->vertexBuffer->stride(), 32u);
    beam->Release();
}

TEST_F(BeamTest, TheBeamFollowsBothEndsOnlyWhileItsCommandRuns) {
    auto* shooter = new scenetest::TestEffect();
    auto* target = new scenetest::TestEffect();
    shooter->setLocalPosition(0, 10, 0);
    target->setLocalPosition(0, 10, 100);
    auto* beam = new enDirectFireEffect();
    ASSERT_EQ(beam->setBeam(nullptr), 0);
    beam->setOwnerLink(shooter);
    shooter->addChild(beam);
    // The shooter's child reference keeps the beam alive from here on, so releasing the shooter at
    // the end is enough.
    beam->Release();

    // No command: no update (not even ageing) and no draw.
    EXPECT_EQ(beam->update(0.5f), 0u);
    EXPECT_FLOAT_EQ(beam->age, 0.0f);
    beam->draw();
    EXPECT_EQ(ListedAll(), 0u);

    beam->currentCommand.command = 1;
    beam->currentCommand.target = target;
    EXPECT_EQ(beam->update(0.5f), 0u);
    EXPECT_FLOAT_EQ(beam->age, 0.5f);
    auto v = Vertices(beam);
    ExpectVecNear({v[0].x, v[0].y, v[0].z}, {-1, 11, 0});  // corner 0
    ExpectVecNear({v[2].x, v[2].y, v[2].z}, {1, 9, 0});    // corner 2
    ExpectVecNear({v[7].x, v[7].y, v[7].z}, {-1, 11, 100});  // corner 4
    ExpectVecNear({v[35].x, v[35].y, v[35].z}, {1, 11, 100});  // corner 5
    // Six vertices make one face of the box; the same three checks on each show that every face
    // starts its texture coordinates afresh.
    for (int i = 0; i < 36; i += 6) {
        EXPECT_EQ(v[i + 1].u, 1.0f);
        EXPECT_EQ(v[i + 2].v, 1.0f);
        EXPECT_EQ(v[i + 5].u, 0.0f);
    }
    beam->draw();
    EXPECT_EQ(Listed(8), 1u);

    // Both ends move: the next update follows them.
    shooter->setLocalPosition(50, 10, 0);
    target->setLocalPosition(0, 30, 200);
    beam->update(0.1f);
    v = Vertices(beam);
    // The corner offsets stay along the world axes although the beam now runs at a slant: 50 - 1
    // and 10 + 1.
    ExpectVecNear({v[0].x, v[0].y, v[0].z}, {49, 11, 0});
    ExpectVecNear({v[7].x, v[7].y, v[7].z}, {-1, 31, 200});

    // The command ends: the beam stays as it was and is not drawn.
    renderer->clearDrawLists();
    beam->currentCommand.command = 0;
    shooter->setLocalPosition(0, 0, 0);
    beam->update(0.1f);
    // Following the shooter to the origin would have given -1 here.
    EXPECT_FLOAT_EQ(Vertices(beam)[0].x, 49);
    beam->draw();
    EXPECT_EQ(ListedAll(), 0u);
    shooter->Release();
    target->Release();
}

TEST_F(BeamTest, WithoutATargetTheBeamHasNoLength) {
    auto* beam = new enDirectFireEffect();
    // There is no owner either, so both ends fall on the same point and near corner 0 coincides
    // with far corner 4.
    ASSERT_EQ(beam->setBeam(nullptr), 0);
    beam->currentCommand.command = 1;
    beam->update(0.1f);
    const auto v = Vertices(beam);
    ExpectVecNear({v[7].x, v[7].y, v[7].z}, {v[0].x, v[0].y, v[0].z});
    beam->Release();
}

class TimerTest : public GeometryTest {};

TEST_F(TimerTest, PeriodsAreConsumedOnePerUpdate) {
    struct Case {
        float period;
        int32_t repeats;
        float dt;
        int finishesOn;  // 0: never within the run
    };
    const Case cases[] = {
        {0.6f, 2, 0.25f, 5},  // elapsed 0.75 on the third update, 0.15 + 0.5 on the fifth
        {0.6f, 1, 0.25f, 3},
        {0.1f, 3, 1.0f, 3},   // a long frame still consumes one period
        {0.5f, 0, 1.0f, 0},   // 0 repeats never meet 0 again
        {0.5f, -2, 1.0f, 0},
        {0.0f, 2, 0.0f, 0},   // nothing passes: a period of 0 is not exceeded
        {0.0f, 2, 0.01f, 2},
    };
    for (const Case& c : cases) {
        auto* timer = new enTimerEffect();
        timer->period = c.period;
        timer->repeatsLeft = c.repeats;
        scenetest::TestEffect* child = scenetest::AddChild(*timer);
        int finished = 0;
        // A timer that does not finish within 100 updates leaves finished at 0, which is what
        // finishesOn 0 expects.
        for (int i = 1; i <= 100 && !finished; ++i) {
            const uint32_t r = timer->update(c.dt);
            if (r == enTransform::kFinished) finished = i;
            else EXPECT_EQ(r, 0u);
        }
        EXPECT_EQ(finished, c.finishesOn) << c.period << " " << c.repeats << " " << c.dt;
        EXPECT_FLOAT_EQ(timer->age, 0.0f);
        EXPECT_EQ(child->draws, 0);
        EXPECT_EQ(timer->draw(), 0);
        EXPECT_EQ(ListedAll(), 0u);
        timer->Release();
    }
}

TEST_F(TimerTest, TheBankSetsPeriodsFromTheBlock) {
    enEffectParameters block;
    block.setFloat(enEffectParameters::kPeriodBase, 2.0f);
    block.setFloat(enEffectParameters::kPeriodSpread, 0.5f);
    block.setInt(enEffectParameters::kRepeatCount, 4);
    // Seeding twice with 7 lets the test take the same single draw that the setup takes, so r
    // predicts the random share of the spread.
    XSrand(7);
    const float r = static_cast<float>(XRand()) / 32767.0f;
    XSrand(7);
    enTimerEffect random;
    SetUpRandomTimer(random, block);
    EXPECT_FLOAT_EQ(random.period, 2.0f + r * 0.5f);
    EXPECT_EQ(random.repeatsLeft, 4);
    enTimerEffect byCommand;
    SetUpCommandTimer(byCommand, block, 6);
    // Here the command value scales the spread: 6 * 0.5 + 2 = 5. The repeat count is 1, not the
    // block's 4.
    EXPECT_FLOAT_EQ(byCommand.period, 5.0f);
    EXPECT_EQ(byCommand.repeatsLeft, 1);
    SetUpCommandTimer(byCommand, block, -1);  // read unsigned
    EXPECT_FLOAT_EQ(byCommand.period, 4294967295.0f * 0.5f + 2.0f);
}

}  // namespace
