// The null drawing device, the matrix conventions and the shader text check: what the engine's
// device tests rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gfx/gfx_math.h"
#include "platform/gfx/null_gfx_device.h"
#include "platform/gfx/shader_text.h"

namespace {

using namespace plat::gfx;

// Compares element by element with non-fatal checks, so one run reports each entry that is off,
// with its row and column.
void ExpectMatrixNear(const Matrix& a, const Matrix& b, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << i << "," << j;
}

// With row vectors the left matrix of a product acts first: (1,1,1) is moved to (2,3,4) and then
// doubled to (4,6,8). The opposite order would give (3,4,5), so the expected value tells the two
// conventions apart.
TEST(GfxMath, RowVectorsMultiplyFromTheLeftInTheirOrder) {
    const Matrix translate = MatrixTranslation(1, 2, 3);
    const Matrix scale = MatrixScaling(2, 2, 2);
    // First translate, then scale.
    const Vec3 p = Vec3TransformCoord({1, 1, 1}, MatrixMultiply(translate, scale));
    EXPECT_EQ(p, (Vec3{4, 6, 8}));
    // A normal is a direction, so the translation part of the matrix must leave it as it was.
    EXPECT_EQ(Vec3TransformNormal({1, 0, 0}, translate), (Vec3{1, 0, 0}));
    // Rotations turn clockwise looking down the axis towards the origin (left-handed).
    const Vec3 r = Vec3TransformCoord({1, 0, 0}, MatrixRotationY(static_cast<float>(M_PI / 2)));
    EXPECT_NEAR(r.z, -1.0f, 1e-6f);
    Matrix inverse;
    const Matrix m =
        MatrixMultiply(MatrixMultiply(MatrixRotationYawPitchRoll(0.3f, 0.2f, 0.1f), translate), scale);
    ASSERT_TRUE(MatrixInverse(m, &inverse));
    // A default-built Matrix is the identity, which is what a matrix times its inverse has to
    // give.
    ExpectMatrixNear(MatrixMultiply(m, inverse), Matrix{});
    // A zero scale on y flattens space and makes the determinant zero, so there is no inverse to
    // return.
    EXPECT_FALSE(MatrixInverse(MatrixScaling(1, 0, 1), &inverse));
}

// The eye stands at z = -10 looking towards +z, so the origin lands 10 units ahead with a positive
// z. The projection then maps the near plane to depth 0 and the far plane to depth 1.
TEST(GfxMath, ViewAndProjectionFollowTheLeftHandedDepthRange) {
    const Matrix view = MatrixLookAtLH({0, 0, -10}, {0, 0, 0}, {0, 1, 0});
    EXPECT_EQ(Vec3TransformCoord({0, 0, 0}, view), (Vec3{0, 0, 10}));
    const Matrix proj = MatrixPerspectiveFovLH(1.0f, 1.5f, 1.0f, 100.0f);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 1}, proj).z, 0.0f, 1e-6f);
    EXPECT_NEAR(Vec3TransformCoord({0, 0, 100}, proj).z, 1.0f, 1e-6f);
    // The first projection argument is the full vertical angle in radians. At depth 10 the top
    // edge therefore lies at tan(0.5) * 10, and that point must map to y = 1.
    const Vec3 up = Vec3TransformCoord({0, std::tan(0.5f) * 10, 10}, proj);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    // Bottom is 480 and top is 0, so y grows downwards as in window pixels, and the lower right
    // corner (640, 480) maps to (1, -1).
    const Matrix ortho = MatrixOrthoOffCenterLH(0, 640, 480, 0, 0, 1);
    const Vec3 corner = Vec3TransformCoord({640, 480, 0.5f}, ortho);
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, -1.0f, 1e-6f);
}

