// A real frame through enDevice on the OpenGL drawing layer (SDL's offscreen driver, Mesa
// llvmpipe): items with materials and shader kinds drawn through the state cache, their pixels
// read back, and the screenshot of the frame written as a JPEG file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/gfx/device.h"
#include "core/gfx/device_install.h"
#include "core/gfx/device_resources.h"
#include "core/engine/engine.h"
#include "core/mesh/mesh_file_writer.h"
#include "core/base/user_data/settings.h"
#include "core/mesh/static_mesh.h"
#include "core/tests/gfx/device_test_support.h"
#include "core/tests/gfx/gl_test_window.h"
#include "core/gfx/textures/texture.h"
#include "core/base/user_data/user_folders.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/gfx/shaders/vertex_shader.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/gfx/images/image.h"
#include "platform/input/input_system.h"
#include "platform/window/main_window.h"

// Mesa keeps allocations of its drivers for the whole process; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this function by name, so the name and the C linkage must stay. It takes
    // one pattern per line and ignores leaks whose stack has a matching module or function.
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libGLX_mesa\nleak:libdbus-1.so\n";
}

namespace {

using namespace devtest;

constexpr int32_t kWidth = GlDeviceTest::kGlWidth;
constexpr int32_t kHeight = GlDeviceTest::kGlHeight;

plat::MainWindow* SharedWindow() {
    return KeptOffscreenGlWindow(kWidth, kHeight);
}

// Matches vertex format 4: a position already in screen space with its rhw, a packed ARGB colour
// and one coordinate set, 16 + 4 + 8 = 28 bytes.
struct RhwVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
// The tests write these structs straight into locked buffer memory, so padding or an added field
// would shift the vertices after the first.
static_assert(sizeof(RhwVertex) == 28);

struct ColoredVertex {  // declaration D6: position, float colour, two coordinate sets
    float x, y, z;
    float r, g, b, a;
    float u0, v0, u1, v1;
};
static_assert(sizeof(ColoredVertex) == 44);

// Points the user folder and the screenshot path at the test's own directory. Both are globals
// that outlive the test, so SetUp saves them and TearDown puts them back.
class GlFrameTest : public GlDeviceTest {
protected:
    void SetUp() override {
        window = SharedWindow();
        ASSERT_NE(window, nullptr);
        savedDir_ = gUserDataDir;
        savedShot_ = gUserPaths.screenshot;
        gUserDataDir = dir / "user";
        std::filesystem::create_directories(gUserDataDir);
        gUserPaths.screenshot = gUserDataDir + "/screen%04d.jpg";
    }
    void TearDown() override {
        GlDeviceTest::TearDown();
        gUserDataDir = savedDir_;
        gUserPaths.screenshot = savedShot_;
    }

