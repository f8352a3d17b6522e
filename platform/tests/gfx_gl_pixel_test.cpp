// The OpenGL drawing device under SDL's offscreen driver (Mesa llvmpipe): each test draws with
// the engine's conventions and reads pixels back, pinning one of the places where those
// conventions and OpenGL's differ (rows and clip space, culling, matrices, colour byte order,
// pixel centres, pre-transformed vertices, depth, the texture stages, alpha test, fog, blending,
// stencil, compressed alpha, render targets, lighting, shader programs, cube faces).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/frame_signature.h"
#include "platform/gfx/gl/gl_gfx_device.h"
#include "platform/gfx/gl/gl_internal.h"
#include "platform/gfx/images/pixel_format.h"
#include "platform/gfx/shader_text.h"
#include "platform/input/input_system.h"
#include "platform/window/main_window.h"
#include "platform/tests/source_tree.h"

namespace {

using namespace plat::gfx;

constexpr uint32_t kSize = 64;

struct RhwVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kRhwFvf = kFvfXyzRhw | kFvfDiffuse | kFvfTex1;

struct ColorVertex {
    float x, y, z;
    uint32_t color;
};
constexpr uint32_t kColorFvf = kFvfXyz | kFvfDiffuse;

int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// Pixels match when every channel is within tolerance.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2, bool alpha = false) {
    for (int shift : {0, 8, 16, 24}) {
        if (shift == 24 && !alpha) continue;
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof(text), "0x%08X is not near 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// Mesa keeps allocations of its drivers for the whole process; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libGLX_mesa\nleak:libdbus-1.so\n";
}

namespace {

// The shared window's SDL flags as it was made, before any drawing system took it.
uint32_t gSharedWindowFlagsAtCreation = 0;

// One window for the whole run, made for OpenGL as the program makes its own: closing SDL's video
// would unload the GL driver, and the driver's own allocations could then no longer be told apart
// from ours.
plat::MainWindow* SharedWindow() {
    static plat::InputSystem* input = new plat::InputSystem();
    static plat::MainWindow* window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        plat::MainWindow* w = plat::CreateSdlMainWindow(*input, true).release();
        if (!w->create("gfx pixel test", plat::WindowMode{false, kSize, kSize, 0}))
            return static_cast<plat::MainWindow*>(nullptr);
        gSharedWindowFlagsAtCreation = SDL_GetWindowFlags(static_cast<SDL_Window*>(w->nativeHandle()));
        return w;
    }();
    return window;
}

class GlPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = SharedWindow();
        ASSERT_NE(window, nullptr);
        std::string error;
        system = CreateGlSystem(window->nativeHandle(), &error);
        ASSERT_NE(system, nullptr) << error;
        PresentParameters pp;
        pp.backBufferWidth = kSize;
        pp.backBufferHeight = kSize;
        pp.backBufferFormat = kFmtX8R8G8B8;
        pp.backBufferCount = 1;
        pp.windowed = true;
        pp.enableAutoDepthStencil = true;
        pp.autoDepthStencilFormat = kFmtD24S8;
        ASSERT_EQ(system->createDevice(0, kDevTypeHal, window->nativeHandle(),
                                       kCreateHardwareVertexProcessing, pp, &device),
                  kOk);
        device->setRenderState(kRsCullMode, kCullNone);
        device->setRenderState(kRsLighting, 0);
        device->setVertexShader(kRhwFvf);
        device->clear(kClearTarget | kClearZBuffer | kClearStencil, 0xFF000000u, 1.0f, 0);
    }

    void TearDown() override {
        device.reset();
        system.reset();
    }

    // The back buffer, row 0 first, as A8R8G8B8 words.
    std::vector<uint32_t> ReadBack() {
        std::shared_ptr<Surface> back, copy;
        EXPECT_EQ(device->backBuffer(0, &back), kOk);
        EXPECT_EQ(device->createImageSurface(kSize, kSize, kFmtA8R8G8B8, &copy), kOk);
        EXPECT_EQ(device->copyRects(*back, {}, *copy, {}), kOk);
        LockedRect locked;
        EXPECT_EQ(copy->lockRect(&locked, nullptr, kLockReadOnly), kOk);
        std::vector<uint32_t> pixels(kSize * kSize);
        for (uint32_t y = 0; y < kSize; ++y)
            std::memcpy(&pixels[y * kSize], locked.bits + y * locked.pitch, kSize * 4);
        copy->unlockRect();
        return pixels;
    }
    uint32_t Pixel(int x, int y) { return ReadBack()[static_cast<size_t>(y) * kSize + x]; }

    // A screen rectangle of pre-transformed vertices, texture coordinates 0..1 over it.
    void Rect(float left, float top, float right, float bottom, uint32_t color, float z = 0.5f) {
        const RhwVertex v[4] = {{left, top, z, 1, color, 0, 0},
                                {right, top, z, 1, color, 1, 0},
                                {left, bottom, z, 1, color, 0, 1},
                                {right, bottom, z, 1, color, 1, 1}};
        ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleStrip, 2, v, sizeof(RhwVertex)), kOk);
    }

    // A texture of 32-bit texels (A8R8G8B8 words, row by row).
    std::shared_ptr<Texture> MakeTexture(uint32_t w, uint32_t h, const std::vector<uint32_t>& texels,
                                         Format format = kFmtA8R8G8B8) {
        std::shared_ptr<Texture> t;
        EXPECT_EQ(device->createTexture(w, h, 1, 0, format, kPoolManaged, &t), kOk);
        LockedRect locked;
        EXPECT_EQ(t->lockRect(0, 0, &locked, nullptr, 0), kOk);
        ConvertFromBgra(format, reinterpret_cast<const uint8_t*>(texels.data()), w, h, locked.bits,
                        static_cast<uint32_t>(locked.pitch));
        t->unlockRect(0, 0);
        return t;
    }

    void Stage(uint32_t stage, uint32_t colorOp, uint32_t a1, uint32_t a2, uint32_t alphaOp = kTopSelectArg1,
               uint32_t aa1 = kTaTexture, uint32_t aa2 = kTaCurrent) {
        device->setTextureStageState(stage, kTssColorOp, colorOp);
        device->setTextureStageState(stage, kTssColorArg1, a1);
        device->setTextureStageState(stage, kTssColorArg2, a2);
        device->setTextureStageState(stage, kTssAlphaOp, alphaOp);
        device->setTextureStageState(stage, kTssAlphaArg1, aa1);
        device->setTextureStageState(stage, kTssAlphaArg2, aa2);
    }

    plat::MainWindow* window = nullptr;
    std::unique_ptr<System> system;
    std::unique_ptr<Device> device;
};

// A window asked for OpenGL has it from the start: the drawing system takes it as it is instead of
// making it again (and loading the driver a second time).
TEST_F(GlPixelTest, AWindowAskedForOpenGlHasItFromTheStart) {
    EXPECT_NE(gSharedWindowFlagsAtCreation & SDL_WINDOW_OPENGL, 0u);
    EXPECT_NE(SDL_GetWindowFlags(static_cast<SDL_Window*>(window->nativeHandle())) & SDL_WINDOW_OPENGL, 0u);
}

TEST_F(GlPixelTest, SystemReportsACompatibilityContextWithModesAndFormats) {
    AdapterIdentifier id;
    ASSERT_EQ(system->adapterIdentifier(0, &id), kOk);
    EXPECT_NE(id.driver.find("Compatibility Profile"), std::string::npos) << id.driver;
    // A display that reports modes of no size (the offscreen driver) still lists its desktop.
    ASSERT_GE(system->adapterModeCount(0), 1u);
    for (uint32_t i = 0; i < system->adapterModeCount(0); ++i) {
        DisplayMode m;
        ASSERT_EQ(system->enumAdapterModes(0, i, &m), kOk);
        EXPECT_GT(m.width, 0u);
        EXPECT_GT(m.height, 0u);
    }
    DisplayMode desktop;
    ASSERT_EQ(system->adapterDisplayMode(0, &desktop), kOk);
    EXPECT_EQ(desktop.format, kFmtX8R8G8B8);
    EXPECT_EQ(system->checkDeviceFormat(0, kDevTypeHal, kFmtX8R8G8B8, 0, kRtypeTexture, kFmtDxt5), kOk);
    EXPECT_EQ(system->checkDeviceFormat(0, kDevTypeHal, kFmtX8R8G8B8, 0, kRtypeTexture, kFmtA8R3G3B2),
              kErrNotAvailable);
    EXPECT_EQ(
        system->checkDeviceFormat(0, kDevTypeHal, kFmtX8R8G8B8, kUsageDepthStencil, kRtypeSurface, kFmtD24S8),
        kOk);
    EXPECT_EQ(
        system->checkDeviceFormat(0, kDevTypeHal, kFmtX8R8G8B8, kUsageDepthStencil, kRtypeSurface, kFmtD15S1),
        kErrNotAvailable);
    EXPECT_EQ(system->checkDeviceType(0, kDevTypeHal, kFmtR5G6B5, kFmtR5G6B5, false), kErrNotAvailable);
}

