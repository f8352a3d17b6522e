// The dummy effect draws its children and nothing of its own: what reaches the renderer's draw
// lists on the null device, and the frame the OpenGL device draws from them (read back, and
// written as a PNG to the folder named by QRV_TEST_PICTURES when that is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/device_resources.h"
#include "core/gfx/textures/texture.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "scene/camera/dummy_effect.h"
#include "scene/tests/scene_test_support.h"

// Mesa keeps allocations of its drivers for the whole process; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libGLX_mesa\nleak:libdbus-1.so\n";
}

namespace {

using namespace scenetest;

struct ColoredVertex {  // vertex format 7: position, colour, two coordinate pairs
    float x, y, z;
    float r, g, b, a;
    float u0, v0, u1, v1;
};
static_assert(sizeof(ColoredVertex) == 44);

// A unit square of one colour, drawn through the vertex program that reads the render matrix
// (shader kind 5) and material 2 (texture x vertex colour, draw list 2).
class QuadEffect : public enEffect {
public:
    QuadEffect(enResourceManager& resources, enTexture* white, gfx::ColorValue colour) {
        if (CreateVertexBufferResource(resources, &buffer_, 7, 4) != 0) return;
        ColoredVertex* v = nullptr;
        buffer_->lock(reinterpret_cast<uint8_t**>(&v));
        const float corners[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
        for (int i = 0; i < 4; ++i)
            v[i] = {corners[i][0], corners[i][1], 0, colour.r, colour.g, colour.b, 1, 0, 0, 0, 0};
        buffer_->unlock(true);
        item.vertexBuffer = buffer_;
        item.textures[0] = white;
        item.material = 2;
        item.vertexShader = 5;
        item.primitiveType = gfx::kPtTriangleStrip;
        item.vertexCount = 4;
        item.primitiveCount = 2;
    }
    ~QuadEffect() override {
        if (buffer_) buffer_->Release();
    }
    int32_t prepareRender() override { return 0; }
    int32_t draw() override {
        item.transforms[1] = gfx::MatrixTranspose(computeRenderMatrix(false, false, 0, 0, false));
        const gfx::Matrix world = getWorldMatrix();
        item.position = {world.m[3][0], world.m[3][1], world.m[3][2]};
        if (gRenderer) gRenderer->addToDrawList(&item, true, true);
        return 0;
    }

private:
    enVertexBuffer* buffer_ = nullptr;
};

// The scene of both tests: a dummy at (0.5, 0, 0) holding a red square at (-2, 1), a green one at
// (1, 1) stretched twice as wide, and below the green one a yellow one two units down.
struct Scene {
    Scene(enResourceManager& resources, enTexture* white) {
        dummy = new enDummyEffect();
        dummy->setLocalPosition(0.5f, 0, 0);
        red = Add(*dummy, new QuadEffect(resources, white, {1, 0, 0, 1}), {-2, 1, 0});
        green = Add(*dummy, new QuadEffect(resources, white, {0, 1, 0, 1}), {1, 1, 0});
        green->setScale(2, 1, 1);
        yellow = Add(*green, new QuadEffect(resources, white, {1, 1, 0, 1}), {0, -2, 0});
    }
    ~Scene() { dummy->Release(); }
    static QuadEffect* Add(enTransform& owner, QuadEffect* child, gfx::Vec3 at) {
        child->setLocalPosition(at.x, at.y, at.z);
        child->setOwnerLink(&owner);
        owner.addChild(child);
        child->Release();
        return child;
    }

    enDummyEffect* dummy;
    QuadEffect* red;
    QuadEffect* green;
    QuadEffect* yellow;
};

// The camera of both tests: looking along +z, 8 x 6 units on screen (16 pixels a unit).
void SetUpCamera(FakeCamera& camera) {
    camera.view = gfx::MatrixLookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    camera.projection = gfx::MatrixOrthoLH(8, 6, 1, 100);
    camera.width = 128;
    camera.height = 96;
}

class DummyEffectDrawTest : public devtest::DeviceTest {
protected:
    void SetUp() override {
        WriteData("white.dds", devtest::SolidDds(4, 4, 0xFFFFFFFFu));
        MakeDevice(devtest::DefaultConfig(), true);
        SetUpCamera(camera);
        SetSceneCameras(&camera, nullptr);
        enResource* loaded = nullptr;
        ASSERT_EQ(resources->getResource("white.dds", &loaded, 0, true), 0);
        white = static_cast<enTexture*>(loaded);
    }
    void TearDown() override {
        SetSceneCameras(nullptr, nullptr);
        if (white) white->Release();
    }

