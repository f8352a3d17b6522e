// The renderer and the main camera on the null drawing device: the frame's viewport and
// perspective, the mirrored camera of the water reflection, its clip, the pass's order and the
// reflective branch of the water lists.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/engine_slots.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "core/gfx/textures/texture.h"
#include "core/render/renderer.h"
#include "core/tests/gfx/device_test_support.h"

namespace {

using namespace devtest;

// A camera that keeps what it is given and records the calls.
class RecordingCamera : public enCameraSlot {
public:
    void setLimits(float, float, float, float) override {}
    void setViewport(const gfx::Viewport& v, float fov, float n, float f) override {
        calls.push_back("viewport");
        viewport = v;
        values = {fov, n, f};
        projection = gfx::MatrixPerspectiveFovLH(
            fov, static_cast<float>(v.width) / static_cast<float>(v.height), n, f);
    }
    void setStripProjection(const gfx::Viewport& v, float fov, float n, float f) override {
        calls.push_back("strip");
        viewport = v;
        values = {fov, n, f};
    }
    gfx::Matrix viewMatrix() override {
        gfx::Matrix view;
        gfx::MatrixInverse(world, &view);
        return view;
    }
    gfx::Matrix projectionMatrix() override { return projection; }
    void setProjectionMatrix(const gfx::Matrix& p) override {
        calls.push_back("projection");
        projection = p;
    }
    gfx::Matrix worldMatrix() override { return world; }
    void setWorldMatrixUnclamped(const gfx::Matrix& m) override {
        calls.push_back("world");
        worlds.push_back(m);
        world = m;
    }

    std::vector<std::string> calls;
    gfx::Viewport viewport;
    std::vector<float> values;
    gfx::Matrix world;
    gfx::Matrix projection;
    std::vector<gfx::Matrix> worlds;
};

// A shown view over water at level 5 whose scene is one water item; it records each draw with the
// camera's world matrix and projection at that moment.
class WaterView : public enRendererView {
public:
    enRenderer* renderer = nullptr;
    RecordingCamera* camera = nullptr;
    enRenderItem water;
    bool waterInSight = true;
    // Something above the water that the reflection mirrors (none: only the water).
    enRenderItem* mirrored = nullptr;
    float light[4] = {0.0f, -1.0f, 0.0f, 0.0f};
    std::vector<bool> advances;
    std::vector<gfx::Matrix> worlds;
    std::vector<gfx::Matrix> projections;
    bool gameRunning() override { return true; }
    bool viewShown() override { return true; }
    float waterLevel() override { return 5.0f; }
    void drawScene(bool advance) override {
        advances.push_back(advance);
        worlds.push_back(camera->world);
        projections.push_back(camera->projection);
        SetLightConstant(renderer->device(), light);
        if (mirrored) renderer->addToDrawList(mirrored, true, false);
        if (waterInSight) renderer->addToDrawList(&water, true, false);
    }
};

gfx::Matrix Eye() {
    gfx::Matrix m = gfx::MatrixRotationYawPitchRoll(0.4f, 0.6f, 0.0f);
    m.m[3][0] = 10.0f;
    m.m[3][1] = 50.0f;
    m.m[3][2] = 20.0f;
    return m;
}

void ExpectNear(const gfx::Matrix& a, const gfx::Matrix& b, float tolerance = 1e-4f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << i << "," << j;
}

class RendererReflectionTest : public DeviceTest {
protected:
    void SetUp() override {
        MakeDevice(DefaultConfig(), true);
        renderer = std::make_unique<enRenderer>(*device);
        renderer->camera = &camera;
        camera.world = Eye();
        view.renderer = renderer.get();
        view.camera = &camera;
        view.water.material = 10;
        view.water.vertexShader = 10;
        view.water.primitiveCount = 2;
        view.water.vertexCount = 4;
        view.water.transforms[2] = gfx::MatrixTranspose(gfx::MatrixTranslation(3.0f, 0.0f, -4.0f));
        SetRendererView(&view);
    }
    void TearDown() override {
        SetRendererView(nullptr);
        renderer.reset();
    }
    // The vertex shader handles set for draws, in order.
    std::vector<uint32_t> DrawShaders() {
        std::vector<uint32_t> shaders;
        uint32_t current = 0;
        for (const gfx::NullCallRecord& c : null().calls) {
            if (c.call == gfx::NullCall::kSetVertexShader) current = c.a;
            if (c.call == gfx::NullCall::kDrawPrimitive || c.call == gfx::NullCall::kDrawIndexedPrimitive)
                shaders.push_back(current);
        }
        return shaders;
    }