// Clip space and rows: the viewport's Y is Direct3D's, and row 0 of the read-back is the top.
TEST_F(GlPixelTest, ViewportAndClearUseTopDownRows) {
    device->setViewport({0, 0, kSize, 16, 0.0f, 1.0f});
    device->clear(kClearTarget, 0xFFFF0000u, 1.0f, 0);
    device->setViewport({8, 40, 8, 8, 0.0f, 1.0f});
    device->clear(kClearTarget, 0xFF00FF00u, 1.0f, 0);
    const std::vector<uint32_t> p = ReadBack();
    EXPECT_TRUE(Near(p[0], 0xFFFF0000u));
    EXPECT_TRUE(Near(p[15 * kSize + 63], 0xFFFF0000u));
    EXPECT_TRUE(Near(p[16 * kSize], 0xFF000000u));
    EXPECT_TRUE(Near(p[40 * kSize + 8], 0xFF00FF00u));
    EXPECT_TRUE(Near(p[47 * kSize + 15], 0xFF00FF00u));
    EXPECT_TRUE(Near(p[48 * kSize + 8], 0xFF000000u));
    EXPECT_TRUE(Near(p[40 * kSize + 16], 0xFF000000u));
}

// A Direct3D projection puts clip-space y = +1 at the top row.
TEST_F(GlPixelTest, ProjectionMatricesMapUpToTheTopRows) {
    device->setVertexShader(kColorFvf);
    device->setRenderState(kRsZEnable, kZbFalse);
    device->setTransform(kTsProjection, MatrixOrthoLH(2.0f, 2.0f, 0.0f, 1.0f));
    // A band over the upper half of clip space (y from 0 to 1).
    const ColorVertex v[4] = {{-1, 1, 0.5f, 0xFF0000FFu},
                              {1, 1, 0.5f, 0xFF0000FFu},
                              {-1, 0, 0.5f, 0xFF0000FFu},
                              {1, 0, 0.5f, 0xFF0000FFu}};
    ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleStrip, 2, v, sizeof(ColorVertex)), kOk);
    const std::vector<uint32_t> p = ReadBack();
    EXPECT_TRUE(Near(p[2 * kSize + 32], 0xFF0000FFu));
    EXPECT_TRUE(Near(p[30 * kSize + 32], 0xFF0000FFu));
    EXPECT_TRUE(Near(p[34 * kSize + 32], 0xFF000000u));
}

// Culling: counter-clockwise on screen is culled by default (CCW), clockwise with CW.
TEST_F(GlPixelTest, CullModesCullTheWindingDirect3DNames) {
    auto triangle = [&](bool clockwise, uint32_t color) {
        // On screen (y down): (4,4) -> (28,4) -> (4,28) turns clockwise.
        RhwVertex a{4, 4, 0.5f, 1, color, 0, 0}, b{28, 4, 0.5f, 1, color, 0, 0},
            c{4, 28, 0.5f, 1, color, 0, 0};
        const RhwVertex v[3] = {a, clockwise ? b : c, clockwise ? c : b};
        device->drawPrimitiveUp(kPtTriangleList, 1, v, sizeof(RhwVertex));
    };
    struct Case {
        uint32_t cull;
        bool clockwiseDrawn;
        bool counterDrawn;
    } cases[] = {{kCullCcw, true, false}, {kCullCw, false, true}, {kCullNone, true, true}};
    for (const Case& c : cases) {
        device->clear(kClearTarget, 0xFF000000u, 1.0f, 0);
        device->setRenderState(kRsCullMode, c.cull);
        triangle(true, 0xFFFFFFFFu);
        EXPECT_EQ(Near(Pixel(8, 8), 0xFFFFFFFFu), c.clockwiseDrawn) << "cull " << c.cull << " clockwise";
        device->clear(kClearTarget, 0xFF000000u, 1.0f, 0);
        triangle(false, 0xFFFFFFFFu);
        EXPECT_EQ(Near(Pixel(8, 8), 0xFFFFFFFFu), c.counterDrawn)
            << "cull " << c.cull << " counter-clockwise";
    }
}

// Matrices are rows (v' = v * M): a translation in the fourth row moves the geometry.
TEST_F(GlPixelTest, WorldTranslationMovesByRowVectorConvention) {
    device->setVertexShader(kColorFvf);
    device->setRenderState(kRsZEnable, kZbFalse);
    device->setTransform(kTsProjection, MatrixOrthoOffCenterLH(0, kSize, kSize, 0, 0, 1));
    device->setTransform(kTsWorld, MatrixTranslation(20, 10, 0));
    const ColorVertex v[4] = {{0, 0, 0.5f, 0xFFFFFFFFu},
                              {8, 0, 0.5f, 0xFFFFFFFFu},
                              {0, 8, 0.5f, 0xFFFFFFFFu},
                              {8, 8, 0.5f, 0xFFFFFFFFu}};
    ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleStrip, 2, v, sizeof(ColorVertex)), kOk);
    const std::vector<uint32_t> p = ReadBack();
    EXPECT_TRUE(Near(p[10 * kSize + 20], 0xFFFFFFFFu));
    EXPECT_TRUE(Near(p[17 * kSize + 27], 0xFFFFFFFFu));
    EXPECT_TRUE(Near(p[9 * kSize + 20], 0xFF000000u));
    EXPECT_TRUE(Near(p[10 * kSize + 19], 0xFF000000u));
    EXPECT_TRUE(Near(p[18 * kSize + 27], 0xFF000000u));
    EXPECT_TRUE(Near(p[17 * kSize + 28], 0xFF000000u));
}

// Colours are 0xAARRGGBB words, bytes B, G, R, A in memory, for vertices and textures alike.
TEST_F(GlPixelTest, ColourByteOrderOfVerticesAndTextures) {
    device->setRenderState(kRsZEnable, kZbFalse);
    Rect(0, 0, 32, 64, 0xFF123456u);
    std::shared_ptr<Texture> t = MakeTexture(1, 1, {0xFF654321u});
    device->setTexture(0, t);
    Stage(0, kTopSelectArg1, kTaTexture, kTaCurrent);
    Rect(32, 0, 64, 64, 0xFFFFFFFFu);
    const std::vector<uint32_t> p = ReadBack();
    EXPECT_EQ(p[10 * kSize + 10] & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(p[10 * kSize + 40] & 0xFFFFFF, 0x654321u);
}

// Points, lines and wireframe triangles of coloured pre-transformed vertices (no texture, the
// stage modulating the missing texture's white with the colour and taking the colour's alpha)
// show their vertices' colours, not black or noise.
TEST_F(GlPixelTest, PointsAndLinesShowTheirVertexColours) {
    struct PlainVertex {
        float x, y, z, rhw;
        uint32_t color;
    };
    static_assert(sizeof(PlainVertex) == 20);
    device->setVertexShader(kFvfXyzRhw | kFvfDiffuse);
    device->setRenderState(kRsZEnable, kZbFalse);
    device->setRenderState(kRsAlphaBlendEnable, 1);
    device->setRenderState(kRsSrcBlend, kBlendSrcAlpha);
    device->setRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    device->setTexture(0, nullptr);
    Stage(0, kTopModulate, kTaTexture, kTaCurrent, kTopSelectArg1, kTaDiffuse, kTaCurrent);
    uint32_t pointSize;
    const float three = 3.0f;
    std::memcpy(&pointSize, &three, 4);
    device->setRenderState(kRsPointSize, pointSize);
    const PlainVertex points[3] = {{10, 10, 1, 1, 0xFFFF0000u}, {20, 10, 1, 1, 0xFF00FF00u},
                                   {30, 10, 1, 1, 0xA6C00000u}};
    ASSERT_EQ(device->drawPrimitiveUp(kPtPointList, 3, points, sizeof(PlainVertex)), kOk);
    const PlainVertex strip[3] = {{5, 20, 0, 1, 0xFF0000FFu}, {60, 20, 0, 1, 0xFF0000FFu},
                                  {60, 26, 0, 1, 0xFFFFFF00u}};
    ASSERT_EQ(device->drawPrimitiveUp(kPtLineStrip, 2, strip, sizeof(PlainVertex)), kOk);
    device->setRenderState(kRsFillMode, kFillWireframe);
    const PlainVertex triangle[3] = {{5, 35, 0, 1, 0xFF00FFFFu}, {60, 35, 0, 1, 0xFF00FFFFu},
                                     {5, 60, 0, 1, 0xFF00FFFFu}};
    ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleList, 1, triangle, sizeof(PlainVertex)), kOk);
    device->setRenderState(kRsFillMode, kFillSolid);
    const std::vector<uint32_t> p = ReadBack();
    struct Probe {
        int x, y;
        uint32_t expected;
        const char* what;
    } const probes[] = {
        {10, 10, 0xFFFF0000u, "a red point"},
        {11, 11, 0xFFFF0000u, "a red point's side (size 3)"},
        {20, 10, 0xFF00FF00u, "a green point"},
        {30, 10, 0xFF7D0000u, "a translucent point blended over black"},
        {30, 20, 0xFF0000FFu, "the strip's first line"},
        {25, 35, 0xFF00FFFFu, "the wireframe triangle's top edge"},
        {10, 45, 0xFF000000u, "the wireframe triangle's inside, left clear"},
    };
    for (const Probe& probe : probes)
        EXPECT_TRUE(Near(p[static_cast<size_t>(probe.y) * kSize + probe.x], probe.expected, 3)) << probe.what;
}

