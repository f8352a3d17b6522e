// The fog: its quad buffer, births kept at the rate and back-dated, the birth disc and height,
// ordering lowest first, the quads' corners, moving the fog, the cloud's life, and the mended
// faults (a negative disc radius, a rate of 0 or less, more clouds than quads).
#include "scene/effects/fog/fog_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/random.h"
#include "core/gfx/buffers/index_buffer.h"
#include "core/gfx/buffers/vertex_buffer.h"
#include "core/render/profiler.h"
#include "core/render/renderer.h"
#include "scene/tests/terrain/terrain_test_support.h"
#include "core/tests/support/png_picture.h"
#include "scene/tests/scene_test_support.h"

namespace {

using engine::enFogEffect;
using engine::fogCloud;
using engine::fogCreationParams;
namespace gfx = plat::gfx;

// Gives the fog tests parameters whose result can be worked out by hand and a way to read single
// floats back from the quad bytes the fog writes.
class FogTest : public scenetest::SceneTest {
protected:
    // A fixed seed before each test makes the values drawn from this generator repeat from run to
    // run.
    FogTest() { XSrand(7); }

    // Constant curves: size 1, transparency 0.5, speed 1, angle speed 1.
    static fogCreationParams Params(float rate, float life) {
        fogCreationParams p;
        p.cloudsPerSecond = rate;
        p.cloudLifeTime = life;
        // The first argument of addKey is the value, the second the age in seconds. Two equal keys
        // make a flat curve, and 100 covers the longest life that a test here runs through.
        for (auto* keys : {&p.sizePercentKeys, &p.speedPercentKeys, &p.angleSpeedPercentKeys}) {
            keys->addKey(1.0f, 0.0f);
            keys->addKey(1.0f, 100.0f);
        }
        p.transparencyKeys.addKey(0.5f, 0.0f);
        p.transparencyKeys.addKey(0.5f, 100.0f);
        p.startingPosVariance = {30.0f, 5.0f, 30.0f};
        p.initialSizeMin = p.initialSizeMax = 4.0f;
        p.Material = 12;
        return p;
    }
    // Coordinate 0 is x, 1 is y and 2 is z. Corner 2 of quad 1 is vertex 6, so its z lies at byte
    // 6 * kStride + 8. Nothing checks the range: quad must be below quadCount().
    static float Corner(const enFogEffect& fog, int quad, int corner, int coordinate) {
        float v = 0;
        std::memcpy(&v, fog.quadData() + (quad * 4 + corner) * enFogEffect::kStride + coordinate * 4, 4);
        return v;
    }
};

TEST_F(FogTest, TheBufferHoldsTruncatedThreeTimesLifeTimesRateQuads) {
    struct Case {
        float rate, life;
        int32_t quads;
    };
    // 3 * 0.7 * 1 is 2.1 and is cut to 2. Rates of 0 and -2 both give an empty buffer, and the
    // last product, 3e12, would not fit an int32_t, so the count must stop at kMaxQuads.
    for (const Case& c : {Case{2, 10, 60}, Case{0.7f, 1.0f, 2}, Case{0, 10, 0}, Case{-2, 10, 0},
                          Case{1e6f, 1e6f, enFogEffect::kMaxQuads}}) {
        auto* fog = new enFogEffect();
        fog->setup(Params(c.rate, c.life));
        EXPECT_EQ(fog->quadCount(), c.quads) << c.rate;
        EXPECT_EQ(fog->worldLayer, 2);
        EXPECT_EQ(fog->item.material, 12);
        fog->Release();
    }
}

TEST_F(FogTest, TheQuadsCarryWhiteUpNormalsAndCornerUvs) {
    auto* fog = new enFogEffect();
    fog->setup(Params(1, 1));  // 3 quads
    for (int corner = 0; corner < 4; ++corner) {
        // Vertices 8 to 11 are the last of the three quads. No update has run, so set-up itself
        // must fill these values in for the whole buffer, before any cloud exists.
        const uint8_t* v = fog->quadData() + (8 + corner) * enFogEffect::kStride;
        float rest[9];
        // Skips the 12 bytes of the position. In what follows, the colour starts at rest[0], the
        // normal at rest[4] and the uv pair at rest[7].
        std::memcpy(rest, v + 12, sizeof rest);
        EXPECT_EQ(rest[0], 1.0f);
        EXPECT_EQ(rest[2], 1.0f);
        EXPECT_EQ(rest[5], 1.0f);  // normal y
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        EXPECT_EQ(rest[7], uv[corner][0]);
        EXPECT_EQ(rest[8], uv[corner][1]);
    }
    fog->Release();
}

TEST_F(FogTest, BirthsKeepPaceWithTheRateAndAreBackDated) {
    auto* fog = new enFogEffect();
    fog->setup(Params(2, 10));
    // At 2 a second births fall due at 0.5, 1.0, 1.5, 2.0 and 2.5 s. Each cloud starts with the
    // age it would have had if born on time, so one long frame gives ages 2.0 down to 0.
    fog->update(2.5f);
    ASSERT_EQ(fog->clouds.size(), 5u);
    EXPECT_FLOAT_EQ(fog->spawnedTime, 2.5f);
    std::vector<float> ages;
    for (const auto& cloud : fog->clouds) ages.push_back(cloud->age);
    // The fog keeps its clouds ordered by height, not by age, so the ages are sorted before they
    // are compared.
    std::sort(ages.begin(), ages.end());
    const std::vector<float> expected = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
    for (size_t i = 0; i < ages.size(); ++i) EXPECT_NEAR(ages[i], expected[i], 1e-5f);
    // Five clouds of four corners and two triangles each.
    EXPECT_EQ(fog->item.vertexCount, 20u);
    EXPECT_EQ(fog->item.primitiveCount, 10u);
    // Short frames owe fractions, which are kept until a whole birth is due.
    fog->update(0.3f);
    // 0.3 s have passed since the last birth, less than the 0.5 s one takes. The next frame makes
    // it 0.6 s: one birth, with 0.1 s carried on.
    EXPECT_EQ(fog->clouds.size(), 5u);
    fog->update(0.3f);
    EXPECT_EQ(fog->clouds.size(), 6u);
    fog->Release();
}

TEST_F(FogTest, ARateOfZeroOrLessBearsNothing) {
    for (float rate : {0.0f, -3.0f}) {
        auto* fog = new enFogEffect();
        fog->setup(Params(rate, 10));
        // A result of 0 means the fog goes on living: having nothing to bear does not finish it,
        // and updating with a buffer of no quads must work.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(fog->update(1.0f), 0u);
        EXPECT_TRUE(fog->clouds.empty());
        EXPECT_EQ(fog->item.primitiveCount, 0u);
        fog->Release();
    }
}

TEST_F(FogTest, BirthsLieInTheDiscAndTenToTenPlusYAboveTheSurface) {
    // A sloping ground shows that the height is taken under each cloud and not once under the
    // fog's centre.
    view.height = [](float x, float z) { return 0.01f * x + 3.0f; };
    for (float radius : {30.0f, -30.0f}) {  // a negative radius counts by its size
        auto* fog = new enFogEffect();
        fog->setup(Params(50, 100));
        fog->setLocalPosition(500, 0, -200);
        fog->parameters.startingPosVariance.x = radius;
        // Without speed the clouds stay where they were born, so the checks below measure the
        // birth places and not the drift.
        fog->parameters.initialSpeedMin = fog->parameters.initialSpeedMax = 0.0f;
        fog->update(4.0f);
        // 50 a second for 4 s make 200 births, and a life of 100 s keeps them all.
        ASSERT_EQ(fog->clouds.size(), 200u);
        float lastY = -1e9f;
        for (const auto& cloud : fog->clouds) {
            const float dx = cloud->position.x - 500, dz = cloud->position.z + 200;
            EXPECT_LE(std::sqrt(dx * dx + dz * dz), 30.0f + 1e-3f);
            const float ground = 0.01f * cloud->position.x + 3.0f;
            EXPECT_GE(cloud->position.y, ground + 10.0f - 1e-3f);
            EXPECT_LE(cloud->position.y, ground + 15.0f + 1e-3f);
            EXPECT_GE(cloud->position.y, lastY);  // lowest first
            lastY = cloud->position.y;
            // The heading is a level unit vector even though the speed is 0.
            EXPECT_NEAR(std::hypot(cloud->direction.x, cloud->direction.z), 1.0f, 1e-5f);
            EXPECT_EQ(cloud->direction.y, 0.0f);
        }
        fog->Release();
    }
}

TEST_F(FogTest, MovingTheFogSettlesAtOnceAndLaterBirthsFollow) {
    auto* fog = new enFogEffect();
    fog->setup(Params(10, 100));
    // A disc of radius 1 keeps the births at the old and the new place far apart, so that a
    // cloud's position tells when it was born.
    fog->parameters.startingPosVariance = {1, 0, 1};
    fog->update(1.0f);
    const size_t before = fog->clouds.size();
    // Moving the fog runs a short update of its own, which shows as kSettleStep added to the age.
    fog->setLocalPosition(1000, 0, 1000);
    EXPECT_FLOAT_EQ(fog->age, 1.0f + enFogEffect::kSettleStep);
    scenetest::ExpectVecNear(fog->getLocalPosition(), {1000, 0, 1000});
    fog->update(1.0f);
    size_t near = 0;
    for (const auto& cloud : fog->clouds)
        if (std::fabs(cloud->position.x - 1000) < 100) ++near;
    // Only clouds born since the move are near the new place: cloud positions are in world space,
    // and those already born do not travel with the fog.
    EXPECT_EQ(near, fog->clouds.size() - before);
    fog->Release();
}

TEST_F(FogTest, CloudsDieWhenTheirAgePassesTheirLife) {
    auto* fog = new enFogEffect();
    fog->setup(Params(2, 1));  // 6 quads
    // A long frame: births due longer ago than a life are appended and gone on the next update.
    fog->update(2.5f);
    EXPECT_EQ(fog->clouds.size(), 5u);
    // A step of no time bears nothing and only removes the dead. The cloud aged exactly 1.0 stays,
    // because a cloud ends when its age is past its life, not when it reaches it.
    fog->update(0.0f);
    EXPECT_EQ(fog->clouds.size(), 3u);  // ages 2.0 and 1.5 passed the life of 1
    fog->Release();
}

TEST_F(FogTest, NeverMoreCloudsAreWrittenThanTheBufferHolds) {
    auto* fog = new enFogEffect();
    fog->setup(Params(1, 1));              // 3 quads
    // The buffer keeps the size set-up gave it, so a later rate can outgrow it. All 9 clouds go on
    // living in the list, but only 3 are written: 12 vertices and 6 triangles. Writing more would
    // run past the end of the quad data.
    fog->parameters.cloudsPerSecond = 10;  // a script raised the rate after set-up
    fog->update(0.9f);
    EXPECT_EQ(fog->clouds.size(), 9u);
    EXPECT_EQ(fog->item.vertexCount, 12u);
    EXPECT_EQ(fog->item.primitiveCount, 6u);
    fog->Release();
}

TEST_F(FogTest, AQuadIsTheSquareTurnedByItsAnglePlusAQuarter) {
    struct Case {
        float angle;
        float size;
    };
    for (const Case& c : {Case{0.0f, 4.0f}, Case{1.0f, 2.0f}, Case{-2.5f, 10.0f}}) {
        fogCloud cloud;
        fogCloud::Curves curves;
        auto one = std::make_shared<engine::enStaticLinearInterpolator>();
        engine::enStaticInterpolatorKeysList keys;
        keys.addKey(1.0f, 0.0f);
        keys.addKey(1.0f, 10.0f);
        one->setKeys(keys, false);
        curves = {one, one, one, one};
        // Size comes first, then speed; the angle is the fourth number and the life the sixth. The
        // quad is written straight after start(), so start() alone must leave the cloud ready for
        // writing.
        EXPECT_EQ(cloud.start(curves, c.size, 0, 0, c.angle, 0, 5, {10, 20, 30}, {1, 0, 0}), 0u);
        uint8_t data[4 * 48] = {};
        // The positions and the alphas have separate start addresses and share the stride of 48
        // bytes.
        cloud.writeQuad(data, data + 24, 48);
        const float theta = c.angle + 0.7853982f;
        const float rx = -c.size * std::cos(theta), rz = c.size * std::sin(theta);
        // Each corner is the one before it turned by a quarter. With angle 0 and size 4, rx is
        // -2.83 and rz 2.83, giving (-2.83, 2.83), (2.83, 2.83), (2.83, -2.83) and (-2.83, -2.83).
        // Size is therefore half the diagonal, not the side.
        const float expected[4][2] = {{rx, rz}, {rz, -rx}, {-rx, -rz}, {-rz, rx}};
        for (int i = 0; i < 4; ++i) {
            float p[3], alpha;
            std::memcpy(p, data + i * 48, 12);
            std::memcpy(&alpha, data + i * 48 + 24, 4);
            EXPECT_NEAR(p[0], 10 + expected[i][0], 1e-4f);
            EXPECT_EQ(p[1], 20.0f);
            EXPECT_NEAR(p[2], 30 + expected[i][1], 1e-4f);
            EXPECT_NEAR(std::hypot(p[0] - 10, p[2] - 30), c.size, 1e-4f);
            EXPECT_EQ(alpha, 1.0f);
        }
        // Angle 0: the first corner sits at 135 degrees, the square's sides run along the axes.
        if (c.angle == 0.0f) {
            EXPECT_NEAR(std::fabs(expected[0][0]), std::fabs(expected[0][1]), 1e-4f);
        }
    }
}

TEST_F(FogTest, ACloudDriftsByItsSpeedCurveAndStopsWhereTheCurveIsZero) {
    auto half = std::make_shared<engine::enStaticLinearInterpolator>();
    engine::enStaticInterpolatorKeysList keys;
    keys.addKey(1.0f, 0.0f);
    keys.addKey(1.0f, 1.0f);
    // Keys are joined by straight lines, so putting this one just after the last makes the curve
    // fall almost like a step.
    keys.addKey(0.0f, 1.0001f);
    keys.addKey(0.0f, 10.0f);
    half->setKeys(keys, false);
    fogCloud cloud;
    cloud.start({half, half, half, half}, 1, 4, 0, 0, 0, 5, {0, 0, 0}, {0, 0, 1});
    cloud.update(0.5f);
    EXPECT_NEAR(cloud.position.z, 2.0f, 1e-5f);
    cloud.update(1.0f);  // age 1.5: the curve gives 0
    // The curve is read at the age after the step. The whole second counts as speed 0, although
    // the cloud began it at age 0.5, where the curve is still 1.
    EXPECT_NEAR(cloud.position.z, 2.0f, 1e-5f);
    // 0.5, 1.0 and 3.5 add up to 5 without rounding, so this tests the exact limit of the life.
    EXPECT_EQ(cloud.update(3.5f), 0u);  // age 5: not past its life
    EXPECT_EQ(cloud.update(0.01f), fogCloud::kFinished);
}

TEST_F(FogTest, TheUpdateIsProfiledAndCreationAddsTheFogToTheWorld) {
    enProfiler profiler([] { return 0.0f; });
    profiler.enabled = true;
    enProfiler* saved = gProfiler;
    gProfiler = &profiler;
    enFogEffect* fog = enFogEffect::create(Params(2, 10));
    // Put back before the first ASSERT, which may leave the test early: gProfiler would then point
    // to a profiler that no longer exists.
    gProfiler = saved;
    ASSERT_FALSE(profiler.sections().empty());
    EXPECT_EQ(profiler.sections()[0].name, "fog update");
    EXPECT_TRUE(view.holds(fog));
    EXPECT_EQ(fog->item.d3dMaterial.emissive, (gfx::ColorValue{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(fog->age, enFogEffect::kSettleStep);
    fog->Release();
}

TEST_F(FogTest, WithADeviceTheQuadsGoToItsBuffersAndTheLiveOnesAreDrawn) {
    // The engine must be there before setup(), which makes the device buffers.
    terraintest::NullEngine& engine = terraintest::TheNullEngine();
    auto* fog = new enFogEffect();
    fog->setup(Params(2, 10));  // 60 quads
    ASSERT_NE(fog->item.vertexBuffer, nullptr);
    ASSERT_NE(fog->item.indexBuffer, nullptr);
    EXPECT_EQ(fog->item.vertexBuffer->vertexCount(), 240u);
    EXPECT_EQ(fog->item.indexBuffer->getIndexCount(), 360u);
    uint8_t* indexBytes = nullptr;
    ASSERT_GE(fog->item.indexBuffer->lock(&indexBytes), 0);
    uint16_t quad1[6];
    // Quad 0 takes six 16-bit indices, 12 bytes, so quad 1 starts here. Its two triangles share
    // the diagonal from vertex 4 to vertex 6.
    std::memcpy(quad1, indexBytes + 12, sizeof quad1);
    fog->item.indexBuffer->unlock(false);
    EXPECT_EQ(std::vector<uint16_t>(quad1, quad1 + 6), (std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));

    {
        enRenderer renderer(*engine.device);
        fog->draw();  // no cloud yet: nothing to draw
        size_t listed = 0;
        for (int l = 0; l < kDrawListCount; ++l) listed += renderer.list(l).size();
        EXPECT_EQ(listed, 0u);
        fog->update(1.5f);
        fog->draw();
        // The sum goes on from the first count, which was 0, so 1 means that this draw listed a
        // single item for all three clouds.
        for (int l = 0; l < kDrawListCount; ++l) listed += renderer.list(l).size();
        EXPECT_EQ(listed, 1u);
        renderer.clearDrawLists();
    }
    // The device buffer holds what the update wrote.
    uint8_t* vertexBytes = nullptr;
    ASSERT_GE(fog->item.vertexBuffer->lock(&vertexBytes), 0);
    // Only the three live quads are compared: 1.5 s at 2 a second.
    EXPECT_EQ(std::memcmp(vertexBytes, fog->quadData(), 3 * 4 * enFogEffect::kStride), 0);
    fog->item.vertexBuffer->unlock(false);
    fog->Release();
}

// The quads seen from above, blended white by their alpha over a dark ground (written as a PNG to
// the folder named by QRV_TEST_PICTURES when that is set): every corner stays within the birth disc
// widened by the largest size and the farthest drift.
TEST_F(FogTest, TheCloudsSeenFromAboveStayNearTheirBirthDisc) {
    auto* fog = new enFogEffect();
    fogCreationParams p = Params(4, 10);
    p.startingPosVariance = {100, 5, 100};
    p.initialSizeMin = 10;
    p.initialSizeMax = 25;
    p.initialSpeedMin = 0;
    p.initialSpeedMax = 3;
    p.initialAngleSpeedMax = 0.5f;
    // Drops the constant keys from Params(), which would otherwise stay among the new ones that
    // fade each cloud in and out.
    p.transparencyKeys = {};
    p.transparencyKeys.addKey(0.0f, 0.0f);
    p.transparencyKeys.addKey(0.6f, 3.0f);
    p.transparencyKeys.addKey(0.0f, 10.0f);
    fog->setup(p);
    // 20 s are two lives, so births and deaths balance at about 4 * 10 = 40 clouds.
    for (int i = 0; i < 200; ++i) fog->update(0.1f);
    const int32_t clouds = static_cast<int32_t>(fog->item.vertexCount / 4);
    ASSERT_GT(clouds, 30);

    constexpr int kSide = 256;
    constexpr float kSpan = 160.0f;  // world units from the centre to the picture's edge
    std::vector<float> light(kSide * kSide, 0.0f);
    for (int32_t q = 0; q < clouds; ++q) {
        float cx[4], cz[4], alpha = 0;
        for (int c = 0; c < 4; ++c) {
            cx[c] = Corner(*fog, q, c, 0);
            cz[c] = Corner(*fog, q, c, 2);
            // The fog stands at the origin. 100 for the disc, 25 for the largest half diagonal and
            // 3 * 10 for the drift make 155, which still fits in kSpan.
            EXPECT_LE(std::hypot(cx[c], cz[c]), 100.0f + 25.0f + 3.0f * 10.0f + 1e-3f);
        }
        std::memcpy(&alpha, fog->quadData() + q * 4 * enFogEffect::kStride + enFogEffect::kAlphaOffset, 4);
        for (int py = 0; py < kSide; ++py) {
            for (int px = 0; px < kSide; ++px) {
                // Takes the centre of the pixel: px 0 gives x = -159.375. z runs the other way, so
                // the top row is the far side.
                const float x = (px + 0.5f) / kSide * 2 * kSpan - kSpan,
                            z = kSpan - (py + 0.5f) / kSide * 2 * kSpan;
                bool inside = true;
                for (int c = 0; c < 4 && inside; ++c) {
                    const int n = (c + 1) % 4;
                    // The point is inside when it lies on the same side of all four edges. The
                    // second pass takes the opposite sign, so the winding of the quad does not
                    // matter.
                    const float cross = (cx[n] - cx[c]) * (z - cz[c]) - (cz[n] - cz[c]) * (x - cx[c]);
                    inside = cross >= 0;
                }
                if (!inside) {
                    inside = true;
                    for (int c = 0; c < 4 && inside; ++c) {
                        const int n = (c + 1) % 4;
                        inside = (cx[n] - cx[c]) * (z - cz[c]) - (cz[n] - cz[c]) * (x - cx[c]) <= 0;
                    }
                }
                float& l = light[py * kSide + px];
                // Each cloud covers its share of the darkness left: two of alpha 0.5 give 0.5 and
                // then 0.75. The light cannot pass 1, which keeps the grey below within a byte.
                if (inside) l = l + (1 - l) * alpha;
            }
        }
    }
    std::vector<uint32_t> pixels(kSide * kSide);
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const auto v = static_cast<uint32_t>(40 + light[i] * 215);
        pixels[i] = 0xFF000000u | v << 16 | v << 8 | std::min(255u, v + 30);
        lit += light[i] > 0.05f ? 1 : 0;
    }
    // At least a tenth of the picture must be visibly lit, so that corners collapsed to a point or
    // clouds left transparent fail the test.
    EXPECT_GT(lit, kSide * kSide / 10);
    if (const char* folder = std::getenv("QRV_TEST_PICTURES")) {
        EXPECT_TRUE(
            qrvtest::WritePng(std::string(folder) + "/fog_from_above.png", pixels.data(), kSide, kSide));
    }
    fog->Release();
}

}  // namespace