    RecordingCamera camera;
    WaterView view;
    std::unique_ptr<enRenderer> renderer;
};

TEST(WaterMirror, TheMirroredCameraSeesAPointWhereTheCameraSeesItsMirrorImage) {
    const gfx::Matrix eye = Eye();
    const gfx::Matrix mirrored = ReflectInWaterPlane(eye, 5.0f);
    EXPECT_NEAR(mirrored.m[3][1], -40.0f, 1e-4f);  // 50 above the water at 5: 40 below it
    gfx::Matrix view, mirroredView;
    gfx::MatrixInverse(eye, &view);
    gfx::MatrixInverse(mirrored, &mirroredView);
    for (const gfx::Vec3& p : {gfx::Vec3{0, 30, 100}, gfx::Vec3{-50, 5, 60}, gfx::Vec3{80, 12, -10}}) {
        const gfx::Vec3 seen = gfx::Vec3TransformCoord(p, mirroredView);
        const gfx::Vec3 image = gfx::Vec3TransformCoord({p.x, 10.0f - p.y, p.z}, view);
        EXPECT_NEAR(seen.x, image.x, 1e-3f);
        EXPECT_NEAR(seen.y, -image.y, 1e-3f);  // upright: the picture is the water's mirror image
        EXPECT_NEAR(seen.z, image.z, 1e-3f);
    }
}

TEST_F(RendererReflectionTest, EveryFrameTheCameraTakesTheViewportAndTheStripsTheirAspect) {
    renderer->drawFrame();
    ASSERT_FALSE(camera.calls.empty());
    EXPECT_EQ(camera.calls[0], "viewport");
    EXPECT_EQ(camera.viewport.width, 640u);
    EXPECT_EQ(camera.viewport.height, 480u);
    EXPECT_NEAR(camera.values[0], 3.14159265f / 3, 1e-6f);
    EXPECT_FLOAT_EQ(camera.values[1], 9.9f);
    EXPECT_FLOAT_EQ(camera.values[2], 10000.0f);
    camera.calls.clear();
    renderer->panorama = true;
    renderer->drawFrame();
    ASSERT_FALSE(camera.calls.empty());
    EXPECT_EQ(camera.calls[0], "strip");
}

TEST_F(RendererReflectionTest, WithoutReflectiveWaterTheSceneIsDrawnOnceAndTheWaterPlainly) {
    renderer->setShadowQuality(false, 0);
    renderer->waterShading = false;
    renderer->drawFrame();
    EXPECT_EQ(view.advances, std::vector<bool>({true}));
    EXPECT_EQ(renderer->reflectionPasses, 0u);
    EXPECT_EQ(DrawShaders(), std::vector<uint32_t>({device->shaderSlot(10)->handle}));
}

// A flat grid that also lists itself in larger triangles: the reflective program, whose outputs
// change linearly across it, draws those; the plain water's program, whose second coordinates
// follow the view direction, draws the grid's own.
TEST_F(RendererReflectionTest, OnlyTheReflectiveWaterDrawsAGridsCoarseTriangles) {
    enIndexBuffer grid(device->buffersManager()), coarse(device->buffersManager());
    ASSERT_EQ(grid.create(0, 24), 0);
    ASSERT_EQ(coarse.create(0, 6), 0);
    view.water.indexBuffer = &grid;
    view.water.primitiveCount = 8;
    view.water.vertexCount = 9;
    view.water.coarseIndexBuffer = &coarse;
    view.water.coarsePrimitiveCount = 2;
    renderer->setShadowQuality(false, 0);
    const struct {
        bool reflective;
        int shader;
        uint32_t primitives;
    } cases[] = {{false, 10, 8}, {true, 13, 2}};
    for (const auto& c : cases) {
        renderer->waterShading = c.reflective;
        // Water that comes into sight is drawn plainly in its first frame, reflective from the
        // next one on: the second frame's draw is the one each case is about.
        null().calls.clear();
        renderer->drawFrame();
        renderer->drawFrame();
        uint32_t shader = 0;
        const void* indices = nullptr;
        struct Draw {
            uint32_t shader;
            const void* indices;
            uint32_t triangles;
        };
        std::vector<Draw> draws;
        for (const gfx::NullCallRecord& r : null().calls) {
            if (r.call == gfx::NullCall::kSetVertexShader) shader = r.a;
            if (r.call == gfx::NullCall::kSetIndices) indices = r.object;
            if (r.call == gfx::NullCall::kDrawIndexedPrimitive) draws.push_back({shader, indices, r.d});
        }
        ASSERT_EQ(draws.size(), 2u) << c.reflective;
        EXPECT_EQ(draws.back().shader, device->shaderSlot(c.shader)->handle) << c.reflective;
        EXPECT_EQ(draws.back().indices, (c.reflective ? coarse : grid).d3dBuffer().get()) << c.reflective;
        EXPECT_EQ(draws.back().triangles, c.primitives) << c.reflective;
    }
    view.water.indexBuffer = nullptr;
    view.water.coarseIndexBuffer = nullptr;
}

TEST_F(RendererReflectionTest, TheReflectionPassMirrorsTheCameraClipsAtTheWaterAndPutsItBack) {
    renderer->setShadowQuality(false, 0);
    renderer->waterShading = true;
    ASSERT_TRUE(renderer->reflectiveWater());
    null().calls.clear();
    renderer->drawFrame();
    EXPECT_EQ(renderer->reflectionPasses, 1u);
    // The scene is submitted once per pass, advancing only in the reflection pass.
    EXPECT_EQ(view.advances, std::vector<bool>({true, false}));
    ExpectNear(view.worlds[0], ReflectInWaterPlane(Eye(), 5.0f));
    ExpectNear(view.worlds[1], Eye());
    ExpectNear(camera.world, Eye());
    // The reflection pass drew under the oblique clip: what lies above the water in front of the
    // mirrored camera keeps a clip depth of at least 0, what lies below it goes.
    gfx::Matrix mirroredView;
    gfx::MatrixInverse(view.worlds[0], &mirroredView);
    const gfx::Matrix clip = gfx::MatrixMultiply(mirroredView, view.projections[0]);
    const gfx::Vec3 forward{view.worlds[1].m[2][0], 0.0f, view.worlds[1].m[2][2]};
    const gfx::Vec3 ahead = gfx::Vec3{10.0f, 0.0f, 20.0f} + gfx::Vec3Normalize(forward) * 80.0f;
    EXPECT_GE(gfx::Vec3Transform({ahead.x, 5.5f, ahead.z}, clip).z, 0.0f);
    EXPECT_LT(gfx::Vec3Transform({ahead.x, 4.5f, ahead.z}, clip).z, 0.0f);
    // The main pass has the camera's own projection back.
    ExpectNear(view.projections[1], camera.projection);
    // The water is drawn once, in the main pass, through the reflective program, and its c20..c23
    // take its vertices to where the mirrored camera saw them in the reflection texture.
    EXPECT_EQ(DrawShaders(), std::vector<uint32_t>({device->shaderSlot(13)->handle}));
    const float* c20 = null().vertexConstant(20);
    ASSERT_NE(c20, nullptr);
    gfx::Matrix rows;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) rows.m[i][j] = null().vertexConstant(20 + i)[j];
    const gfx::Matrix toTexture = gfx::MatrixTranspose(rows);
    const gfx::Vec3 vertex{7.0f, 0.0f, 30.0f};  // (10, 0, 26) in the world
    const gfx::Vec4 t = gfx::Vec3Transform(vertex, toTexture);
    const gfx::Matrix unclipped = gfx::MatrixMultiply(mirroredView, camera.projection);
    const gfx::Vec4 u = gfx::Vec3Transform({10.0f, 0.0f, 26.0f}, unclipped);
    EXPECT_NEAR(t.x / t.w, (u.x / u.w) * 0.5f + 0.5f, 1e-4f);
    EXPECT_NEAR(t.y / t.w, (u.y / u.w) * -0.5f + 0.5f, 1e-4f);
}

