// The sample planet drawn by the renderer through the battlefield view on the OpenGL drawing
// layer (SDL's offscreen driver), with reflective water: the camera aimed at a hex sees that hex's
// look in the middle of the frame: the sea blue, the ice bright, the plains their green, and a
// unit its side's colour. Frames are written as PNGs to the folder named by QRV_TEST_PICTURES.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/mesh/mesh_file_writer.h"
#include "core/mesh/mesh_resources.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/mesh/mesh_test_support.h"
#include "core/tests/support/png_picture.h"
#include "scene/battlefield/battlefield_view.h"
#include "scene/camera/camera_slot.h"
#include "scene/models/mesh_instance.h"
#include "scene/terrain/terrain_links.h"
#include "scene/tests/terrain/terrain_test_support.h"

namespace {

namespace gfx = plat::gfx;
using meshtest::SkinVertex;

// A flat plate 40 units across, 2 above its feet, facing up from both sides: one part, no motion.
enSkinFile Plate() {
    enSkinFile file;
    file.secondCount = 1;
    file.nodes.resize(1);
    file.nodes[0] = {-1, -1, -1, "body", {}, 1};
    file.keys = {{{{}, {0, 0, 0}}}};
    file.animations[0] = {0, 0, 1};
    std::vector<SkinVertex> v = {{-20, 2, -20, 0, 1, 0, 0, 1, 0},
                                 {20, 2, -20, 0, 1, 0, 1, 1, 0},
                                 {20, 2, 20, 0, 1, 0, 1, 0, 0},
                                 {-20, 2, 20, 0, 1, 0, 0, 0, 0}};
    file.geometry = meshtest::Geometry(v, {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3});
    return file;
}

class BattlefieldGlTest : public devtest::GlDeviceTest {
protected:
    void TearDown() override {
        SetRendererView(nullptr);
        SetTerrainResourceManager(nullptr);
        SetWaterShadingLevel(-1);
        devtest::GlDeviceTest::TearDown();
    }
};

struct HexCase {
    const char* what;
    int32_t col, row;
    bool (*looks)(int r, int g, int b);
};

TEST_F(BattlefieldGlTest, TheHexInTheMiddleOfTheFrameShowsItsLook) {
    WriteData("halftone.dds", devtest::SolidDds(4, 4, 0xFF808080u));
    // The shaded water's pixel program as the game folder carries it.
    const auto waterProgram = plat::ReadWholeFile(qrvtest::SourcePath("content/textures/waterPS_14.nvv").string());
    ASSERT_TRUE(waterProgram.has_value());
    WriteData("waterPS_14.nvv", *waterProgram);
    WriteData("plate.rmd", WriteRigidSkinnedMeshFile(Plate()));
    WriteText("plate.rmd.ini",
              "[skin]\r\n[[Nation0]]\r\nNotDamaged = blue.dds\r\n[[Nation1]]\r\nNotDamaged = red.dds\r\n");
    WriteData("blue.dds", devtest::SolidDds(4, 4, 0xFF2040E0u));
    WriteData("red.dds", devtest::SolidDds(4, 4, 0xFFE04020u));
    WriteData("not_damaged.dds", devtest::SolidDds(4, 4, 0xFFFFFFFFu));
    WriteData("environment_map.dds", devtest::SolidDds(4, 4, 0xFF808080u));
    WriteData("black.dds", devtest::SolidDds(4, 4, 0xFF000000u));
    MakeGlDevice([](enResourceManager& r) { RegisterMeshResources(r); });
    SetTerrainResourceManager(resources.get());
    SetWaterShadingLevel(1);
    {
        enRenderer renderer(*device);
        renderer.setShadowQuality(false, 0);
        renderer.waterShading = true;
        ASSERT_TRUE(renderer.reflectiveWater());
        enBattlefieldView view;
        const std::vector<uint8_t> section = SerializeTerrainSection(terraintest::SampleSection());
        ASSERT_TRUE(view.loadTerrain(section.data(), section.size()));
        ASSERT_NE(view.placeUnit("plate.rmd", 8, 6, 1, 1), nullptr);
        ASSERT_NE(view.placeUnit("plate.rmd", 10, 4, 2, 2), nullptr);
        renderer.camera = &view.cameraSlot();
        SetRendererView(&view);
        device->setClearColorArgb(view.backgroundColor());  // the sky the water reflects
        view.cameraSlot().setViewport({0, 0, kGlWidth, kGlHeight, 0, 1}, enRenderer::kFieldOfView,
                                      enRenderer::kNearPlane, enRenderer::kFarPlane);

        const HexCase cases[] = {
            {"sea", 20, 4, [](int r, int g, int b) { return b > r + 10; }},
            {"ice", 20, 0, [](int r, int g, int b) { return r > 170 && g > 170 && b > 170; }},
            {"plains", 8, 4, [](int r, int g, int b) { return g > r + 20 && g > b + 40; }},
            {"first side's unit", 8, 6, [](int r, int g, int b) { return b > r + 40 && b > g + 20; }},
            {"second side's unit", 10, 4, [](int r, int g, int b) { return r > b + 40 && r > g + 20; }},
        };
        for (const HexCase& c : cases) {
            view.aimAtHex(c.col, c.row, 150.0f, 1.2f, 0.0f);
            const gfx::Vec3 centre = view.pixelOf(view.hexCentre(c.col, c.row));
            EXPECT_NEAR(centre.x, kGlWidth / 2.0f, 1.0f) << c.what;
            EXPECT_NEAR(centre.y, kGlHeight / 2.0f, 1.0f) << c.what;
            const uint32_t passes = renderer.reflectionPasses;
            renderer.drawFrame();
            EXPECT_EQ(renderer.reflectionPasses, passes + 1) << c.what;
            const std::vector<uint32_t> p = ReadBack();
            if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
                const std::string path = std::string(folder) + "/battlefield_" + std::to_string(c.col) + "_" +
                                         std::to_string(c.row) + ".png";
                EXPECT_TRUE(qrvtest::WritePng(path, p, kGlWidth, kGlHeight));
            }
            const uint32_t pixel = p[static_cast<size_t>(kGlHeight / 2) * kGlWidth + kGlWidth / 2];
            const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
                      b = static_cast<int>(pixel & 0xFF);
            EXPECT_TRUE(c.looks(r, g, b)) << c.what << ": " << r << ", " << g << ", " << b;
        }
        SetRendererView(nullptr);
        renderer.camera = nullptr;
    }
}

}  // namespace
