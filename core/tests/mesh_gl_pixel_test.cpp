// A rigid skinned model loaded through the resource manager, posed by its animation and drawn on
// the OpenGL drawing layer (SDL's offscreen driver, Mesa llvmpipe) through shader kind 0, with
// the side texture of its skin; the pixels are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/device.h"
#include "core/index_buffer.h"
#include "core/mesh_resources.h"
#include "core/rigid_skinned_mesh.h"
#include "core/tests/gl_test_window.h"
#include "core/tests/mesh_test_support.h"
#include "core/texture.h"
#include "core/texture_skin.h"
#include "core/vertex_buffer.h"
#include "platform/gfx/gl_gfx_device.h"
#include "platform/input/input_system.h"
#include "platform/window/main_window.h"

namespace {

using namespace meshtest;

constexpr int32_t kWidth = 128;
constexpr int32_t kHeight = 96;

// A body square that follows node 0 and a turret square that follows node 1; the turret slides
// two units to the right from key 0 to key 1.
enSkinFile SlidingTurret() {
    enSkinFile file;
    file.nodes.resize(2);
    file.nodes[0] = {1, -1, -1, "body", {}, 0};
    file.nodes[1] = {-1, -1, 0, "turret", {}, 1};
    file.keys = {{{{}, {0, 0, 0}}, {{}, {0, 0, 0}}}, {{{}, {0, 0, 0}}, {{}, {2, 0, 0}}}};
    file.animations[0] = {0, 1, 1};
    std::vector<SkinVertex> v;
    auto square = [&](float x0, float y0, float x1, float y1, float node) {
        v.push_back({x0, y0, 0, 0, 0, -1, 0, 1, node});
        v.push_back({x1, y0, 0, 0, 0, -1, 1, 1, node});
        v.push_back({x1, y1, 0, 0, 0, -1, 1, 0, node});
        v.push_back({x0, y1, 0, 0, 0, -1, 0, 0, node});
    };
    square(-3, -1, -1, 1, 0.0f);
    square(0, -0.5f, 1, 0.5f, 4.0f);
    file.geometry = Geometry(v, {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6});
    return file;
}

class MeshGlTest : public devtest::DeviceTest {
protected:
    void TearDown() override {
        resources.reset();
        device.reset();
    }

    void MakeGlDevice() {
        plat::MainWindow* window = devtest::OffscreenGlWindow(kWidth, kHeight);
        ASSERT_NE(window, nullptr);
        files = std::make_unique<enFileSystemManager>(dataDir() + "\\*.dat", dataDir());
        resources = std::make_unique<enResourceManager>(*files);
        std::string error;
        std::unique_ptr<gfx::System> gl = gfx::CreateGlSystem(window->nativeHandle(), &error);
        ASSERT_NE(gl, nullptr) << error;
        glHost.window = window;
        device = std::make_unique<enDevice>(std::move(gl), &glHost, resources.get());
        RegisterDeviceResources(*resources, *device);
        RegisterMeshResources(*resources);
        device->init(true, kWidth, kHeight);
        ASSERT_NE(device->d3dDevice(), nullptr);
        enVideoMode mode;
        mode.width = kWidth;
        mode.height = kHeight;
        mode.bitsPerPixel = 32;
        ASSERT_EQ(device->changeVideoMode(&mode), 0);
    }

    std::vector<uint32_t> ReadBack() {
        std::shared_ptr<gfx::Surface> back, copy;
        EXPECT_EQ(device->getBackBuffer(&back), 0);
        EXPECT_EQ(device->d3dDevice()->createImageSurface(kWidth, kHeight, gfx::kFmtA8R8G8B8, &copy), 0);
        EXPECT_EQ(device->d3dDevice()->copyRects(*back, {}, *copy, {}), 0);
        gfx::LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * kWidth], locked.bits + y * locked.pitch, kWidth * 4);
        copy->unlockRect();
        return pixels;
    }

    static bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
                tolerance)
                return false;
        }
        return true;
    }

    devtest::WindowHost glHost;
};

TEST_F(MeshGlTest, AnAnimatedRigidSkinnedModelDrawsThroughShaderKindZero) {
    WriteData("turret.rmd", WriteRigidSkinnedMeshFile(SlidingTurret()));
    WriteText("turret.rmd.ini", "[skin]\r\n[[Nation0]]\r\nNotDamaged = green.dds\r\n");
    WriteData("green.dds", devtest::SolidDds(8, 8, 0xFF20C040u));
    WriteData("not_damaged.dds", devtest::SolidDds(8, 8, 0xFFFFFFFFu));
    MakeGlDevice();

    enResource* loaded = nullptr;
    ASSERT_EQ(resources->getResource("turret.rmd", &loaded, 0, true), 0);
    auto* mesh = dynamic_cast<enRigidSkinnedMesh*>(loaded);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->skin, nullptr);
    enTexture *side = nullptr, *damage = nullptr;
    ASSERT_EQ(mesh->skin->getTexture(&side, &damage, 1, 0), 0);

    // One loop, past its end: the pose holds the last key, the turret two units to the right.
    enAnimationState state;
    state.loops = 1;
    state.time = 3 * kAnimationKeySeconds;
    std::vector<gfx::Matrix> pose(2), bones(2);
    mesh->updatePose(state, pose.data());
    EXPECT_EQ(state.key, 1.0f);
    mesh->getBoneMatrices(pose.data(), bones.data());

    enRenderItem item;
    item.textures[0] = side;
    item.vertexBuffer = mesh->vertexBuffer;
    item.indexBuffer = mesh->indexBuffer;
    item.material = 2;  // texture x diffuse
    item.vertexShader = 0;
    item.pixelShader = 16;
    item.vertexCount = mesh->vertexBuffer->vertexCount();
    item.primitiveCount = mesh->indexBuffer->getIndexCount() / 3;
    item.d3dMaterial.emissive = {1, 1, 1, 1};  // lit white without any scene light
    item.boneCount = 2;
    item.bones = bones.data();
    // View and projection in constant rows: x -4..4 and y -3..3 fill the 128 x 96 target.
    item.transforms[1] = gfx::MatrixTranspose(gfx::MatrixOrthoOffCenterLH(-4, 4, -3, 3, -1, 1));

    device->setClearColorArgb(0xFF101010u);
    ASSERT_EQ(device->checkDevice(), 0);
    device->clear();
    device->beginScene();
    device->setItemStates(item);
    EXPECT_EQ(device->drawItem(item), 0);
    device->endScene();

    const std::vector<uint32_t> p = ReadBack();
    auto at = [&](float x, float y) {
        const int px = static_cast<int>((x + 4) * 16), py = static_cast<int>((3 - y) * 16);
        return p[static_cast<size_t>(py) * kWidth + px];
    };
    EXPECT_TRUE(Near(at(-2, 0), 0xFF20C040u)) << std::hex << at(-2, 0);      // the body
    EXPECT_TRUE(Near(at(2.5f, 0), 0xFF20C040u)) << std::hex << at(2.5f, 0);  // the turret where it slid
    EXPECT_TRUE(Near(at(0.5f, 0), 0xFF101010u)) << std::hex << at(0.5f, 0);  // where it started
    EXPECT_TRUE(Near(at(2.5f, 1.5f), 0xFF101010u)) << std::hex << at(2.5f, 1.5f);
    mesh->Release();
}

}  // namespace
