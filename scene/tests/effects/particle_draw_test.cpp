// The particle system's drawing: the quads written into the shared vertex buffer, each type's
// draw range, matrix and sort key, culling by the camera's side planes, frame-sheet corners; and
// the frame the OpenGL device draws through the particle vertex program (read back, and written
// as a PNG to the folder named by QRV_TEST_PICTURES when that is set).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/base/engine_time.h"
#include "core/base/random.h"
#include "core/engine/engine_settings.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/shaders/shader_programs.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/tests/support/png_picture.h"
#include "scene/effects/bounding_box.h"
#include "scene/effects/particles/particle_links.h"
#include "scene/effects/particles/particle_system.h"
#include "scene/tests/scene_test_support.h"

namespace {

using namespace scenetest;

enTimedBehaviorCurve FadeCurve(float a, float b) {
    enTimedBehaviorCurve c;
    c.keys[0] = {0, a};
    c.keys[1] = {1, b};
    return c;
}

enTimedBehaviorCurve Flat(float v) {
    enTimedBehaviorCurve c;
    c.keys[0] = {0, v};
    c.keys[1] = {1, v};
    return c;
}

// A type of `count` still particles of one colour at a point, drawn with a texture.
enParticleTypeParams ColouredType(const char* texture, gfx::Vec3 at, float size, float r, float g, float b,
                                  uint32_t count = 1) {
    enParticleTypeParams t;
    t.TextureName = texture;
    t.ParticlesPerSecond = 0;
    t.InitialNumberOfParticles = count;
    t.BaseLifeTime = 100;
    t.BaseLifeTimeVariance = 0;
    t.BaseAngleSpeedDirection = 0;
    t.DirectionRelativeness = 1;
    t.BasePosition = at;
    t.BaseSize = size;
    t.ColorOverTimeR = Flat(r);
    t.ColorOverTimeG = Flat(g);
    t.ColorOverTimeB = Flat(b);
    t.TransparencyOverTime = Flat(1);
    return t;
}

class ParticleDrawTest : public devtest::DeviceTest {
protected:
    void SetUp() override {
        savedScale_ = gPSCap;
        gPSCap = 1.0f;
        XSrand(1);
        // A 2 x 2 frame sheet at one frame a second.
        WriteText("resources.ini",
                  "[sheet.dds]\r\nFrameRate 1\r\nFramesCount 4\r\nHorizontalFramesCount 2\r\n"
                  "VerticalFramesCount 2\r\n");
        WriteData("sheet.dds", devtest::SolidDds(16, 16, 0xFFFFFFFFu));
        MakeDevice(devtest::DefaultConfig(), true);
        SetParticleResourceManager(resources.get());
        camera.view = gfx::MatrixLookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
        camera.projection = gfx::MatrixOrthoLH(8, 6, 1, 100);
        SetSceneCameras(&camera, nullptr);
        SetCurrentSceneCamera(nullptr);
        gEngineTime = 2.5f;
    }
    void TearDown() override {
        if (system) system->Release();
        SetSceneCameras(nullptr, nullptr);
        SetParticleResourceManager(nullptr);
        gPSCap = savedScale_;
    }
    std::vector<enParticleVertex> Vertices(uint32_t count) {
        uint8_t* bytes = nullptr;
        EXPECT_GE(system->vertexBuffer()->lock(&bytes), 0);
        std::vector<enParticleVertex> out(reinterpret_cast<enParticleVertex*>(bytes),
                                          reinterpret_cast<enParticleVertex*>(bytes) + count);
        system->vertexBuffer()->unlock(false);
        return out;
    }