// No water in sight: the frames after draw no reflection, and water that comes into sight is
// drawn plainly in its first frame and reflective from the next one on.
// A map of 4 x 4 patches of 100 x 100 world units: the terrain patches are drawn nearest the
// camera first (by their centres' distance across the map), whatever order the scene lists them in.
class PatchGridView : public enRendererView {
public:
    bool gameRunning() override { return true; }
    bool viewShown() override { return true; }
    void drawScene(bool) override {}
    void mapMeasures(float* columns, float* rows, float* width, float* depth) override {
        *columns = *rows = 4.0f;
        *width = *depth = 400.0f;
    }
};

TEST_F(RendererReflectionTest, TerrainPatchesAreDrawnNearestTheCameraFirst) {
    PatchGridView grid;
    SetRendererView(&grid);
    camera.world = gfx::MatrixIdentity();
    camera.world.m[3][0] = 250.0f;  // over patch 2, 1
    camera.world.m[3][1] = 300.0f;
    camera.world.m[3][2] = -150.0f;
    const struct { int32_t col, row; } patches[] = {{0, 0}, {3, 0}, {2, 1}, {1, 1}};
    std::vector<enRenderItem> items(4);
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].material = 38;
        items[i].vertexShader = 19;
        items[i].primitiveCount = 1;
        items[i].firstVertex = static_cast<uint32_t>(i + 1);
        items[i].patchColumn = patches[i].col;
        items[i].patchRow = patches[i].row;
        renderer->addToDrawList(&items[i], true, false);
    }
    renderer->flushDrawLists(false);
    std::vector<uint32_t> drawn;
    for (const gfx::NullCallRecord& c : null().calls)
        if (c.call == gfx::NullCall::kDrawPrimitive) drawn.push_back(c.b);
    // Distances squared: 0 (2, 1), 10000 (1, 1), 20000 (3, 0), 50000 (0, 0).
    EXPECT_EQ(drawn, (std::vector<uint32_t>{3, 4, 2, 1}));
    SetRendererView(&view);
}