// Pixel centres: a quad from -0.5 to size - 0.5 maps texels one to one, even with bilinear filtering.
TEST_F(GlPixelTest, OneToOneQuadReproducesACheckerboardExactly) {
    std::vector<uint32_t> checker(kSize * kSize);
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
            checker[y * kSize + x] = ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
    std::shared_ptr<Texture> t = MakeTexture(kSize, kSize, checker);
    device->setTexture(0, t);
    Stage(0, kTopSelectArg1, kTaTexture, kTaCurrent);
    device->setRenderState(kRsZEnable, kZbFalse);
    for (uint32_t filter : {kTexfPoint, kTexfLinear}) {
        device->setTextureStageState(0, kTssMagFilter, filter);
        device->setTextureStageState(0, kTssMinFilter, filter);
        device->clear(kClearTarget, 0xFF808080u, 1.0f, 0);
        Rect(-0.5f, -0.5f, kSize - 0.5f, kSize - 0.5f, 0xFFFFFFFFu);
        const std::vector<uint32_t> p = ReadBack();
        int wrong = 0;
        for (uint32_t i = 0; i < kSize * kSize; ++i)
            wrong += (p[i] & 0xFFFFFF) != (checker[i] & 0xFFFFFF) ? 1 : 0;
        EXPECT_EQ(wrong, 0) << "filter " << filter;
    }
}

// Pre-transformed vertices keep texture coordinates perspective-correct through 1 / rhw.
TEST_F(GlPixelTest, RhwVerticesInterpolatePerspectiveCorrectly) {
    // A horizontal gradient: texel x holds red = x * 4.
    std::vector<uint32_t> ramp(64);
    for (uint32_t x = 0; x < 64; ++x) ramp[x] = 0xFF000000u | (x * 4) << 16;
    std::shared_ptr<Texture> t = MakeTexture(64, 1, ramp);
    device->setTexture(0, t);
    Stage(0, kTopSelectArg1, kTaTexture, kTaCurrent);
    device->setTextureStageState(0, kTssMagFilter, kTexfPoint);
    device->setRenderState(kRsZEnable, kZbFalse);
    // rhw 1 on the left, 0.25 on the right.
    const RhwVertex v[4] = {{-0.5f, -0.5f, 0.5f, 1.0f, 0xFFFFFFFFu, 0, 0},
                            {63.5f, -0.5f, 0.5f, 0.25f, 0xFFFFFFFFu, 1, 0},
                            {-0.5f, 63.5f, 0.5f, 1.0f, 0xFFFFFFFFu, 0, 1},
                            {63.5f, 63.5f, 0.5f, 0.25f, 0xFFFFFFFFu, 1, 1}};
    ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleStrip, 2, v, sizeof(RhwVertex)), kOk);
    // Half way across: u = (0.5 x 0 x 1 + 0.5 x 1 x 0.25) / (0.5 x 1 + 0.5 x 0.25) = 0.2, not 0.5.
    const int red = Channel(Pixel(32, 32), 16);
    EXPECT_NEAR(red, static_cast<int>(0.2 * 64) * 4, 8);
}

// Depth: 0..1 with the default LESSEQUAL against a clear of 1.0; ZFUNC and ZWRITEENABLE apply.
TEST_F(GlPixelTest, DepthTestFunctionsAndWrites) {
    device->setRenderState(kRsZFunc, kCmpLessEqual);
    Rect(0, 0, 64, 64, 0xFFFF0000u, 0.5f);
    Rect(0, 0, 32, 64, 0xFF00FF00u, 0.7f);   // behind: hidden
    Rect(32, 0, 64, 64, 0xFF0000FFu, 0.3f);  // in front: drawn
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(40, 10), 0xFF0000FFu));
    device->setRenderState(kRsZFunc, kCmpGreater);
    device->setRenderState(kRsZWriteEnable, 0);
    Rect(0, 0, 64, 32, 0xFFFFFF00u, 0.6f);   // behind the left half (0.5) only
    Rect(0, 0, 64, 32, 0xFFFFFFFFu, 0.55f);  // depth was not written: still passes on the left
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(Pixel(40, 10), 0xFFFFFFFFu));  // 0.55 > 0.3
    device->setRenderState(kRsZEnable, kZbFalse);
    Rect(0, 48, 64, 64, 0xFF00FFFFu, 0.9f);
    EXPECT_TRUE(Near(Pixel(10, 50), 0xFF00FFFFu));
}

// A copy between render targets carries colour and depth, top rows first, within its rectangle:
// drawn behind the depth copied back, a quad stays hidden. Targets unlike in size or format, and
// rectangles beyond them, are refused.
TEST_F(GlPixelTest, ACopyBetweenTargetsCarriesColourAndDepth) {
    std::shared_ptr<Surface> back, depth, keptDepth, smallDepth;
    ASSERT_EQ(device->backBuffer(0, &back), kOk);
    ASSERT_EQ(device->depthStencilSurface(&depth), kOk);
    std::shared_ptr<Texture> kept, small;
    ASSERT_EQ(device->createTexture(kSize, kSize, 1, kUsageRenderTarget, back->desc().format, kPoolDefault, &kept),
              kOk);
    ASSERT_EQ(device->createDepthStencilSurface(kSize, kSize, depth->desc().format, kMultiSampleNone, &keptDepth),
              kOk);
    const std::shared_ptr<Surface> keptColor = kept->surfaceLevel(0, 0);
    device->setRenderState(kRsZFunc, kCmpLessEqual);
    Rect(0, 0, kSize, kSize, 0xFFFF0000u, 0.3f);
    const plat::gfx::Rect top{0, 0, static_cast<int32_t>(kSize), static_cast<int32_t>(kSize / 2)};
    ASSERT_EQ(device->copyTargetRect(*back, *depth, *keptColor, *keptDepth, top), kOk);
    device->clear(kClearTarget | kClearZBuffer, 0xFF000000u, 1.0f, 0);
    ASSERT_EQ(device->copyTargetRect(*keptColor, *keptDepth, *back, *depth, top), kOk);
    const std::vector<uint32_t> copied = ReadBack();
    EXPECT_TRUE(Near(copied[5 * kSize + 10], 0xFFFF0000u));
    EXPECT_TRUE(Near(copied[(kSize - 5) * kSize + 10], 0xFF000000u));
    Rect(0, 0, kSize, kSize, 0xFF00FF00u, 0.5f);
    EXPECT_TRUE(Near(Pixel(10, 5), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(10, kSize - 5), 0xFF00FF00u));

    ASSERT_EQ(device->createTexture(kSize / 2, kSize / 2, 1, kUsageRenderTarget, back->desc().format, kPoolDefault,
                                    &small),
              kOk);
    ASSERT_EQ(device->createDepthStencilSurface(kSize / 2, kSize / 2, depth->desc().format, kMultiSampleNone,
                                                &smallDepth),
              kOk);
    const plat::gfx::Rect corner{0, 0, 8, 8};
    EXPECT_EQ(device->copyTargetRect(*back, *depth, *small->surfaceLevel(0, 0), *smallDepth, corner), kErrInvalidCall);
    EXPECT_EQ(device->copyTargetRect(*back, *depth, *keptColor, *smallDepth, corner), kErrInvalidCall);
    EXPECT_EQ(device->copyTargetRect(*back, *keptDepth, *keptColor, *depth, {0, 0, static_cast<int32_t>(kSize) + 1, 8}),
              kErrInvalidCall);
    EXPECT_EQ(device->copyTargetRect(*back, *keptDepth, *keptColor, *depth, {8, 8, 8, 16}), kErrInvalidCall);
    // The colour of a depth surface's place is refused too.
    EXPECT_EQ(device->copyTargetRect(*depth, *depth, *keptColor, *keptDepth, corner), kErrInvalidCall);
}