// The quaternion product keeps the order of the matrix product: a turns first, then b. Were the
// factors swapped, the second comparison would fail, since turns about different axes do not
// commute.
TEST(GfxMath, QuaternionsAgreeWithTheirMatrices) {
    const Quaternion a = QuaternionRotationAxis({0, 1, 0}, 0.7f);
    const Quaternion b = QuaternionRotationAxis({1, 0, 0}, -0.4f);
    ExpectMatrixNear(MatrixRotationQuaternion(a), MatrixRotationY(0.7f));
    ExpectMatrixNear(MatrixRotationQuaternion(QuaternionMultiply(a, b)),
                     MatrixMultiply(MatrixRotationQuaternion(a), MatrixRotationQuaternion(b)));
    ExpectMatrixNear(MatrixRotationAxis({0, 0, 1}, 0.5f), MatrixRotationZ(0.5f));
    // Half-way from no turn to 0.7 radians about the same axis is a turn of 0.35.
    const Quaternion mid = QuaternionSlerp(QuaternionRotationAxis({0, 1, 0}, 0.0f), a, 0.5f);
    ExpectMatrixNear(MatrixRotationQuaternion(mid), MatrixRotationY(0.35f));
}

TEST(GfxShaderText, HeaderOutlineAndCharactersAreChecked) {
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {"qrv.ps.1\nvoid main() {\n    r0 = v0;\n}\n", true},
        {"qrv.vs.1\r\nvoid main() { oPos = v0; }\r\n", true},
        {std::string("qrv.ps.1\nvoid main() { r0 = v0; }\n\0\0", 37), true},  // a file's terminating zeros
        {"ps.1.4\nvoid main() { r0 = v0; }\n", false},
        {"qrv.ps.1\nvoid main() { r0 = v0;\n", false},
        {"qrv.ps.1\nvoid main() { r0 = (v0]; }\n", false},
        {"qrv.ps.1\n#define X 1\nvoid main() { r0 = v0; }\n", false},
        {"qrv.ps.1\nvoid other() { }\n", false},
        {"qrv.ps.1\nvoid main() { r0 = v0; \x01 }\n", false},
        {"", false},
    };
    // The text goes in with an explicit size because one case holds zero bytes that a C string
    // would stop at. Program and errors are new for each case, so a message left from an earlier
    // one cannot satisfy the check below.
    for (const Case& c : cases) {
        ShaderProgram program;
        std::string errors;
        EXPECT_EQ(ParseShaderText(c.text.data(), c.text.size(), &program, &errors), c.ok)
            << c.text << " " << errors;
        if (!c.ok) {
            EXPECT_FALSE(errors.empty()) << c.text;
        }
    }
    ShaderProgram program;
    // The 36 bytes are 9 of header line, 26 of body and the literal's terminating zero. The stored
    // source must hold the body alone, with neither the header nor that zero. A caller that wants
    // no messages may pass null for them, as here.
    ASSERT_TRUE(ParseShaderText("qrv.vs.1\nvoid main() { oPos = v0; }", 36, &program, nullptr));
    EXPECT_EQ(program.kind, ShaderProgram::kVertex);
    EXPECT_EQ(program.source, "void main() { oPos = v0; }");
}

// Gives each test its own null system and an 8 by 4 device with a depth buffer, small enough to
// work out pixel positions by hand. A fatal failure in SetUp keeps the test body from running, so
// the tests use the device without checking it for null.
class NullDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        NullSystemConfig config;
        config.adapters.push_back(DefaultNullAdapter());
        system = std::make_unique<NullSystem>(config);
        PresentParameters pp;
        pp.backBufferWidth = 8;
        pp.backBufferHeight = 4;
        pp.enableAutoDepthStencil = true;
        pp.autoDepthStencilFormat = kFmtD24S8;
        std::unique_ptr<Device> d;
        ASSERT_EQ(system->createDevice(0, kDevTypeHal, nullptr, 0, pp, &d), kOk);
        // Ownership moves from the general interface pointer to one of the concrete type, because
        // the tests read the call record and the stored states, which they reach through
        // NullDevice. The cast is unchecked and relies on NullSystem creating that type.
        device.reset(static_cast<NullDevice*>(d.release()));
    }
    void TearDown() override {
        // The device goes before the system that created it; the order of the two members below
        // gives the same order on destruction.
        device.reset();
        system.reset();
    }
    std::unique_ptr<NullSystem> system;
    std::unique_ptr<NullDevice> device;
};