TEST_F(RendererReflectionTest, NoReflectionIsDrawnWhileNoWaterIsInSight) {
    renderer->setShadowQuality(false, 0);
    renderer->waterShading = true;
    view.waterInSight = false;
    renderer->drawFrame();  // whether water is in sight is not known yet
    EXPECT_EQ(renderer->reflectionPasses, 1u);
    for (int i = 0; i < 3; ++i) renderer->drawFrame();
    EXPECT_EQ(renderer->reflectionPasses, 1u);
    // The scene advances in its main pass when no reflection pass ran.
    EXPECT_EQ(view.advances, std::vector<bool>({true, false, true, true, true}));

    view.waterInSight = true;
    null().calls.clear();
    renderer->drawFrame();
    EXPECT_EQ(renderer->reflectionPasses, 1u);
    EXPECT_EQ(DrawShaders(), std::vector<uint32_t>({device->shaderSlot(10)->handle}));
    null().calls.clear();
    renderer->drawFrame();
    EXPECT_EQ(renderer->reflectionPasses, 2u);
    EXPECT_EQ(DrawShaders(), std::vector<uint32_t>({device->shaderSlot(13)->handle}));
}

TEST_F(RendererReflectionTest, AMissingReflectionTargetDrawsTheWaterWithoutReflection) {
    renderer->waterShading = true;  // but no targets were made
    EXPECT_FALSE(renderer->reflectiveWater());
    renderer->drawFrame();
    EXPECT_EQ(renderer->reflectionPasses, 0u);
    EXPECT_EQ(view.advances, std::vector<bool>({true}));
}