// Each texture-stage operation by its formula, one stage at a time.
TEST_F(GlPixelTest, TextureStageOperationsFollowTheirFormulas) {
    const uint32_t texel = 0x80C06020u;    // a 0.50, r 0.75, g 0.38, b 0.13
    const uint32_t diffuse = 0x40406080u;  // a 0.25, r 0.25, g 0.38, b 0.50
    const uint32_t factor = 0xC0204060u;   // a 0.75, r 0.13, g 0.25, b 0.38
    std::shared_ptr<Texture> t = MakeTexture(1, 1, {texel});
    device->setTexture(0, t);
    device->setRenderState(kRsTextureFactor, factor);
    device->setRenderState(kRsZEnable, kZbFalse);
    auto ch = [](uint32_t c, int shift) { return ((c >> shift) & 0xFF) / 255.0; };
    auto rgb = [&](auto f) {
        uint32_t out = 0xFF000000u;
        for (int shift : {0, 8, 16}) {
            double v = f(shift);
            v = v < 0 ? 0 : v > 1 ? 1 : v;
            out |= static_cast<uint32_t>(std::lround(v * 255)) << shift;
        }
        return out;
    };
    struct Case {
        const char* name;
        uint32_t op, a1, a2;
        uint32_t expected;
    } cases[] = {
        {"SELECTARG1", kTopSelectArg1, kTaTexture, kTaDiffuse, rgb([&](int s) { return ch(texel, s); })},
        {"SELECTARG2", kTopSelectArg2, kTaTexture, kTaDiffuse, rgb([&](int s) { return ch(diffuse, s); })},
        {"MODULATE", kTopModulate, kTaTexture, kTaDiffuse,
         rgb([&](int s) { return ch(texel, s) * ch(diffuse, s); })},
        {"MODULATE2X", kTopModulate2x, kTaTexture, kTaDiffuse,
         rgb([&](int s) { return 2 * ch(texel, s) * ch(diffuse, s); })},
        {"MODULATE4X", kTopModulate4x, kTaTexture, kTaDiffuse,
         rgb([&](int s) { return 4 * ch(texel, s) * ch(diffuse, s); })},
        {"ADD", kTopAdd, kTaTexture, kTaDiffuse, rgb([&](int s) { return ch(texel, s) + ch(diffuse, s); })},
        {"ADDSIGNED", kTopAddSigned, kTaTexture, kTaDiffuse,
         rgb([&](int s) { return ch(texel, s) + ch(diffuse, s) - 0.5; })},
        {"SUBTRACT", kTopSubtract, kTaTexture, kTaDiffuse,
         rgb([&](int s) { return ch(texel, s) - ch(diffuse, s); })},
        {"BLENDDIFFUSEALPHA", kTopBlendDiffuseAlpha, kTaTexture, kTaTFactor,
         rgb([&](int s) { return ch(texel, s) * 0.25 + ch(factor, s) * 0.75; })},
        {"BLENDTEXTUREALPHA", kTopBlendTextureAlpha, kTaDiffuse, kTaTFactor,
         rgb([&](int s) { return ch(diffuse, s) * ch(texel, 24) + ch(factor, s) * (1 - ch(texel, 24)); })},
        {"DOTPRODUCT3", kTopDotProduct3, kTaTexture, kTaDiffuse,
         [&] {
             double d = 0;
             for (int s : {0, 8, 16}) d += (ch(texel, s) - 0.5) * (ch(diffuse, s) - 0.5);
             return rgb([&](int) { return 4 * d; });
         }()},
        {"TFACTOR COMPLEMENT", kTopSelectArg1, kTaTFactor | kTaComplement, kTaDiffuse,
         rgb([&](int s) { return 1 - ch(factor, s); })},
        {"ALPHAREPLICATE", kTopSelectArg1, kTaTexture | kTaAlphaReplicate, kTaDiffuse,
         rgb([&](int) { return ch(texel, 24); })},
        {"MODULATEALPHA_ADDCOLOR", kTopModulateAlphaAddColor, kTaTexture, kTaDiffuse,
         rgb([&](int s) { return ch(texel, s) + ch(texel, 24) * ch(diffuse, s); })},
    };
    for (const Case& c : cases) {
        Stage(0, c.op, c.a1, c.a2);
        device->clear(kClearTarget, 0xFF000000u, 1.0f, 0);
        Rect(0, 0, 64, 64, diffuse);
        EXPECT_TRUE(Near(Pixel(20, 20), c.expected, 3)) << c.name;
    }
    // Stages chain through CURRENT and stop at the first disabled one.
    Stage(0, kTopSelectArg1, kTaDiffuse, kTaCurrent);
    Stage(1, kTopModulate, kTaCurrent, kTaTFactor, kTopSelectArg1, kTaCurrent, kTaCurrent);
    Stage(2, kTopDisable, kTaTexture, kTaCurrent, kTopDisable);
    Stage(3, kTopSelectArg1, kTaTFactor, kTaCurrent);
    Rect(0, 0, 64, 64, diffuse);
    EXPECT_TRUE(Near(Pixel(20, 20), rgb([&](int s) { return ch(diffuse, s) * ch(factor, s); }), 3));
}

// The device keeps what GL holds between draws: a uniform changed while another program draws
// reaches the first program when it draws again.
TEST_F(GlPixelTest, AStateChangedWhileAnotherProgramDrawsReachesEveryProgram) {
    device->setRenderState(kRsZEnable, kZbFalse);
    Stage(0, kTopSelectArg1, kTaTFactor, kTaDiffuse);
    device->setRenderState(kRsTextureFactor, 0xFFFF0000u);
    Rect(0, 0, 32, 32, 0xFF0000FFu);
    Stage(0, kTopSelectArg1, kTaDiffuse, kTaTFactor);
    device->setRenderState(kRsTextureFactor, 0xFF00FF00u);
    Rect(32, 0, 64, 32, 0xFF0000FFu);
    Stage(0, kTopSelectArg1, kTaTFactor, kTaDiffuse);
    Rect(0, 32, 32, 64, 0xFF0000FFu);
    const std::vector<uint32_t> pixels = ReadBack();
    EXPECT_TRUE(Near(pixels[10 * kSize + 10], 0xFFFF0000u));
    EXPECT_TRUE(Near(pixels[10 * kSize + 40], 0xFF0000FFu));
    EXPECT_TRUE(Near(pixels[40 * kSize + 10], 0xFF00FF00u));
    EXPECT_TRUE(Near(pixels[40 * kSize + 40], 0xFF000000u));
}

// Immediate draws stream into one buffer that starts afresh when full: draws well beyond its
// size each show their own vertices.
TEST_F(GlPixelTest, ImmediateDrawsBeyondTheStreamingBufferShowTheirOwnVertices) {
    device->setRenderState(kRsZEnable, kZbFalse);
    Stage(0, kTopSelectArg1, kTaDiffuse, kTaCurrent, kTopSelectArg1, kTaDiffuse);
    constexpr int kCopies = 12000;  // of one quad's two triangles: about 2 MB a draw
    std::vector<RhwVertex> vertices;
    for (int draw = 0; draw < 6; ++draw) {
        const uint32_t color = 0xFF000000u | static_cast<uint32_t>(40 * (draw + 1)) << 8;
        const RhwVertex quad[6] = {{0, 0, 0.5f, 1, color, 0, 0},  {32, 0, 0.5f, 1, color, 0, 0},
                                   {0, 64, 0.5f, 1, color, 0, 0}, {32, 0, 0.5f, 1, color, 0, 0},
                                   {32, 64, 0.5f, 1, color, 0, 0}, {0, 64, 0.5f, 1, color, 0, 0}};
        vertices.clear();
        for (int i = 0; i < kCopies; ++i) vertices.insert(vertices.end(), quad, quad + 6);
        ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleList, kCopies * 2, vertices.data(), sizeof(RhwVertex)),
                  kOk);
        Rect(32 + draw * 4, 0, 36 + draw * 4, 64, color);
        EXPECT_TRUE(Near(Pixel(10, 10), color)) << draw;
    }
    for (int draw = 0; draw < 6; ++draw)
        EXPECT_TRUE(Near(Pixel(33 + draw * 4, 10), 0xFF000000u | static_cast<uint32_t>(40 * (draw + 1)) << 8))
            << draw;
}

