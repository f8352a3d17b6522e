// A ring from the ring builder drawn by the OpenGL device through its vertex kind: seen from
// above, the band between the two radii takes the ring's colour, the middle and the outside stay
// the background.
#include <gtest/gtest.h>

#include <cmath>

#include "core/gfx/shaders/surf_shader_program.h"
#include "scene/effects/builders/geometry_builders.h"
#include "scene/effects/geometry/geometry_effect.h"
#include "scene/tests/effects/effects_gl_test_support.h"

namespace {

using namespace effectsgltest;

TEST_F(EffectsPixelTest, ARingIsDrawnBetweenItsRadii) {
    auto* ring = new enGeometryEffect();
    buildRingGeometry(*ring, 6, 4, 1.5f, "", {1, 0.5f, 0, 1});
    ASSERT_NE(ring->mesh, nullptr);
    ring->item.textures[0] = white;
    ring->setMaterial(2);
    gfx::Material material;
    material.emissive = {1, 1, 1, 1};
    ring->setMaterialColors(material);
    ring->setLocalPosition(2, 0, -1);
    const std::vector<uint32_t> p = Frame("geometry_ring.png", [&] { ring->draw(); });
    const uint32_t background = 0xFF202040u;
    const uint32_t orange = 0xFFFF8000u;
    for (float a : {0.0f, 1.0f, 2.5f, 4.0f, 5.5f}) {
        const float x = 2 + 8 * std::cos(a), z = -1 + 8 * std::sin(a);
        EXPECT_TRUE(Near(At(p, x, z), orange, 4)) << a << " " << std::hex << At(p, x, z);
    }
    EXPECT_TRUE(Near(At(p, 2, -1), background)) << std::hex << At(p, 2, -1);
    EXPECT_TRUE(Near(At(p, 2 + 3.5f, -1), background)) << std::hex << At(p, 5.5f, -1);
    EXPECT_TRUE(Near(At(p, 2 + 11.5f, -1), background)) << std::hex << At(p, 13.5f, -1);
    ring->Release();
}

// A surf strip is built on the shore line itself; its program moves the inner edge by its shift
// (from the first parameter) and the outer one by the shift and the spread (from the second),
// along the side vector.
TEST_F(EffectsPixelTest, TheSurfProgramSpreadsTheStripOffTheShoreLine) {
    auto* strip = new enGeometryEffect();
    enStripGeometryRecord record;
    record.polylines = {{{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}}};
    buildStripGeometry(*strip, record);
    ASSERT_NE(strip->mesh, nullptr);
    strip->item.textures[0] = white;
    strip->setMaterial(2);
    // The side vector is (0, 0, -1): parameters -18 and 15 put the inner edge at z = 6; the outer
    // one, which the curves would put at z = 1, stays on the line at z = 0.
    strip->item.shaderParameters[0] = -18;
    strip->item.shaderParameters[1] = 15;
    strip->item.shaderParameters[2] = 10;
    ASSERT_FLOAT_EQ(SurfVertexShift(-18, 15, 0), -6);
    ASSERT_FLOAT_EQ(SurfVertexShift(-18, 15, 1), 0);
    const std::vector<uint32_t> p = Frame("geometry_surf.png", [&] { strip->draw(); });
    const uint32_t grey = 0xFF808080u;  // the emissive 0.5 of the strip's material
    const uint32_t background = 0xFF202040u;
    for (float x : {-8.0f, -3.0f, 4.0f}) {
        EXPECT_TRUE(Near(At(p, x, 3.5f), grey, 4)) << x << " " << std::hex << At(p, x, 3.5f);
        // Between the line and where the curves alone would put the outer edge: foam, not water.
        EXPECT_TRUE(Near(At(p, x, 0.5f), grey, 4)) << x << " " << std::hex << At(p, x, 0.5f);
        EXPECT_TRUE(Near(At(p, x, -1), background)) << x << " " << std::hex << At(p, x, -1);
        EXPECT_TRUE(Near(At(p, x, 8), background)) << x << " " << std::hex << At(p, x, 8);
    }
    strip->Release();
}

}  // namespace