// While nothing the reflection mirrors changes, the reflection texture drawn for an earlier frame
// stands: the scene is still submitted (and advances), but nothing is drawn into the texture and
// it is not cleared. A change of how it looks (the camera, the light, the targets) draws it again
// in that frame; a change of what it shows while the camera stands still draws it at once after a
// still spell, and at most every few frames while things keep moving.
TEST_F(RendererReflectionTest, AStillSceneKeepsItsReflectionAndChangesDrawItAgain) {
    renderer->setShadowQuality(false, 0);
    renderer->waterShading = true;
    enVertexBuffer buffer(device->buffersManager());
    ASSERT_EQ(buffer.create(5, 3), 0);
    enTexture otherTexture;
    enRenderItem unit;
    unit.material = 2;  // list 2, which the reflection pass draws
    unit.vertexShader = 1;
    unit.vertexBuffer = &buffer;
    unit.vertexCount = 3;
    unit.primitiveCount = 1;
    unit.allocatePalette(2);
    view.mirrored = &unit;
    bool modeChanged = false;
    static bool* gModeChanged = nullptr;
    gModeChanged = &modeChanged;
    renderer->hooks.takeVideoModeChange = [] {
        const bool changed = *gModeChanged;
        *gModeChanged = false;
        return changed;
    };
    // One frame; whether it drew the reflection.
    auto frame = [&](const char* what) {
        const uint32_t reused = renderer->reflectionsReused;
        const size_t advancesBefore = view.advances.size();
        null().calls.clear();
        renderer->drawFrame();
        const bool drawn = renderer->reflectionsReused == reused;
        // The scene is submitted to both passes either way, advancing in the reflection pass.
        EXPECT_EQ(std::vector<bool>(view.advances.begin() + advancesBefore, view.advances.end()),
                  std::vector<bool>({true, false}))
            << what;
        // The unit in the main pass and the water, plus the unit in the reflection when drawn;
        // the frame's clear, plus the reflection's when drawn.
        EXPECT_EQ(null().count(gfx::NullCall::kDrawPrimitive), drawn ? 3u : 2u) << what;
        EXPECT_EQ(null().count(gfx::NullCall::kClear), drawn ? 2u : 1u) << what;
        // Whichever way, the water lays the reflection texture over itself.
        EXPECT_EQ(DrawShaders().back(), device->shaderSlot(13)->handle) << what;
        return drawn;
    };
    auto stillSpell = [&] {
        for (int i = 0; i < 3; ++i) frame("still");
    };
    auto writeVertices = [&](bool change) {
        uint8_t* bytes = nullptr;
        ASSERT_EQ(buffer.lock(&bytes), 0);
        if (change) bytes[5] ^= 1;
        buffer.unlock(true);
    };

    struct Change {
        const char* what;
        std::function<void()> make;
        bool drawn;
    };
    const Change changes[] = {
        {"nothing", [] {}, false},
        {"the vertices were written again, unchanged", [&] { writeVertices(false); }, false},
        {"the camera moved", [&] { camera.world.m[3][0] += 1.0f; }, true},
        {"the light turned", [&] { view.light[0] = 0.5f; }, true},
        {"the shadows were set again", [&] { renderer->setShadowQuality(false, 0); }, true},
        {"the video mode changed", [&] { modeChanged = true; }, true},
        {"the unit moved", [&] { unit.transforms[1].m[0][3] += 1.0f; }, true},
        {"the unit's vertices changed", [&] { writeVertices(true); }, true},
        {"the unit's bones moved", [&] { unit.palette[1].m[3][1] += 0.5f; }, true},
        {"another texture", [&] { unit.textures[0] = &otherTexture; }, true},
    };
    EXPECT_TRUE(frame("first"));
    for (const Change& c : changes) {
        stillSpell();
        c.make();
        EXPECT_EQ(frame(c.what), c.drawn) << c.what;
    }
    // A scene that changes every frame under a still camera is mirrored anew every
    // reflectionRefreshFrames-th frame, its reflection kept in between; a moved camera draws it
    // at once.
    ASSERT_EQ(renderer->reflectionRefreshFrames, 4u);
    camera.world.m[3][0] += 1.0f;
    EXPECT_TRUE(frame("the camera moved again"));
    for (uint32_t i = 1; i <= 8; ++i) {
        unit.transforms[1].m[0][3] += 1.0f;
        EXPECT_EQ(frame("the unit walks"), i % 4 == 0) << "frame " << i;
    }
    unit.transforms[1].m[0][3] += 1.0f;
    camera.world.m[3][0] += 1.0f;
    EXPECT_TRUE(frame("the unit walks and the camera moves"));
    renderer->reflectionRefreshFrames = 1;
    unit.transforms[1].m[0][3] += 1.0f;
    EXPECT_TRUE(frame("the unit walks, every frame mirrored"));

    // A unit that keeps moving under a still camera: its reflection in every frame.
    stillSpell();
    for (int i = 0; i < 6; ++i) {
        unit.transforms[1].m[1][3] += 0.25f;
        EXPECT_TRUE(frame("moving unit"));
    }
    // And the camera moving with it: every frame.
    for (int i = 0; i < 3; ++i) {
        unit.transforms[1].m[1][3] += 0.25f;
        camera.world.m[3][2] += 1.0f;
        EXPECT_TRUE(frame("moving camera"));
    }
    renderer->hooks.takeVideoModeChange = nullptr;
    view.mirrored = nullptr;
}

}  // namespace