// The presented frame's signature: equal for frames that asked the same of the device, different
// when a vertex, a colour or a texture's content changed.
TEST_F(GlPixelTest, FrameSignaturesAreEqualForEqualFramesOnly) {
    device->setRenderState(kRsZEnable, kZbFalse);
    Stage(0, kTopSelectArg1, kTaDiffuse, kTaCurrent, kTopSelectArg1, kTaDiffuse);
    auto frame = [&](uint32_t color, float left) {
        device->clear(kClearTarget, 0xFF000000u, 1.0f, 0);
        Rect(left, 0, left + 32, 64, color);
        EXPECT_EQ(device->present(), kOk);
        return LastPresentedFrameSignature();
    };
    frame(0xFFFF0000u, 0);  // the set-up's states
    const uint64_t still = frame(0xFFFF0000u, 0);
    EXPECT_NE(still, 0u);
    EXPECT_EQ(frame(0xFFFF0000u, 0), still);
    EXPECT_NE(frame(0xFF00FF00u, 0), still);
    EXPECT_NE(frame(0xFFFF0000u, 1), still);
    EXPECT_EQ(frame(0xFFFF0000u, 0), still);

    std::shared_ptr<Texture> t = MakeTexture(1, 1, {0xFF808080u});
    device->setTexture(0, t);
    Stage(0, kTopModulate, kTaTexture, kTaDiffuse);
    frame(0xFFFF0000u, 0);
    const uint64_t textured = frame(0xFFFF0000u, 0);
    EXPECT_EQ(frame(0xFFFF0000u, 0), textured);
    LockedRect locked;
    ASSERT_EQ(t->lockRect(0, 0, &locked, nullptr, 0), kOk);
    const uint32_t texel = 0xFF404040u;
    std::memcpy(locked.bits, &texel, 4);
    t->unlockRect(0, 0);
    EXPECT_NE(frame(0xFFFF0000u, 0), textured);
    EXPECT_EQ(frame(0xFFFF0000u, 0), textured);
}

// Texture transforms: two coordinates travel as (u, v, 1, 0), so the third row moves them.
TEST_F(GlPixelTest, TextureTransformsMoveTwoCoordinatesByTheThirdRow) {
    std::shared_ptr<Texture> t = MakeTexture(2, 1, {0xFFFF0000u, 0xFF00FF00u});
    device->setTexture(0, t);
    Stage(0, kTopSelectArg1, kTaTexture, kTaCurrent);
    device->setRenderState(kRsZEnable, kZbFalse);
    device->setVertexShader(kFvfXyz | kFvfTex1);
    device->setTransform(kTsProjection, MatrixOrthoOffCenterLH(0, kSize, kSize, 0, 0, 1));
    struct V {
        float x, y, z, u, v;
    };
    // The left texel over the whole quad.
    const V quad[4] = {{0, 0, 0.5f, 0.1f, 0.5f},
                       {64, 0, 0.5f, 0.4f, 0.5f},
                       {0, 64, 0.5f, 0.1f, 0.5f},
                       {64, 64, 0.5f, 0.4f, 0.5f}};
    ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleStrip, 2, quad, sizeof(V)), kOk);
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFFFF0000u));
    Matrix shift;
    shift.m[2][0] = 0.5f;
    device->setTransform(static_cast<TransformState>(kTsTexture0), shift);
    device->setTextureStageState(0, kTssTextureTransformFlags, kTtffCount2);
    ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleStrip, 2, quad, sizeof(V)), kOk);
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF00FF00u));
}

// Alpha test after the stages: ALPHAREF 0..255 against the texel's alpha.
TEST_F(GlPixelTest, AlphaTestComparesWithTheReferenceInWholeSteps) {
    std::shared_ptr<Texture> t = MakeTexture(2, 1, {0x7FFFFFFFu, 0x81FFFFFFu});
    device->setTexture(0, t);
    Stage(0, kTopSelectArg1, kTaTexture, kTaCurrent);
    device->setRenderState(kRsZEnable, kZbFalse);
    device->setRenderState(kRsAlphaTestEnable, 1);
    device->setRenderState(kRsAlphaRef, 128);
    device->setRenderState(kRsAlphaFunc, kCmpGreater);
    Rect(-0.5f, -0.5f, 1.5f, 0.5f, 0xFFFFFFFFu);
    EXPECT_TRUE(Near(Pixel(0, 0), 0xFF000000u));
    EXPECT_TRUE(Near(Pixel(1, 0), 0xFFFFFFFFu));
    device->setRenderState(kRsAlphaRef, 127);
    device->setRenderState(kRsAlphaFunc, kCmpEqual);
    device->clear(kClearTarget, 0xFF000000u, 1.0f, 0);
    Rect(-0.5f, -0.5f, 1.5f, 0.5f, 0xFFFFFFFFu);
    EXPECT_TRUE(Near(Pixel(0, 0), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(Pixel(1, 0), 0xFF000000u));
}

// Fog is applied to colour after the stages: linear table fog by depth, and vertex fog values.
TEST_F(GlPixelTest, FogBlendsTowardsTheFogColour) {
    device->setVertexShader(kColorFvf);
    device->setRenderState(kRsZEnable, kZbFalse);
    device->setTransform(kTsProjection, MatrixPerspectiveFovLH(1.0f, 1.0f, 1.0f, 100.0f));
    device->setRenderState(kRsFogEnable, 1);
    device->setRenderState(kRsFogColor, 0x0000FF00u);
    device->setRenderState(kRsFogTableMode, kFogLinear);
    device->setRenderState(kRsFogStart, FloatBits(10.0f));
    device->setRenderState(kRsFogEnd, FloatBits(30.0f));
    auto quad = [&](float z) {
        const float s = z;  // wide enough to cover the view at that depth
        const ColorVertex v[4] = {{-s, s, z, 0xFFFF0000u},
                                  {s, s, z, 0xFFFF0000u},
                                  {-s, -s, z, 0xFFFF0000u},
                                  {s, -s, z, 0xFFFF0000u}};
        device->clear(kClearTarget, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleStrip, 2, v, sizeof(ColorVertex)), kOk);
    };
    quad(5.0f);  // before the start: no fog
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFFFF0000u, 3));
    quad(20.0f);  // half way
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF808000u, 4));
    quad(40.0f);  // beyond the end: the fog colour
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF00FF00u, 3));
    // Exponential: exp(-0.05 x 20) = 0.37 of the colour.
    device->setRenderState(kRsFogTableMode, kFogExp);
    device->setRenderState(kRsFogDensity, FloatBits(0.05f));
    quad(20.0f);
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF5EA100u, 4));
}

// Blending: SRCALPHA / INVSRCALPHA over what is there.
TEST_F(GlPixelTest, AlphaBlendingMixesWithTheTarget) {
    device->setRenderState(kRsZEnable, kZbFalse);
    Rect(0, 0, 64, 64, 0xFF0000FFu);
    Stage(0, kTopSelectArg1, kTaDiffuse, kTaCurrent, kTopSelectArg1, kTaDiffuse, kTaCurrent);
    device->setRenderState(kRsAlphaBlendEnable, 1);
    device->setRenderState(kRsSrcBlend, kBlendSrcAlpha);
    device->setRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    Rect(0, 0, 64, 64, 0x40FF0000u);  // a quarter red over blue
    EXPECT_TRUE(Near(Pixel(5, 5), 0xFF4000BFu, 3));
    device->setRenderState(kRsSrcBlend, kBlendOne);
    device->setRenderState(kRsDestBlend, kBlendOne);
    Rect(0, 0, 64, 64, 0x40004000u);
    EXPECT_TRUE(Near(Pixel(5, 5), 0xFF4040BFu, 3));
}

// Stencil: written with REPLACE, then tested with EQUAL.
TEST_F(GlPixelTest, StencilMasksLaterDraws) {
    device->setRenderState(kRsZEnable, kZbFalse);
    device->setRenderState(kRsStencilEnable, 1);
    device->setRenderState(kRsStencilFunc, kCmpAlways);
    device->setRenderState(kRsStencilRef, 128);
    device->setRenderState(kRsStencilPass, kStencilReplace);
    device->setRenderState(kRsColorWriteEnable, 0);
    Rect(0, 0, 32, 64, 0xFFFFFFFFu);
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFF000000u));  // colour writes were off
    device->setRenderState(kRsColorWriteEnable, 15);
    device->setRenderState(kRsStencilFunc, kCmpEqual);
    device->setRenderState(kRsStencilPass, kStencilKeep);
    Rect(0, 0, 64, 64, 0xFFFF0000u);
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(40, 10), 0xFF000000u));
}