    plat::MainWindow* window = nullptr;
    std::string savedDir_, savedShot_;
};

TEST_F(GlFrameTest, ItemsWithMaterialsAndShaderKindsDrawAndTheScreenshotIsAJpeg) {
    WriteData("grey.dds", SolidDds(8, 8, 0xFF808080u));
    MakeGlDevice();
    EXPECT_NE(device->description().find("HAL (pure hw vp): "), std::string::npos) << device->description();

    enTexture* grey = nullptr;
    {
        enResource* r = nullptr;
        ASSERT_EQ(resources->getResource("grey.dds", &r, 2, true), 0);
        // getResource returns the base type; the cast holds because a .dds file loads as a
        // texture. The reference is released at the end of the test.
        grey = static_cast<enTexture*>(r);
    }
    EXPECT_EQ(grey->desc.format, gfx::kFmtA8R8G8B8);

    // A textured, pre-transformed quad (kind 3, material 3: texture x diffuse, blended).
    enVertexBuffer* quad = nullptr;
    ASSERT_EQ(CreateVertexBufferResource(*resources, &quad, 4, 4), 0);
    {
        RhwVertex* v = nullptr;
        quad->lock(reinterpret_cast<uint8_t**>(&v));
        const uint32_t red = 0xFFFF0000u;
        // Pixel centres lie on whole numbers here, as in Direct3D 9, so -0.5 to 39.5 covers pixels
        // 0 to 39 exactly and the edges fall between pixels. The corners go top left, top right,
        // bottom left, bottom right, as a strip needs.
        v[0] = {-0.5f, -0.5f, 0.5f, 1, red, 0, 0};
        v[1] = {39.5f, -0.5f, 0.5f, 1, red, 1, 0};
        v[2] = {-0.5f, 39.5f, 0.5f, 1, red, 0, 1};
        v[3] = {39.5f, 39.5f, 0.5f, 1, red, 1, 1};
        quad->unlock(true);
    }
    enRenderItem item1;
    item1.textures[0] = grey;
    item1.vertexBuffer = quad;
    item1.material = 3;
    item1.vertexShader = 3;
    item1.pixelShader = 16;
    item1.primitiveType = gfx::kPtTriangleStrip;
    // A strip of n triangles takes n + 2 vertices, so the four corners make two.
    item1.primitiveCount = 2;

    // A coloured quad through a vertex program (kind 5: c0..c3 = M2) and material 26 (diffuse only).
    enVertexBuffer* colored = nullptr;
    ASSERT_EQ(CreateVertexBufferResource(*resources, &colored, 7, 4), 0);
    {
        ColoredVertex* v = nullptr;
        colored->lock(reinterpret_cast<uint8_t**>(&v));
        // Opaque green at x 48 to 88, in pixels; the orthographic matrix below turns these into
        // clip space. The gap from x 40 to 47 keeps it apart from the first quad.
        v[0] = {48, 0, 0.5f, 0, 1, 0, 1, 0, 0, 0, 0};
        v[1] = {88, 0, 0.5f, 0, 1, 0, 1, 0, 0, 0, 0};
        v[2] = {48, 40, 0.5f, 0, 1, 0, 1, 0, 0, 0, 0};
        v[3] = {88, 40, 0.5f, 0, 1, 0, 1, 0, 0, 0, 0};
        colored->unlock(true);
    }
    enRenderItem item2;
    item2.vertexBuffer = colored;
    item2.material = 26;
    item2.vertexShader = 5;
    item2.pixelShader = 16;
    item2.primitiveType = gfx::kPtTriangleStrip;
    item2.primitiveCount = 2;
    // The program reads the transpose: four dot products with the rows of c0..c3.
    item2.transforms[1] = gfx::MatrixTranspose(gfx::MatrixOrthoOffCenterLH(0, kWidth, kHeight, 0, 0, 1));

    // The textured quad again, lower down, through pixel shader kind 18: texture x diffuse + c0 (0.25).
    enVertexBuffer* lower = nullptr;
    ASSERT_EQ(CreateVertexBufferResource(*resources, &lower, 4, 4), 0);
    {
        RhwVertex* v = nullptr;
        lower->lock(reinterpret_cast<uint8_t**>(&v));
        const uint32_t white = 0xFFFFFFFFu;
        v[0] = {-0.5f, 55.5f, 0.5f, 1, white, 0, 0};
        v[1] = {39.5f, 55.5f, 0.5f, 1, white, 1, 0};
        v[2] = {-0.5f, 95.5f, 0.5f, 1, white, 0, 1};
        v[3] = {39.5f, 95.5f, 0.5f, 1, white, 1, 1};
        lower->unlock(true);
    }
    // The copy carries over the texture, the vertex shader kind and the strip settings; what
    // differs is set below.
    enRenderItem item3 = item1;
    item3.vertexBuffer = lower;
    item3.material = 2;
    item3.pixelShader = 18;
    ASSERT_NE(device->shaderSlot(18)->handle, 0u);

    device->setClearColorArgb(0xFF253564u);
    ASSERT_EQ(device->checkDevice(), 0);
    device->clear();
    device->beginScene();
    for (const enRenderItem* item : {&item1, &item2, &item3}) {
        // The items differ in material and shaders, so the states of each must be set just before
        // its own draw.
        device->setItemStates(*item);
        EXPECT_EQ(device->drawItem(*item), 0);
    }
    device->endScene();

    // Read before present, after which the back buffer's contents are not guaranteed.
    const std::vector<uint32_t> p = ReadBack();
    auto at = [&](int x, int y) { return p[static_cast<size_t>(y) * kWidth + x]; };
    EXPECT_TRUE(Near(at(20, 20), 0xFF800000u)) << std::hex << at(20, 20);    // grey x red
    EXPECT_TRUE(Near(at(60, 20), 0xFF00FF00u)) << std::hex << at(60, 20);    // the program's colour
    // Grey 0x80 is 128, and 0.25 x 255 is 63.75, which add up to 191.75. This lies between 0xBF
    // and 0xC0, so the comparison needs some tolerance.
    EXPECT_TRUE(Near(at(20, 75), 0xFFBFBFBFu)) << std::hex << at(20, 75);    // 0.5 x 1 + 0.25
    EXPECT_TRUE(Near(at(100, 60), 0xFF253564u)) << std::hex << at(100, 60);  // the clear colour
    EXPECT_GT(device->stats.primitives, 0);

    // takeScreenshot copies the front buffer, so the frame has to be presented first.
    ASSERT_EQ(device->present(), 0);
    ASSERT_EQ(device->takeScreenshot(), 0);
    ASSERT_TRUE(device->screenshotTaken);
    std::ifstream in(device->screenshotFileName, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    gfx::Image shot;
    std::string error;
    ASSERT_TRUE(gfx::DecodeImage(bytes.data(), bytes.size(), &shot, &error)) << error;
    ASSERT_EQ(shot.width, static_cast<uint32_t>(kWidth));
    ASSERT_EQ(shot.height, static_cast<uint32_t>(kHeight));
    auto shotAt = [&](int x, int y) {
        uint32_t v;
        // Four bytes per pixel, blue first; copied into a little-endian integer they read as
        // 0xAARRGGBB.
        std::memcpy(&v, shot.data.data() + (static_cast<size_t>(y) * kWidth + x) * 4, 4);
        return v;
    };
    // JPEG is lossy: the flat areas come back within a few steps.
    EXPECT_TRUE(Near(shotAt(20, 20), 0xFF800000u, 12)) << std::hex << shotAt(20, 20);
    EXPECT_TRUE(Near(shotAt(60, 20), 0xFF00FF00u, 12)) << std::hex << shotAt(60, 20);
    EXPECT_TRUE(Near(shotAt(100, 60), 0xFF253564u, 12)) << std::hex << shotAt(100, 60);

    quad->Release();
    colored->Release();
    lower->Release();
    grey->Release();
}

// The engine creates the device in its window and draws its frames through it.
TEST_F(GlFrameTest, TheEngineDrawsItsFramesThroughTheDevice) {
    const enEngineFactories saved = gEngineFactories;
    const std::string savedSettings = GetSettingsPath();
    // The path is changed before the cache is cleared, so later reads and writes go to the test's
    // file and no value from the former file remains.
    SetSettingsPath(dir / "settings.ini");
    ClearSettingsCache();
    SetSettingInt("Graphix", "FullScreen", 0);
    SetSettingInt("Graphix", "Width", kWidth);
    SetSettingInt("Graphix", "Height", kHeight);
    // Emptied first, so that no factory left by other code takes part.
    gEngineFactories = enEngineFactories{};
    const std::string data = dataDir();
    std::filesystem::create_directories(data);
    // A one-triangle mesh in the game's data, to show that the engine's resources read meshes.
    {
        enMeshFileGeometry triangle;
        triangle.vertexFormat = 5;  // 24-byte vertices
        triangle.vertexCount = 3;
        triangle.vertices.assign(3 * 24, 0);
        triangle.indices = {0, 1, 2};
        const std::vector<uint8_t> bytes = WriteStaticMeshFile(triangle);
        std::ofstream(data + "/triangle.smd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The path is captured by value, since the engine calls the function later.
    gEngineFactories.fileSystem = [data] { return CreateGameFileSystem(data); };
    gEngineFactories.sleep = [](uint32_t) {};
    InstallGraphicsDevice();
    {
        // The inner scope destroys the engine before the globals it uses are put back.
        enEngine engine;
        ASSERT_EQ(engine.init(), kInitOk);
        enDevice* d = EngineDevice();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->d3dDevice(), nullptr);
        EXPECT_TRUE(engine.deviceCreated);
        EXPECT_EQ(d->presentParameters().backBufferWidth, static_cast<uint32_t>(kWidth));
        engine.setClearColor(0xFF4080C0u);
        // With no items in the frame, the pixel read below is the clear colour, and it reaches the
        // front buffer because renderFrame also presents.
        engine.renderFrame();
        std::shared_ptr<gfx::Surface> shot;
        ASSERT_EQ(d->d3dDevice()->createImageSurface(kWidth, kHeight, gfx::kFmtA8R8G8B8, &shot), 0);
        ASSERT_EQ(d->d3dDevice()->frontBuffer(*shot), 0);
        gfx::LockedRect locked;
        shot->lockRect(&locked, nullptr, 0);
        uint32_t pixel;
        // The pitch is the length of a row in bytes, which may exceed width x 4, so the offset of
        // pixel (40, 40) is worked out from it.
        std::memcpy(&pixel, locked.bits + 40 * locked.pitch + 40 * 4, 4);
        shot->unlockRect();
        EXPECT_TRUE(Near(pixel, 0xFF4080C0u)) << std::hex << pixel;
        enResource* mesh = nullptr;
        ASSERT_GE(engine.resourceManager->getResource("triangle.smd", &mesh, 0, false), 0);
        // The dynamic cast proves the type that the static cast on the next line relies on.
        ASSERT_NE(dynamic_cast<enStaticMesh*>(mesh), nullptr);
        EXPECT_EQ(static_cast<enStaticMesh*>(mesh)->vertexBuffer->vertexCount(), 3u);
        mesh->Release();
        // The mesh is released first, then the device and last the window, since the OpenGL
        // context belongs to the window.
        engine.releaseDevice();
        engine.destroyWindow();
    }
    EXPECT_EQ(EngineDevice(), nullptr);
    gEngineFactories = saved;
    SetSettingsPath(savedSettings);
    // Cleared again so that later tests do not see the size written here.
    ClearSettingsCache();
}

}  // namespace
