// The engine's camera factories: the main and the patch camera are made as scene cameras of their
// roles, driven through core's camera slot, and forgotten when their slots go.
#include <gtest/gtest.h>

#include <cstring>

#include "core/engine/engine_slots.h"
#include "scene/camera/camera.h"
#include "scene/camera/camera_links.h"
#include "scene/camera/camera_slot.h"
#include "scene/tests/terrain/terrain_test_support.h"

namespace {

namespace gfx = plat::gfx;

// Each test runs with the real camera factories in the engine's global table. The constructor
// copies the table before InstallCameras changes it, and the destructor puts the copy back, so
// that later tests find the factories they had before.
class CameraSlotTest : public terraintest::TerrainTest {
protected:
    CameraSlotTest() {
        saved = gEngineFactories;
        InstallCameras();
    }
    ~CameraSlotTest() override {
        gEngineFactories = saved;
        SetCameraMap(nullptr);
    }
    enEngineFactories saved;
};

TEST_F(CameraSlotTest, TheFactoriesMakeTheMainAndThePatchCameraInTheirRoles) {
    std::unique_ptr<enCameraSlot> main = gEngineFactories.camera();
    ASSERT_NE(MainCamera(), nullptr);
    // The upcast matters: the link hands out the base view camera, so both pointers must be of
    // that type before their addresses can show that they are one object.
    EXPECT_EQ(&MainSceneCamera(), static_cast<enViewCamera*>(MainCamera()));
    EXPECT_FALSE(MainCamera()->patchCamera);
    std::unique_ptr<enCameraSlot> patch = gEngineFactories.secondCamera();
    ASSERT_NE(PatchCamera(), nullptr);
    EXPECT_TRUE(PatchCamera()->patchCamera);
    EXPECT_EQ(&SecondSceneCamera(), static_cast<enViewCamera*>(PatchCamera()));

    // What the engine and the renderer call.
    main->setLimits(0.35f, 1.5f, 100.0f, 900.0f);
    EXPECT_FLOAT_EQ(MainCamera()->minPitch, 0.35f);
    EXPECT_FLOAT_EQ(MainCamera()->maxPitch, 1.5f);
    EXPECT_FLOAT_EQ(MainCamera()->minHeightAboveGround, 100.0f);
    EXPECT_FLOAT_EQ(MainCamera()->maxHeight, 900.0f);
    main->setViewport({0, 0, 800, 600, 0, 1}, enCamera::kFieldOfView, 9.9f, 10000.0f);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(main->viewportSize(&w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_FLOAT_EQ(main->projectionMatrix().m[0][0], MainCamera()->projection.m[0][0]);

    // The flipped y axis and the height of -40 make a matrix that a clamped placement would
    // change, given the minimum of 100 set above. It can still be inverted, so the view matrix
    // must be its exact inverse.
    gfx::Matrix mirrored = gfx::MatrixTranslation(10.0f, -40.0f, 20.0f);
    mirrored.m[1][1] = -1.0f;
    main->setWorldMatrixUnclamped(mirrored);  // no floor, no clamp
    scenetest::ExpectMatrixNear(main->worldMatrix(), mirrored);
    gfx::Matrix inverse;
    gfx::MatrixInverse(mirrored, &inverse);
    scenetest::ExpectMatrixNear(main->viewMatrix(), inverse);

    main->setWorldMatrixUnclamped(gfx::MatrixIdentity());
    main->rotateYaw(0.5f);
    EXPECT_EQ(main->worldMatrix(), gfx::MatrixIdentity());  // turning needs the view's map

    // The slots go one at a time, which shows that dropping the main camera's slot clears its own
    // link and leaves the patch camera's alone.
    main.reset();
    EXPECT_EQ(MainCamera(), nullptr);
    EXPECT_NE(PatchCamera(), nullptr);
    patch.reset();
    EXPECT_EQ(PatchCamera(), nullptr);
}

}  // namespace