// DXT1 keeps one-bit alpha: transparent texels fail the alpha test.
TEST_F(GlPixelTest, CompressedTexturesKeepTheirOneBitAlpha) {
    std::vector<uint32_t> texels(16, 0xFFFF8000u);
    for (int i = 0; i < 8; ++i) texels[i] = 0x00000000u;  // the top two rows transparent
    std::shared_ptr<Texture> t = MakeTexture(4, 4, texels, kFmtDxt1);
    device->setTexture(0, t);
    Stage(0, kTopSelectArg1, kTaTexture, kTaCurrent);
    device->setRenderState(kRsZEnable, kZbFalse);
    device->setRenderState(kRsAlphaTestEnable, 1);
    device->setRenderState(kRsAlphaFunc, kCmpGreater);
    device->setRenderState(kRsAlphaRef, 0);
    device->clear(kClearTarget, 0xFF0000FFu, 1.0f, 0);
    Rect(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFFu);
    EXPECT_TRUE(Near(Pixel(1, 0), 0xFF0000FFu));
    EXPECT_TRUE(Near(Pixel(1, 3), 0xFFFF8000u, 8));
}

// Compressed textures show the texels their blocks hold, whether the driver samples the blocks
// or (on a software rasteriser) the device keeps them unpacked: each texel of every format, on
// whole and cut blocks alike, drawn one to one against the blocks decoded here.
TEST_F(GlPixelTest, CompressedTexturesShowTheTexelsOfTheirBlocks) {
    struct Case {
        Format format;
        uint32_t w, h;
    };
    const Case cases[] = {{kFmtDxt1, 8, 8}, {kFmtDxt3, 8, 6}, {kFmtDxt5, 6, 8}, {kFmtDxt1, 2, 2}};
    device->setRenderState(kRsZEnable, kZbFalse);
    for (const Case& c : cases) {
        std::vector<uint32_t> texels(c.w * c.h);
        for (uint32_t y = 0; y < c.h; ++y)
            for (uint32_t x = 0; x < c.w; ++x)
                texels[y * c.w + x] = 0xFF000000u | (x * 31u) << 16 | (y * 29u) << 8 | ((x + y) * 13u);
        std::shared_ptr<Texture> t = MakeTexture(c.w, c.h, texels, c.format);
        LockedRect locked;
        ASSERT_EQ(t->lockRect(0, 0, &locked, nullptr, kLockReadOnly), kOk);
        std::vector<uint32_t> decoded(c.w * c.h);
        ASSERT_TRUE(ConvertToBgra(c.format, locked.bits, static_cast<uint32_t>(locked.pitch), c.w, c.h,
                                  reinterpret_cast<uint8_t*>(decoded.data())));
        t->unlockRect(0, 0);
        device->setTexture(0, t);
        Stage(0, kTopSelectArg1, kTaTexture, kTaCurrent);
        device->setTextureStageState(0, kTssMagFilter, kTexfPoint);
        device->setTextureStageState(0, kTssMinFilter, kTexfPoint);
        device->clear(kClearTarget, 0xFF000000u, 1.0f, 0);
        Rect(-0.5f, -0.5f, c.w - 0.5f, c.h - 0.5f, 0xFFFFFFFFu);
        const std::vector<uint32_t> p = ReadBack();
        int wrong = 0;
        for (uint32_t y = 0; y < c.h; ++y)
            for (uint32_t x = 0; x < c.w; ++x)
                wrong += Near(p[y * kSize + x], decoded[y * c.w + x] | 0xFF000000u, 2) ? 0 : 1;
        EXPECT_EQ(wrong, 0) << "format " << c.format << ", " << c.w << " x " << c.h;
        // The texels are not all alike: a decoder that gave one colour would fail above.
        EXPECT_NE(decoded.front() & 0xFFFFFF, decoded.back() & 0xFFFFFF);
    }
}

// Render targets: what is drawn at the top of a target texture is at v = 0 when it is used.
TEST_F(GlPixelTest, RenderTargetTexturesKeepTheirRowsTopDown) {
    std::shared_ptr<Texture> target;
    ASSERT_EQ(device->createTexture(32, 32, 1, kUsageRenderTarget, kFmtX8R8G8B8, kPoolDefault, &target), kOk);
    std::shared_ptr<Surface> back, depth;
    device->backBuffer(0, &back);
    device->depthStencilSurface(&depth);
    ASSERT_EQ(device->setRenderTarget(target->surfaceLevel(0, 0), nullptr), kOk);
    Viewport vp;
    device->viewport(&vp);
    EXPECT_EQ(vp.width, 32u);
    device->clear(kClearTarget, 0xFF0000FFu, 1.0f, 0);
    device->setRenderState(kRsZEnable, kZbFalse);
    Rect(0, 0, 32, 8, 0xFFFF0000u);  // a red band at the top
    ASSERT_EQ(device->setRenderTarget(back, depth), kOk);
    device->setTexture(0, target);
    Stage(0, kTopSelectArg1, kTaTexture, kTaCurrent);
    Rect(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFFu);
    EXPECT_TRUE(Near(Pixel(30, 4), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(30, 40), 0xFF0000FFu));
    // A render target's level can be read back through a copy.
    std::shared_ptr<Surface> copy;
    ASSERT_EQ(device->createImageSurface(32, 32, kFmtX8R8G8B8, &copy), kOk);
    ASSERT_EQ(device->copyRects(*target->surfaceLevel(0, 0), {}, *copy, {}), kOk);
    LockedRect locked;
    copy->lockRect(&locked, nullptr, 0);
    uint32_t top, bottom;
    std::memcpy(&top, locked.bits, 4);
    std::memcpy(&bottom, locked.bits + 31 * locked.pitch, 4);
    copy->unlockRect();
    EXPECT_TRUE(Near(top, 0xFFFF0000u));
    EXPECT_TRUE(Near(bottom, 0xFF0000FFu));
}

// A render target's storage is made when the target is first used (drawn into, sampled, read),
// not when it is created: targets nobody draws into cost nothing. Read before any drawing it holds
// zeros, as a target made at once did; textures of the other pools are made at once.
TEST_F(GlPixelTest, ARenderTargetGetsItsStorageOnFirstUse) {
    std::shared_ptr<Surface> back, depth;
    device->backBuffer(0, &back);
    device->depthStencilSurface(&depth);
    const auto made = [&](uint32_t usage, Pool pool) {
        std::shared_ptr<Texture> t;
        EXPECT_EQ(device->createTexture(16, 16, 1, usage, kFmtA8R8G8B8, pool, &t), kOk);
        return std::dynamic_pointer_cast<GlTexture>(t);
    };
    std::shared_ptr<GlTexture> drawn = made(kUsageRenderTarget, kPoolDefault);
    std::shared_ptr<GlTexture> read = made(kUsageRenderTarget, kPoolDefault);
    std::shared_ptr<GlTexture> sampled = made(kUsageRenderTarget, kPoolDefault);
    std::shared_ptr<GlTexture> managed = made(0, kPoolManaged);
    ASSERT_TRUE(drawn && read && sampled && managed);
    EXPECT_TRUE(drawn->storagePending());
    EXPECT_TRUE(read->storagePending());
    EXPECT_TRUE(sampled->storagePending());
    EXPECT_FALSE(managed->storagePending());

    ASSERT_EQ(device->setRenderTarget(drawn->surfaceLevel(0, 0), nullptr), kOk);
    EXPECT_FALSE(drawn->storagePending());
    device->clear(kClearTarget, 0x80FF0000u, 1.0f, 0);
    ASSERT_EQ(device->setRenderTarget(back, depth), kOk);

    std::shared_ptr<Surface> copy;
    ASSERT_EQ(device->createImageSurface(16, 16, kFmtA8R8G8B8, &copy), kOk);
    for (const auto& [texture, expected] :
         {std::pair{drawn, 0x80FF0000u}, std::pair{read, 0x00000000u}}) {
        ASSERT_EQ(device->copyRects(*texture->surfaceLevel(0, 0), {}, *copy, {}), kOk);
        EXPECT_FALSE(texture->storagePending());
        LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        uint32_t texel;
        std::memcpy(&texel, locked.bits + 7 * locked.pitch + 7 * 4, 4);
        copy->unlockRect();
        EXPECT_TRUE(Near(texel, expected)) << std::hex << texel;
    }

    device->setTexture(0, sampled);
    device->setRenderState(kRsZEnable, kZbFalse);
    Stage(0, kTopSelectArg1, kTaTexture, kTaCurrent);
    Rect(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFFu);
    EXPECT_FALSE(sampled->storagePending());
    device->setTexture(0, nullptr);
}