    FakeCamera camera;
    enSimpleParticleSystemEffect* system = nullptr;

private:
    float savedScale_ = 1.0f;
};

TEST_F(ParticleDrawTest, EachTypeDrawsItsLiveParticlesOverItsOwnRange) {
    enRenderer renderer(*device);
    enParticleEmitter e;
    e.ParticleTypesNumber = 2;
    e.ParticleTypesParams[0] = ColouredType("sheet.dds", {-2, 0, 0}, 1, 1, 0, 0, 2);
    e.ParticleTypesParams[0].DrawOrder = 0;
    e.ParticleTypesParams[1] = ColouredType("sheet.dds", {2, 0, 0}, 0.5f, 0, 1, 0);
    e.ParticleTypesParams[1].IsEmitterLocked = 1;
    e.ParticleTypesParams[1].DrawOrder = 3;
    e.ParticleTypesParams[1].BaseAngle = 1.5707964f;
    e.ParticleTypesParams[1].Material = 18;
    system = new enSimpleParticleSystemEffect();
    ASSERT_GE(system->init(e), 0);
    system->setLocalPosition(0, 1, 0);
    system->anchor();
    system->update(0.1f);
    // The slots' quads: indices over corners 0, 2, 1 and 0, 3, 2.
    uint8_t* bytes = nullptr;
    ASSERT_NE(system->pool(0).item.indexBuffer, nullptr);
    system->pool(0).item.indexBuffer->lock(&bytes);
    const auto* index = reinterpret_cast<const uint16_t*>(bytes);
    const uint16_t quads[12] = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(index[i], quads[i]) << i;
    system->pool(0).item.indexBuffer->unlock(false);

    EXPECT_EQ(system->draw(), 0);
    const enRenderItem& a = system->pool(0).item;
    const enRenderItem& b = system->pool(1).item;
    EXPECT_EQ(a.vertexShader, kParticleShaderKind);
    EXPECT_EQ(a.material, 7);
    EXPECT_EQ(b.material, 18);
    EXPECT_EQ(a.firstVertex, 0u);
    EXPECT_EQ(a.vertexCount, 8u);
    EXPECT_EQ(a.firstIndex, 0u);
    EXPECT_EQ(a.primitiveCount, 4u);
    EXPECT_EQ(b.firstVertex, 8u);
    EXPECT_EQ(b.vertexCount, 4u);
    EXPECT_EQ(b.firstIndex, 12u);
    EXPECT_EQ(b.primitiveCount, 2u);
    const enDrawList& list = renderer.list(DrawListOfMaterial(7));
    EXPECT_EQ(list.size(), 2u);
    // Unlocked particles are in world space; a locked type draws with the system's world matrix.
    const gfx::Matrix viewProjection = gfx::MatrixMultiply(camera.view, camera.projection);
    ExpectMatrixNear(gfx::MatrixTranspose(a.transforms[1]), viewProjection);
    ExpectMatrixNear(gfx::MatrixTranspose(b.transforms[1]),
                     gfx::MatrixMultiply(gfx::MatrixTranslation(0, 1, 0), viewProjection));
    // Sort keys: the type's own centre, or the whole system's less the draw order.
    ExpectVecNear(a.position, {-2, 1, 0});
    EXPECT_EQ(a.distanceBias, 0.0f);
    ExpectVecNear(b.position, system->localBox->centre);
    EXPECT_EQ(b.distanceBias, -3.0f);

    const std::vector<enParticleVertex> v = Vertices(12);
    // First particle: offsets (-s, -s), (s, -s), (s, s), (-s, s); colours from the curves; the
    // sheet's frame at 2.5 s (the third: left column, bottom row).
    const float offsets[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float corners[4][2] = {{0, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 1}};
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(v[j].x, -2);
        EXPECT_FLOAT_EQ(v[j].y, 1);
        EXPECT_FLOAT_EQ(v[j].r, 1);
        EXPECT_FLOAT_EQ(v[j].g, 0);
        EXPECT_FLOAT_EQ(v[j].a, 1);
        EXPECT_FLOAT_EQ(v[j].offsetX, offsets[j][0]) << j;
        EXPECT_FLOAT_EQ(v[j].offsetY, offsets[j][1]) << j;
        EXPECT_FLOAT_EQ(v[j].u, corners[j][0]) << j;
        EXPECT_FLOAT_EQ(v[j].v, corners[j][1]) << j;
    }
    // The locked particle sits at its offset and is turned a quarter: (-s, -s) becomes (-s, s).
    EXPECT_FLOAT_EQ(v[8].x, 2);
    EXPECT_FLOAT_EQ(v[8].y, 0);
    EXPECT_NEAR(v[8].offsetX, -0.5f, 1e-6f);
    EXPECT_NEAR(v[8].offsetY, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(v[8].g, 1);
    renderer.clearDrawLists();
}

TEST_F(ParticleDrawTest, ATypeOutsideTheSidePlanesIsSkippedBeforeItsVerticesAreWritten) {
    enRenderer renderer(*device);
    enParticleEmitter e;
    e.ParticleTypesNumber = 2;
    e.ParticleTypesParams[0] = ColouredType("sheet.dds", {-50, 0, 0}, 1, 1, 0, 0);
    e.ParticleTypesParams[1] = ColouredType("sheet.dds", {2, 0, 0}, 1, 0, 1, 0);
    system = new enSimpleParticleSystemEffect();
    system->init(e);
    system->update(0.1f);
    // One plane: everything left of x = -10 is outside.
    camera.planes[0] = {-1, 0, 0, -10};
    system->draw();
    EXPECT_EQ(system->pool(0).item.primitiveCount, 0u);  // never given a range
    EXPECT_EQ(system->pool(1).item.firstVertex, 0u);
    EXPECT_EQ(system->pool(1).item.primitiveCount, 2u);
    EXPECT_EQ(renderer.list(DrawListOfMaterial(7)).size(), 1u);
    EXPECT_FLOAT_EQ(Vertices(1)[0].x, 2);
    renderer.clearDrawLists();
    // While a wide screenshot is composed nothing is culled and quads widen for the strip.
    gParticleComposedShot.composing = true;
    gParticleComposedShot.angle = 1.0471976f / 2;
    camera.width = 200;
    camera.height = 100;
    system->draw();
    gParticleComposedShot.composing = false;
    EXPECT_EQ(renderer.list(DrawListOfMaterial(7)).size(), 2u);
    EXPECT_FLOAT_EQ(Vertices(1)[0].offsetX, -1 * 2 * 2);
    renderer.clearDrawLists();
}

TEST_F(ParticleDrawTest, AMissingTextureGivesTheWholeTextureAndAnEmptyFrameNothingToDraw) {
    enRenderer renderer(*device);
    system = new enSimpleParticleSystemEffect();
    system->init([] {
        enParticleEmitter e;
        e.ParticleTypesNumber = 1;
        e.ParticleTypesParams[0] = ColouredType("missing.dds", {0, 0, 0}, 1, 1, 1, 1);
        return e;
    }());
    EXPECT_EQ(system->pool(0).texture, nullptr);
    system->draw();
    EXPECT_EQ(system->pool(0).item.primitiveCount, 0u);
    EXPECT_EQ(renderer.list(DrawListOfMaterial(7)).size(), 0u);
    system->update(0.1f);
    const float whole[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(system->particle(0).corners[i], whole[i]) << i;
    // Children draw through the system's own item.
    TestEffect* child = AddChild(*system);
    system->draw();
    EXPECT_EQ(child->draws, 1);
    renderer.clearDrawLists();
}

class ParticleGlTest : public devtest::GlDeviceTest {
protected:
    void TearDown() override {
        SetSceneCameras(nullptr, nullptr);
        SetParticleResourceManager(nullptr);
        devtest::GlDeviceTest::TearDown();
    }
};

TEST_F(ParticleGlTest, QuadsFaceTheCameraInTheirCurveColoursAndShrinkWithDistance) {
    WriteData("white.dds", devtest::SolidDds(8, 8, 0xFFFFFFFFu));
    MakeGlDevice();
    SetParticleResourceManager(resources.get());
    const float savedScale = gPSCap;
    gPSCap = 1.0f;
    // Looking down at 45 degrees: a quad lying in the world would show foreshortened.
    FakeCamera camera;
    camera.view = gfx::MatrixLookAtLH({0, 10, -10}, {0, 0, 0}, {0, 1, 0});
    camera.projection = gfx::MatrixPerspectiveFovLH(1.0471976f, 128.0f / 96.0f, 1, 100);
    camera.width = 128;
    camera.height = 96;
    SetSceneCameras(&camera, nullptr);
    {
        enRenderer renderer(*device);
        enParticleEmitter e;
        e.ParticleTypesNumber = 3;
        // Colour 0.5 doubled by the material's modulation: full red and full green.
        e.ParticleTypesParams[0] = ColouredType("white.dds", {-4, 0, 0}, 1.5f, 0.5f, 0, 0);
        e.ParticleTypesParams[1] = ColouredType("white.dds", {4, 0, 8}, 1.5f, 0, 0.5f, 0);
        // Red fading into blue over a life of 2 s: half way, both at a quarter (doubled: half).
        e.ParticleTypesParams[2] = ColouredType("white.dds", {0, 0, -4}, 1.0f, 0, 0, 0);
        e.ParticleTypesParams[2].BaseLifeTime = 2;
        e.ParticleTypesParams[2].ColorOverTimeR = FadeCurve(0.5f, 0);
        e.ParticleTypesParams[2].ColorOverTimeB = FadeCurve(0, 0.5f);
        auto* system = new enSimpleParticleSystemEffect();
        system->init(e);
        system->update(0.1f);
        system->update(1.0f);

        device->setClearColorArgb(0xFF202040u);
        ASSERT_EQ(device->checkDevice(), 0);
        device->clear();
        device->beginScene();
        system->draw();
        renderer.flushDrawLists(false);
        device->endScene();
        const std::vector<uint32_t> p = ReadBack();
        if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
            EXPECT_TRUE(qrvtest::WritePng(std::string(folder) + "/particle_quads.png", p, kGlWidth, kGlHeight));
        }

        const gfx::Matrix viewProjection = gfx::MatrixMultiply(camera.view, camera.projection);
        auto check = [&](gfx::Vec3 at, uint32_t colour) {
            const gfx::Vec4 clip = gfx::Vec3Transform(at, viewProjection);
            const float cx = (clip.x / clip.w + 1) * 64, cy = (1 - clip.y / clip.w) * 48;
            // Half sides in pixels: the offset in projected units, divided by the depth.
            const float hx = 1.5f / clip.w * 64, hy = 1.5f / clip.w * 48;
            auto pixel = [&](float x, float y) {
                return p[static_cast<size_t>(y) * kGlWidth + static_cast<size_t>(x)];
            };
            EXPECT_TRUE(Near(pixel(cx, cy), colour)) << std::hex << pixel(cx, cy);
            for (float f : {-0.7f, 0.7f}) {
                EXPECT_TRUE(Near(pixel(cx + f * hx, cy), colour)) << f;
                EXPECT_TRUE(Near(pixel(cx, cy + f * hy), colour)) << f;
                // Square on screen whatever the view's slant: the corners too.
                EXPECT_TRUE(Near(pixel(cx + f * hx, cy + f * hy), colour)) << f;
            }
            for (float f : {-1.4f, 1.4f}) {
                EXPECT_TRUE(Near(pixel(cx + f * hx, cy), 0xFF202040u)) << f;
                EXPECT_TRUE(Near(pixel(cx, cy + f * hy), 0xFF202040u)) << f;
            }
            return hx;
        };
        const float near = check({-4, 0, 0}, 0xFFFF0000u);
        const float far = check({4, 0, 8}, 0xFF00FF00u);
        // The fading one: the curves' colour at its age.
        {
            const gfx::Vec4 clip = gfx::Vec3Transform({0, 0, -4}, viewProjection);
            const uint32_t c = p[static_cast<size_t>((1 - clip.y / clip.w) * 48) * kGlWidth +
                                 static_cast<size_t>((clip.x / clip.w + 1) * 64)];
            EXPECT_TRUE(Near(c, 0xFF800080u, 4)) << std::hex << c;
        }
        EXPECT_LT(far, near * 0.8f);
        system->Release();
    }
    gPSCap = savedScale;
}

}  // namespace