    FakeCamera camera;
    enTexture* white = nullptr;
};

TEST_F(DummyEffectDrawTest, OnlyTheChildrenReachTheDrawListsInTheirOrder) {
    enRenderer renderer(*device);
    Scene scene(*resources, white);
    EXPECT_EQ(scene.dummy->typeCode, kClassDummy);
    EXPECT_EQ(scene.dummy->prepareRender(), 0);
    scene.dummy->item.primitiveCount = 5;
    EXPECT_EQ(scene.dummy->draw(), 0);
    EXPECT_EQ(scene.dummy->item.primitiveCount, 0u);
    size_t listed = 0;
    for (int l = 0; l < kDrawListCount; ++l) listed += renderer.list(l).size();
    EXPECT_EQ(listed, 3u);
    const enDrawList& list = renderer.list(DrawListOfMaterial(2));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], &scene.red->item);
    EXPECT_EQ(list[1], &scene.green->item);
    EXPECT_EQ(list[2], &scene.yellow->item);
    // The matrices the program reads put the squares where their nodes are.
    const gfx::Matrix yellowRender = gfx::MatrixTranspose(scene.yellow->item.transforms[1]);
    ExpectVecNear(gfx::Vec3TransformCoord({0, 0, 0}, yellowRender), {1.5f / 4, -1.0f / 3, 9.0f / 99});
    const gfx::Matrix greenRender = gfx::MatrixTranspose(scene.green->item.transforms[1]);
    ExpectVecNear(gfx::Vec3TransformCoord({0.5f, 0, 0}, greenRender), {2.5f / 4, 1.0f / 3, 9.0f / 99});
    renderer.clearDrawLists();
    // Without a renderer the dummy draws nothing and nothing breaks.
}

class DummyEffectGlTest : public devtest::GlDeviceTest {
protected:
    void TearDown() override {
        SetSceneCameras(nullptr, nullptr);
        devtest::GlDeviceTest::TearDown();
    }
};

// Writes the pixels (A8R8G8B8 rows) as an RGB PNG.
TEST_F(DummyEffectGlTest, TheChildrenOfADummyAreDrawnWhereTheirNodesAre) {
    WriteData("white.dds", devtest::SolidDds(4, 4, 0xFFFFFFFFu));
    MakeGlDevice();
    FakeCamera camera;
    SetUpCamera(camera);
    SetSceneCameras(&camera, nullptr);
    enResource* loaded = nullptr;
    ASSERT_EQ(resources->getResource("white.dds", &loaded, 0, true), 0);
    auto* white = static_cast<enTexture*>(loaded);
    {
        enRenderer renderer(*device);
        Scene scene(*resources, white);

        device->setClearColorArgb(0xFF202040u);
        ASSERT_EQ(device->checkDevice(), 0);
        device->clear();
        device->beginScene();
        scene.dummy->draw();
        renderer.flushDrawLists(false);
        device->endScene();

        const std::vector<uint32_t> p = ReadBack();
        if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
            const std::string path = std::string(folder) + "/dummy_effect_children.png";
            EXPECT_TRUE(qrvtest::WritePng(path, p, kGlWidth, kGlHeight));
        }
        auto at = [&](float x, float y) {
            const int px = static_cast<int>((x + 4) * 16), py = static_cast<int>((3 - y) * 16);
            return p[static_cast<size_t>(py) * kGlWidth + px];
        };
        EXPECT_TRUE(Near(at(-1.5f, 1), 0xFFFF0000u)) << std::hex << at(-1.5f, 1);  // red
        EXPECT_TRUE(Near(at(1.5f, 1), 0xFF00FF00u)) << std::hex << at(1.5f, 1);    // green
        EXPECT_TRUE(Near(at(0.7f, 1), 0xFF00FF00u)) << std::hex << at(0.7f, 1);    // stretched left
        EXPECT_TRUE(Near(at(2.3f, 1), 0xFF00FF00u)) << std::hex << at(2.3f, 1);    // and right
        EXPECT_TRUE(Near(at(1.5f, -1), 0xFFFFFF00u)) << std::hex << at(1.5f, -1);  // yellow
        EXPECT_TRUE(Near(at(0.6f, -1), 0xFF202040u)) << std::hex << at(0.6f, -1);  // not stretched
        EXPECT_TRUE(Near(at(0.5f, 0), 0xFF202040u)) << std::hex << at(0.5f, 0);    // the dummy itself
        EXPECT_TRUE(Near(at(-1.5f, -1), 0xFF202040u)) << std::hex << at(-1.5f, -1);
    }
    white->Release();
}

}  // namespace