// A target made after another was let go receives its own drawing, whatever memory it reuses.
TEST_F(GlPixelTest, EachNewRenderTargetReceivesItsDrawing) {
    std::shared_ptr<Surface> back, depth;
    device->backBuffer(0, &back);
    device->depthStencilSurface(&depth);
    device->setRenderState(kRsZEnable, kZbFalse);
    const uint32_t colors[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (uint32_t color : colors) {
        std::shared_ptr<Texture> target;
        ASSERT_EQ(device->createTexture(16, 16, 1, kUsageRenderTarget, kFmtX8R8G8B8, kPoolDefault, &target),
                  kOk);
        ASSERT_EQ(device->setRenderTarget(target->surfaceLevel(0, 0), nullptr), kOk);
        device->clear(kClearTarget, color, 1.0f, 0);
        ASSERT_EQ(device->setRenderTarget(back, depth), kOk);
        std::shared_ptr<Surface> copy;
        ASSERT_EQ(device->createImageSurface(16, 16, kFmtX8R8G8B8, &copy), kOk);
        ASSERT_EQ(device->copyRects(*target->surfaceLevel(0, 0), {}, *copy, {}), kOk);
        LockedRect locked;
        copy->lockRect(&locked, nullptr, 0);
        uint32_t texel;
        std::memcpy(&texel, locked.bits + 5 * locked.pitch + 5 * 4, 4);
        copy->unlockRect();
        EXPECT_TRUE(Near(texel, color));
    }
}

// A reset that keeps the size keeps the buffers (the driver would clear new ones) and still makes
// the back buffer the target again with a viewport over all of it; a new size makes new buffers.
TEST_F(GlPixelTest, AResetKeepsTheBuffersOfTheSameSizeAndTargetsTheBackBufferAgain) {
    PresentParameters pp;
    pp.backBufferWidth = kSize;
    pp.backBufferHeight = kSize;
    pp.backBufferFormat = kFmtX8R8G8B8;
    pp.backBufferCount = 1;
    pp.windowed = true;
    pp.enableAutoDepthStencil = true;
    pp.autoDepthStencilFormat = kFmtD24S8;
    std::shared_ptr<Surface> before, after;
    ASSERT_EQ(device->backBuffer(0, &before), kOk);
    std::shared_ptr<Texture> target;
    ASSERT_EQ(device->createTexture(16, 16, 1, kUsageRenderTarget, kFmtX8R8G8B8, kPoolDefault, &target), kOk);
    ASSERT_EQ(device->setRenderTarget(target->surfaceLevel(0, 0), nullptr), kOk);
    Viewport small{0, 0, 8, 8, 0.0f, 1.0f};
    device->setViewport(small);

    ASSERT_EQ(device->reset(pp), kOk);
    ASSERT_EQ(device->backBuffer(0, &after), kOk);
    EXPECT_EQ(after, before);
    device->setRenderState(kRsCullMode, kCullNone);
    device->setRenderState(kRsLighting, 0);
    device->setRenderState(kRsZEnable, kZbFalse);
    device->setVertexShader(kRhwFvf);
    device->clear(kClearTarget, 0xFF000000u, 1.0f, 0);
    Rect(40, 40, 60, 60, 0xFF00FF00u);
    EXPECT_TRUE(Near(Pixel(50, 50), 0xFF00FF00u));
    EXPECT_TRUE(Near(Pixel(20, 20), 0xFF000000u));

    PresentParameters half = pp;
    half.backBufferWidth = kSize / 2;
    ASSERT_EQ(device->reset(half), kOk);
    ASSERT_EQ(device->backBuffer(0, &after), kOk);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->desc().width, kSize / 2);
    ASSERT_EQ(device->reset(pp), kOk);
}

// The front buffer of a presented frame reads top row first.
TEST_F(GlPixelTest, FrontBufferReadsThePresentedFrameTopDown) {
    device->setRenderState(kRsZEnable, kZbFalse);
    Rect(0, 0, 64, 4, 0xFF00FF00u);
    ASSERT_EQ(device->present(), kOk);
    device->clear(kClearTarget, 0xFFFF0000u, 1.0f, 0);  // the next frame starts; the front stays
    std::shared_ptr<Surface> shot;
    ASSERT_EQ(device->createImageSurface(kSize, kSize, kFmtA8R8G8B8, &shot), kOk);
    ASSERT_EQ(device->frontBuffer(*shot), kOk);
    LockedRect locked;
    shot->lockRect(&locked, nullptr, 0);
    uint32_t top, lower;
    std::memcpy(&top, locked.bits + 4, 4);
    std::memcpy(&lower, locked.bits + 20 * locked.pitch + 4, 4);
    shot->unlockRect();
    EXPECT_TRUE(Near(top, 0xFF00FF00u));
    EXPECT_TRUE(Near(lower, 0xFF000000u));
}

// Screenshots read the picture shown last wherever the device keeps it: nothing (black) before
// the first present, the back buffer right after a present, and once a screenshot was asked, a
// copy taken before the next frame draws over it (by a draw, a clear or a copy into the back buffer).
TEST_F(GlPixelTest, FrontBufferReadsThePictureShownLastThroughTheNextFrames) {
    std::shared_ptr<Surface> shot, patch;
    ASSERT_EQ(device->createImageSurface(kSize, kSize, kFmtA8R8G8B8, &shot), kOk);
    ASSERT_EQ(device->createImageSurface(kSize, kSize, kFmtA8R8G8B8, &patch), kOk);
    auto front = [&](int x, int y) {
        EXPECT_EQ(device->frontBuffer(*shot), kOk);
        LockedRect locked;
        shot->lockRect(&locked, nullptr, 0);
        uint32_t pixel;
        std::memcpy(&pixel, locked.bits + y * locked.pitch + x * 4, 4);
        shot->unlockRect();
        return pixel;
    };
    std::shared_ptr<Surface> back;
    ASSERT_EQ(device->backBuffer(0, &back), kOk);
    device->setRenderState(kRsZEnable, kZbFalse);
    // A frame: a band of COLOR at the top over a black clear.
    auto frame = [&](uint32_t color) {
        device->clear(kClearTarget, 0xFF000000u, 1.0f, 0);
        Rect(0, 0, kSize, 4, color);
    };
    struct Step {
        const char* what;
        std::function<void()> after;  // what happens after the present of a frame with the band
    };
    const Step steps[] = {
        {"nothing drawn over", [] {}},
        {"a clear", [&] { device->clear(kClearTarget, 0xFFFF0000u, 1.0f, 0); }},
        {"a draw", [&] { Rect(0, 0, kSize, kSize, 0xFF0000FFu); }},
        {"a copy into the back buffer", [&] { ASSERT_EQ(device->copyRects(*patch, {}, *back, {}), kOk); }},
    };
    // Before any present the window shows nothing: black. The ask also keeps copies from now on.
    frame(0xFF00FF00u);
    EXPECT_TRUE(Near(front(1, 1), 0xFF000000u)) << std::hex << front(1, 1);
    uint32_t color = 0xFF00FF00u;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        frame(color);
        ASSERT_EQ(device->present(), kOk);
        step.after();
        EXPECT_TRUE(Near(front(1, 1), color)) << std::hex << front(1, 1);
        EXPECT_TRUE(Near(front(1, 20), 0xFF000000u)) << std::hex << front(1, 20);
        // Drawn over again after the read: still the same picture.
        Rect(0, 0, kSize, kSize, 0xFFFFFFFFu);
        EXPECT_TRUE(Near(front(1, 1), color)) << std::hex << front(1, 1);
        color = color == 0xFF00FF00u ? 0xFF00FFFFu : 0xFF00FF00u;
    }
}