TEST_F(NullDeviceTest, RecordsCallsAndKeepsStates) {
    device->setRenderState(kRsZEnable, 0);
    device->setTextureStageState(2, kTssColorOp, kTopAdd);
    EXPECT_EQ(device->renderState(kRsZEnable), 0u);
    EXPECT_EQ(device->stageState(2, kTssColorOp), kTopAdd);
    // One successful call counts once. The state reads above must not be recorded either, or the
    // last entry checked next would not be the stage call, whose first argument was stage 2.
    EXPECT_EQ(device->count(NullCall::kSetRenderState), 1u);
    EXPECT_EQ(device->calls.back().a, 2u);
    EXPECT_EQ(device->setRenderState(static_cast<RenderState>(500), 1), kErrInvalidCall);
    const float c[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // A constant register takes four floats, so two registers from 94 fill 94 and 95, the last
    // ones. Starting at 95 would need register 96 and is refused.
    EXPECT_EQ(device->setVertexShaderConstant(94, c, 2), kOk);
    EXPECT_EQ(device->setVertexShaderConstant(95, c, 2), kErrInvalidCall);
    // Register 95 holds c[4] to c[7], so its last float is 8. Had the refused call written its
    // first register anyway, this would read 4.
    EXPECT_FLOAT_EQ(device->vertexConstant(95)[3], 8.0f);
}

TEST_F(NullDeviceTest, ADeviceOfASystemThatKeepsNoRecordStillKeepsStates) {
    NullSystemConfig config;
    config.adapters.push_back(DefaultNullAdapter());
    config.recordCalls = false;
    // The fixture's system was configured to record, so this test builds its own. The steps that
    // follow set a state, clear, upload a buffer and a texture and present; none may leave an
    // entry, yet the state must still read back.
    NullSystem quiet(config);
    PresentParameters pp;
    std::unique_ptr<Device> d;
    ASSERT_EQ(quiet.createDevice(0, kDevTypeHal, nullptr, 0, pp, &d), kOk);
    auto& null = static_cast<NullDevice&>(*d);
    null.setRenderState(kRsZEnable, 0);
    null.clear(kClearTarget, 0xFF102030u, 1.0f, 0);
    std::shared_ptr<VertexBuffer> vb;
    ASSERT_EQ(null.createVertexBuffer(16, 0, 0, kPoolDefault, &vb), kOk);
    uint8_t* p = nullptr;
    ASSERT_EQ(vb->lock(0, 16, &p, 0), kOk);
    vb->unlock();
    std::shared_ptr<Texture> texture;
    ASSERT_EQ(null.createTexture(8, 8, 1, 0, kFmtA8R8G8B8, kPoolManaged, &texture), kOk);
    LockedRect locked;
    ASSERT_EQ(texture->lockRect(0, 0, &locked, nullptr, 0), kOk);
    texture->unlockRect(0, 0);
    null.present();
    EXPECT_EQ(null.renderState(kRsZEnable), 0u);
    EXPECT_TRUE(null.calls.empty());
}

// A set lowest bit marks a shader handle and keeps it apart from vertex format codes such as 324,
// which are even and pass through the same setter.
TEST_F(NullDeviceTest, ShaderHandlesAreOddAndUnknownOnesRefused) {
    uint32_t vs = 0, ps = 0;
    ShaderProgram vertex{ShaderProgram::kVertex, "void main() {}"};
    ShaderProgram pixel{ShaderProgram::kPixel, "void main() {}"};
    ASSERT_EQ(device->createVertexShader({{0, 0, kDeclFloat3}}, vertex, &vs), kOk);
    EXPECT_EQ(vs & 1, 1u);
    // The refused creations are handed the same variable, and the handle from the first one must
    // still be usable afterwards.
    EXPECT_EQ(device->createVertexShader({{0, 16, kDeclFloat3}}, vertex, &vs), kErrInvalidCall);
    EXPECT_EQ(device->createVertexShader({}, pixel, &vs), kErrInvalidCall);
    ASSERT_EQ(device->createPixelShader(pixel, &ps), kOk);
    EXPECT_NE(ps, 0u);
    EXPECT_EQ(device->setVertexShader(vs), kOk);
    // Adding 2 keeps the handle odd, so it still reads as a shader handle, but one that was never
    // given out.
    EXPECT_EQ(device->setVertexShader(vs + 2), kErrInvalidCall);
    EXPECT_EQ(device->setVertexShader(324), kOk);  // a vertex format
    EXPECT_EQ(device->setPixelShader(ps + 5), kErrInvalidCall);
}

TEST_F(NullDeviceTest, BuffersTexturesAndSurfacesKeepTheirBytesWithinBounds) {
    std::shared_ptr<VertexBuffer> vb;
    ASSERT_EQ(device->createVertexBuffer(16, 0, 0, kPoolDefault, &vb), kOk);
    uint8_t* p = nullptr;
    // The buffer has 16 bytes: 8 + 9 = 17 runs past the end, while 8 + 8 below just fits.
    EXPECT_EQ(vb->lock(8, 9, &p, 0), kErrInvalidCall);
    ASSERT_EQ(vb->lock(8, 8, &p, kLockDiscard), kOk);
    EXPECT_EQ(vb->lock(0, 0, &p, 0), kErrInvalidCall);  // already locked
    vb->unlock();
    // After the unlock the newest entry is the upload, and it carries the flags the lock was taken
    // with.
    EXPECT_EQ(device->calls.back().call, NullCall::kBufferUpload);
    EXPECT_EQ(device->calls.back().a, static_cast<uint32_t>(kLockDiscard));

    std::shared_ptr<Texture> target, managed;
    ASSERT_EQ(device->createTexture(8, 8, 1, kUsageRenderTarget, kFmtX8R8G8B8, kPoolDefault, &target), kOk);
    LockedRect locked;
    EXPECT_EQ(target->lockRect(0, 0, &locked, nullptr, 0), kErrInvalidCall);
    ASSERT_EQ(device->createTexture(8, 8, 0, 0, kFmtA8R8G8B8, kPoolManaged, &managed), kOk);
    // Asking for 0 levels gives the full chain down to one texel: 8, 4, 2, 1.
    EXPECT_EQ(managed->levelCount(), 4u);
    // Level 1 measures 4 by 4, so bounds are those of the locked level and not of the 8 by 8 top.
    Rect outside{6, 6, 9, 8};
    EXPECT_EQ(managed->lockRect(0, 1, &locked, &outside, 0), kErrInvalidCall);
    Rect inside{1, 1, 2, 2};
    ASSERT_EQ(managed->lockRect(0, 1, &locked, &inside, 0), kOk);
    // The pitch is that of the whole level, 4 texels of 4 bytes, even though the locked rectangle
    // is one texel wide.
    EXPECT_EQ(locked.pitch, 16);
    managed->unlockRect(0, 1);
    EXPECT_EQ(device->createTexture(8, 8, 1, 0, kFmtA8R3G3B2, kPoolManaged, &managed), kErrInvalidCall);

    std::shared_ptr<Surface> a, b;
    ASSERT_EQ(device->createImageSurface(4, 4, kFmtA8R8G8B8, &a), kOk);
    ASSERT_EQ(device->createImageSurface(4, 4, kFmtA8R8G8B8, &b), kOk);
    // Both ends of a copy are checked against 4 by 4: a source 5 wide is refused, and so is a 2 by
    // 2 block placed at 3, since 3 + 2 = 5. Placed at 2 it ends exactly at the edge.
    EXPECT_EQ(device->copyRects(*a, {{0, 0, 5, 1}}, *b, {}), kErrInvalidCall);
    EXPECT_EQ(device->copyRects(*a, {{0, 0, 2, 2}}, *b, {{3, 3}}), kErrInvalidCall);
    EXPECT_EQ(device->copyRects(*a, {{0, 0, 2, 2}}, *b, {{2, 2}}), kOk);
}

TEST_F(NullDeviceTest, ClearPresentAndFrontBufferGiveTheClearedPicture) {
    // The viewport covers the left 4 of 8 columns and limits the clear, so column 3 takes the
    // colour and column 5 stays at 0.
    device->setViewport({0, 0, 4, 4, 0, 1});
    device->clear(kClearTarget, 0xFF102030u, 1.0f, 0);
    device->present();
    std::shared_ptr<Surface> shot;
    ASSERT_EQ(device->createImageSurface(8, 4, kFmtA8R8G8B8, &shot), kOk);
    ASSERT_EQ(device->frontBuffer(*shot), kOk);
    LockedRect locked;
    shot->lockRect(&locked, nullptr, 0);
    uint32_t inside, outside;
    std::memcpy(&inside, locked.bits + 3 * 4, 4);
    std::memcpy(&outside, locked.bits + 5 * 4, 4);
    shot->unlockRect();
    EXPECT_EQ(inside, 0xFF102030u);
    EXPECT_EQ(outside, 0u);
}

// A mode change gives a new back buffer that reads blank until something draws into it, and a
// present of it shows a blank picture, not the one before the change; clears of the whole buffer
// and of a part of it read back as drawn.
TEST_F(NullDeviceTest, AfterAModeChangeTheBackBufferIsBlankUntilDrawnInto) {
    // Puts a coloured picture on show first, so that a stale one surviving the mode change would
    // be noticed.
    device->clear(kClearTarget, 0xFF102030u, 1.0f, 0);
    device->present();
    PresentParameters pp = device->presentParameters();
    pp.backBufferWidth = 16;
    pp.backBufferHeight = 8;
    ASSERT_EQ(device->reset(pp), kOk);
    device->present();
    std::shared_ptr<Surface> shot;
    ASSERT_EQ(device->createImageSurface(16, 8, kFmtA8R8G8B8, &shot), kOk);
    // Copies row by row through the pitch. The checks inside are the non-fatal kind because a
    // fatal one returns without a value, which a function with a result cannot do.
    const auto pixels = [&](Surface& surface) {
        LockedRect locked;
        EXPECT_EQ(surface.lockRect(&locked, nullptr, 0), kOk);
        EXPECT_EQ(locked.pitch, 64);
        std::vector<uint32_t> out(16 * 8);
        for (int y = 0; y < 8; ++y) std::memcpy(&out[y * 16], locked.bits + y * locked.pitch, 64);
        surface.unlockRect();
        return out;
    };
    ASSERT_EQ(device->frontBuffer(*shot), kOk);
    EXPECT_EQ(pixels(*shot), std::vector<uint32_t>(16 * 8, 0u));
    std::shared_ptr<Surface> back;
    device->backBuffer(0, &back);
    EXPECT_EQ(pixels(*back), std::vector<uint32_t>(16 * 8, 0u));

    device->clear(kClearTarget, 0xFF405060u, 1.0f, 0);
    device->present();
    ASSERT_EQ(device->frontBuffer(*shot), kOk);
    EXPECT_EQ(pixels(*shot), std::vector<uint32_t>(16 * 8, 0xFF405060u));
    // A clear of a part over the whole one: the rest keeps the whole clear's colour.
    device->setViewport({0, 0, 16, 1, 0, 1});
    device->clear(kClearTarget, 0xFF000001u, 1.0f, 0);
    std::vector<uint32_t> expected(16 * 8, 0xFF405060u);
    // The viewport was one row high, so the second clear replaces just the first 16 pixels.
    std::fill(expected.begin(), expected.begin() + 16, 0xFF000001u);
    EXPECT_EQ(pixels(*back), expected);
}

TEST_F(NullDeviceTest, AResetUnbindsAndForgetsStatesOrFailsAsQueued) {
    std::shared_ptr<VertexBuffer> vb;
    device->createVertexBuffer(16, 0, 0, kPoolDefault, &vb);
    device->setStreamSource(0, vb, 16);
    device->setRenderState(kRsFogEnable, 1);
    // Queues one result: the next reset fails with it and must leave the stream bound, and the
    // reset after that goes through and drops the binding and the fog state.
    device->resetResults = {kErrDeviceLost};
    PresentParameters pp;
    pp.backBufferWidth = 16;
    pp.backBufferHeight = 16;
    EXPECT_EQ(device->reset(pp), kErrDeviceLost);
    EXPECT_EQ(device->stream(0), vb.get());
    EXPECT_EQ(device->reset(pp), kOk);
    EXPECT_EQ(device->stream(0), nullptr);
    EXPECT_EQ(device->renderState(kRsFogEnable), 0u);
    EXPECT_EQ(device->presentParameters().backBufferWidth, 16u);
    std::shared_ptr<Surface> back;
    device->backBuffer(0, &back);
    EXPECT_EQ(back->desc().width, 16u);
}

// The old surfaces stay held for the whole test. That keeps their addresses in use, so a pointer
// that differs after a reset proves a new surface and an equal one proves the old was kept.
TEST_F(NullDeviceTest, AResetKeepsBuffersOfTheSameSizeAndTargetsTheBackBufferAgain) {
    std::shared_ptr<Surface> back, depth, target, targetDepth;
    device->backBuffer(0, &back);
    device->depthStencilSurface(&depth);
    std::shared_ptr<Texture> texture;
    ASSERT_EQ(device->createTexture(8, 4, 1, kUsageRenderTarget, kFmtA8R8G8B8, kPoolDefault, &texture), kOk);
    // Moves drawing to a texture with no depth surface, so the reset has something to undo for
    // both targets.
    ASSERT_EQ(device->setRenderTarget(texture->surfaceLevel(0, 0), nullptr), kOk);
    PresentParameters pp = device->presentParameters();
    ASSERT_EQ(device->reset(pp), kOk);
    device->renderTarget(&target);
    device->depthStencilSurface(&targetDepth);
    EXPECT_EQ(target, back);
    EXPECT_EQ(targetDepth, depth);
    // Cleared rows below an offset viewport, the rows above and the columns beside left alone.
    device->setViewport({1, 2, 6, 2, 0, 1});
    device->clear(kClearTarget, 0xFFA0B0C0u, 1.0f, 0);
    LockedRect locked;
    back->lockRect(&locked, nullptr, 0);
    // Reads straight from the locked bytes, so it may be called only until the unlock below. The
    // viewport spans columns 1 to 6 and rows 2 to 3; the points tested are two opposite corners
    // and neighbours just outside.
    auto pixel = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, locked.bits + y * locked.pitch + x * 4, 4);
        return v;
    };
    EXPECT_EQ(pixel(1, 2), 0xFFA0B0C0u);
    EXPECT_EQ(pixel(6, 3), 0xFFA0B0C0u);
    EXPECT_NE(pixel(0, 3), 0xFFA0B0C0u);
    EXPECT_NE(pixel(7, 2), 0xFFA0B0C0u);
    EXPECT_NE(pixel(3, 1), 0xFFA0B0C0u);
    back->unlockRect();

    // Changing the depth format alone must replace the depth surface; changing the width
    // afterwards must replace the back buffer.
    pp.autoDepthStencilFormat = kFmtD16;
    ASSERT_EQ(device->reset(pp), kOk);
    device->depthStencilSurface(&targetDepth);
    EXPECT_NE(targetDepth, depth);
    EXPECT_EQ(targetDepth->desc().format, kFmtD16);
    pp.backBufferWidth = 16;
    ASSERT_EQ(device->reset(pp), kOk);
    device->backBuffer(0, &target);
    EXPECT_NE(target, back);
    EXPECT_EQ(target->desc().width, 16u);
}

}  // namespace
