// A beam drawn by the OpenGL device: seen from above, a band two units wide from the shooter to
// its target in the beam texture's colour; after the target moves, the band follows it.
#include <gtest/gtest.h>

#include "scene/effects/beam_effect.h"
#include "scene/tests/effects/effects_gl_test_support.h"

namespace {

using namespace effectsgltest;

TEST_F(EffectsPixelTest, TheBeamSpansFromShooterToTarget) {
    auto* shooter = new scenetest::TestEffect();
    auto* target = new scenetest::TestEffect();
    shooter->setLocalPosition(-4, 0, -8);
    target->setLocalPosition(-4, 0, 8);
    auto* beam = new enDirectFireEffect();
    ASSERT_EQ(beam->setBeam(blue), 0);
    beam->setOwnerLink(shooter);
    shooter->addChild(beam);
    beam->Release();
    beam->currentCommand.command = 1;
    beam->currentCommand.target = target;
    beam->update(0.1f);

    const uint32_t background = 0xFF202040u, beamColour = 0xFF40C0FFu;
    std::vector<uint32_t> p = Frame("beam_straight.png", [&] { beam->draw(); });
    for (float z : {-6.0f, 0.0f, 6.0f}) {
        EXPECT_TRUE(Near(At(p, -4, z), beamColour)) << z << " " << std::hex << At(p, -4, z);
        EXPECT_TRUE(Near(At(p, -4.5f, z), beamColour)) << z << " " << std::hex << At(p, -4.5f, z);
        EXPECT_TRUE(Near(At(p, -1.5f, z), background)) << z << " " << std::hex << At(p, -1.5f, z);
        EXPECT_TRUE(Near(At(p, -6.5f, z), background)) << z << " " << std::hex << At(p, -6.5f, z);
    }
    EXPECT_TRUE(Near(At(p, -4, 10.5f), background)) << std::hex << At(p, -4, 10.5f);

    // The target moves to the right: the far end of the band follows it.
    target->setLocalPosition(8, 0, 8);
    beam->update(0.1f);
    p = Frame("beam_moved.png", [&] { beam->draw(); });
    EXPECT_TRUE(Near(At(p, 8, 7.5f), beamColour)) << std::hex << At(p, 8, 7.5f);
    EXPECT_TRUE(Near(At(p, 2, 0), beamColour)) << std::hex << At(p, 2, 0);
    EXPECT_TRUE(Near(At(p, -4, 7.5f), background)) << std::hex << At(p, -4, 7.5f);

    // The command ends: nothing is drawn.
    beam->currentCommand.command = 0;
    p = Frame("beam_ended.png", [&] { beam->draw(); });
    EXPECT_TRUE(Near(At(p, 2, 0), background)) << std::hex << At(p, 2, 0);
    shooter->Release();
    target->Release();
}

}  // namespace