// Lighting: ambient + diffuse x N.L with the material and a directional light.
TEST_F(GlPixelTest, DirectionalLightAndMaterialLightAQuad) {
    struct NormalVertex {
        float x, y, z, nx, ny, nz;
    };
    device->setVertexShader(kFvfXyz | kFvfNormal);
    device->setRenderState(kRsZEnable, kZbFalse);
    device->setRenderState(kRsLighting, 1);
    device->setRenderState(kRsAmbient, 0xFF202020u);
    device->setTransform(kTsProjection, MatrixOrthoOffCenterLH(0, kSize, kSize, 0, 0, 1));
    Material m;
    m.diffuse = {1.0f, 0.5f, 0.0f, 1.0f};
    m.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    device->setMaterial(m);
    Light l;
    l.type = kLightDirectional;
    l.diffuse = {1, 1, 1, 1};
    // 60 degrees off the normal (-z, towards the viewer): N.L = 0.5.
    l.direction = Vec3Normalize({0.0f, std::sqrt(3.0f), 1.0f});
    device->setLight(0, l);
    device->lightEnable(0, true);
    const NormalVertex v[4] = {
        {0, 0, 0.5f, 0, 0, -1}, {64, 0, 0.5f, 0, 0, -1}, {0, 64, 0.5f, 0, 0, -1}, {64, 64, 0.5f, 0, 0, -1}};
    ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleStrip, 2, v, sizeof(NormalVertex)), kOk);
    // 0x20 ambient + diffuse 0.5 x (1, 0.5, 0): 0.625, 0.375, 0.125.
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF9F6020u, 3));
}

// Shader programs: declaration registers as attributes, constants as c[], oPos in Direct3D clip space.
TEST_F(GlPixelTest, VertexAndPixelProgramsReadTheirRegisters) {
    const char* vsText =
        "qrv.vs.1\n"
        "void main() {\n"
        "    oPos = vec4(dot(vec4(v0.xyz, 1.0), c[0]), dot(vec4(v0.xyz, 1.0), c[1]),\n"
        "                dot(vec4(v0.xyz, 1.0), c[2]), dot(vec4(v0.xyz, 1.0), c[3]));\n"
        "    oD0 = v2;\n"
        "    oT0 = v3;\n"
        "}\n";
    const char* psText =
        "qrv.ps.1\n"
        "void main() {\n"
        "    r0 = v0 * c[1] + texture(s0, t0.xy) * c[0];\n"
        "}\n";
    ShaderProgram vs, ps;
    std::string errors;
    ASSERT_EQ(device->assembleShader(vsText, std::strlen(vsText), &vs, &errors), kOk) << errors;
    ASSERT_EQ(device->assembleShader(psText, std::strlen(psText), &ps, &errors), kOk) << errors;
    uint32_t vsHandle = 0, psHandle = 0;
    ASSERT_EQ(device->createVertexShader({{0, 0, kDeclFloat3}, {0, 2, kDeclFloat4}, {0, 3, kDeclFloat2}}, vs,
                                         &vsHandle),
              kOk);
    ASSERT_EQ(vsHandle & 1, 1u);
    ASSERT_EQ(device->createPixelShader(ps, &psHandle), kOk);
    device->setVertexShader(vsHandle);
    device->setPixelShader(psHandle);
    // c0..c3: the transposed orthographic projection of the 64 x 64 screen.
    const Matrix proj = MatrixTranspose(MatrixOrthoOffCenterLH(0, kSize, kSize, 0, 0, 1));
    device->setVertexShaderConstant(0, proj.data(), 4);
    const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float tint[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    device->setPixelShaderConstant(0, half, 1);
    device->setPixelShaderConstant(1, tint, 1);
    std::shared_ptr<Texture> t = MakeTexture(1, 1, {0xFFFF0000u});
    device->setTexture(0, t);
    device->setRenderState(kRsZEnable, kZbFalse);
    struct V {
        float x, y, z, r, g, b, a, u, v;
    };
    const V quad[4] = {{0, 0, 0.5f, 0, 1, 1, 1, 0, 0},
                       {32, 0, 0.5f, 0, 1, 1, 1, 1, 0},
                       {0, 32, 0.5f, 0, 1, 1, 1, 0, 1},
                       {32, 32, 0.5f, 0, 1, 1, 1, 1, 1}};
    ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleStrip, 2, quad, sizeof(V)), kOk);
    // v0 x c1 keeps blue; the red texel at half strength adds 0x80 red.
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFF8000FFu, 2));
    EXPECT_TRUE(Near(Pixel(40, 40), 0xFF000000u));

    // A text that does not compile is refused with the compiler's message.
    const char* bad = "qrv.ps.1\nvoid main() {\n    r0 = undefinedThing;\n}\n";
    EXPECT_NE(device->assembleShader(bad, std::strlen(bad), &ps, &errors), kOk);
    EXPECT_NE(errors.find("undefinedThing"), std::string::npos) << errors;
}

// Cube maps take their faces in Direct3D's order (+X, -X, +Y, -Y, +Z, -Z).
TEST_F(GlPixelTest, CubeFacesAreInDirect3DOrder) {
    const uint32_t colors[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    std::shared_ptr<Texture> cube;
    ASSERT_EQ(device->createCubeTexture(4, 1, 0, kFmtA8R8G8B8, kPoolManaged, &cube), kOk);
    for (uint32_t f = 0; f < 6; ++f) {
        LockedRect locked;
        ASSERT_EQ(cube->lockRect(f, 0, &locked, nullptr, 0), kOk);
        for (int i = 0; i < 16; ++i)
            std::memcpy(locked.bits + (i / 4) * locked.pitch + (i % 4) * 4, &colors[f], 4);
        cube->unlockRect(f, 0);
    }
    struct V {
        float x, y, z, rhw;
        float s, t, r;
    };
    device->setVertexShader(kFvfXyzRhw | kFvfTex1 | FvfTexCoordSize3(0));
    device->setTexture(0, cube);
    Stage(0, kTopSelectArg1, kTaTexture, kTaCurrent);
    device->setRenderState(kRsZEnable, kZbFalse);
    const float dirs[6][3] = {{1, 0.1f, 0.1f},  {-1, 0.1f, 0.1f}, {0.1f, 1, 0.1f},
                              {0.1f, -1, 0.1f}, {0.1f, 0.1f, 1},  {0.1f, 0.1f, -1}};
    for (int f = 0; f < 6; ++f) {
        const float* d = dirs[f];
        const float x0 = f * 10.0f, x1 = x0 + 8.0f;
        const V v[4] = {{x0, 0, 0.5f, 1, d[0], d[1], d[2]},
                        {x1, 0, 0.5f, 1, d[0], d[1], d[2]},
                        {x0, 8, 0.5f, 1, d[0], d[1], d[2]},
                        {x1, 8, 0.5f, 1, d[0], d[1], d[2]}};
        ASSERT_EQ(device->drawPrimitiveUp(kPtTriangleStrip, 2, v, sizeof(V)), kOk);
    }
    const std::vector<uint32_t> p = ReadBack();
    for (int f = 0; f < 6; ++f) EXPECT_TRUE(Near(p[4 * kSize + f * 10 + 4], colors[f])) << "face " << f;
}

// Draws that would read beyond their buffers are refused instead of reaching the driver.
TEST_F(GlPixelTest, DrawsBeyondTheirBuffersAreRefused) {
    std::shared_ptr<VertexBuffer> vb;
    ASSERT_EQ(device->createVertexBuffer(3 * sizeof(RhwVertex), 0, 0, kPoolDefault, &vb), kOk);
    device->setStreamSource(0, vb, sizeof(RhwVertex));
    EXPECT_EQ(device->drawPrimitive(kPtTriangleList, 0, 1), kOk);
    EXPECT_EQ(device->drawPrimitive(kPtTriangleList, 1, 1), kErrInvalidCall);
    std::shared_ptr<IndexBuffer> ib;
    ASSERT_EQ(device->createIndexBuffer(6, 0, kFmtIndex16, kPoolDefault, &ib), kOk);
    uint8_t* p = nullptr;
    ib->lock(0, 0, &p, 0);
    const uint16_t indices[3] = {0, 1, 7};
    std::memcpy(p, indices, 6);
    ib->unlock();
    device->setIndices(ib, 0);
    EXPECT_EQ(device->drawIndexedPrimitive(kPtTriangleList, 0, 3, 0, 1), kErrInvalidCall);
    EXPECT_EQ(device->drawIndexedPrimitive(kPtTriangleList, 0, 3, 1, 1), kErrInvalidCall);
}

// The two pixel shader texts of the sample content compile on the OpenGL layer.
TEST_F(GlPixelTest, TheContentShaderTextsCompile) {
    const std::string root = qrvtest::SourcePath("").string();
    for (const char* name : {"waterPS_14.nvv", "mountainsPS.nvv"}) {
        const std::string path = root + "/content/textures/" + name;
        FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << path;
        std::string text;
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, got);
        std::fclose(file);
        ShaderProgram program;
        std::string errors;
        ASSERT_EQ(device->assembleShader(text.data(), text.size(), &program, &errors), kOk)
            << name << ": " << errors;
        uint32_t handle = 0;
        EXPECT_EQ(device->createPixelShader(program, &handle), kOk) << name;
        EXPECT_NE(handle, 0u);
    }
}

}  // namespace
