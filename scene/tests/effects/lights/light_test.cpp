// Lights: the fall-off and its range, life limits, the box without range keys, the glow and the
// light map kept in step, the view's light list, light maps in the terrain map's list, and the
// aurora's swing of the sun light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "scene/curves/field_selectors.h"
#include "scene/curves/interpolator.h"
#include "scene/effects/lights/aurora_effect.h"
#include "scene/effects/lights/light_map_effect.h"
#include "scene/effects/lights/light_source.h"
#include "scene/terrain/map.h"
#include "scene/tests/scene_test_support.h"

namespace {

using scenetest::TestEffect;
namespace gfx = plat::gfx;

// The view with a light list and a terrain map.
class LightView : public scenetest::FakeView {
public:
    // The list holds bare pointers and takes no reference, so an entry is good only until its
    // light takes itself out again.
    void addLight(enTransform* light) override { lights.push_back(light); }
    void removeLight(enTransform* light) override {
        // The erase-remove pair drops entries equal to the pointer and keeps the order of the
        // rest; a light that is not listed leaves the list as it was.
        lights.erase(std::remove(lights.begin(), lights.end(), light), lights.end());
    }
    // Clearing withMap makes this return null, the state in which an effect has no terrain map to
    // register with.
    enMap* terrainMap() override { return withMap ? &map : nullptr; }

    std::vector<enTransform*> lights;
    enMap map;
    bool withMap = true;
};

class LightTest : public scenetest::SceneTest {
protected:
    // Members are built before this body runs, so lightView already exists when its address is
    // handed out.
    LightTest() { SetSceneView(&lightView); }
    // The body runs before lightView is destroyed, so the global view pointer is cleared while it
    // still points to a live object.
    ~LightTest() override { SetSceneView(nullptr); }

    // A constant curve (two equal keys over 10 s).
    static enInterpolator Constant(float value) {
        enInterpolator curve;
        curve.addKey(0.0f, value);
        curve.addKey(10.0f, value);
        curve.finalize(false);
        return curve;
    }
    // Range, red, green, blue curves.
    static void Curves(enInterpolator out[4], float range, float r, float g, float b) {
        // The order of the slots matters: the range comes first, then red, green and blue.
        out[0] = Constant(range);
        out[1] = Constant(r);
        out[2] = Constant(g);
        out[3] = Constant(b);
    }

    LightView lightView;
};

TEST_F(LightTest, FallOffIsAThirdAtHalfTheRange) {
    enInterpolator curves[4];
    Curves(curves, 40.0f, 0.6f, 0.3f, 0.9f);
    enLightSource* light = enLightSource::create(curves, 0.0f, 1286, nullptr);
    EXPECT_EQ(light->update(0.1f), 0u);
    EXPECT_FLOAT_EQ(light->range, 40.0f);
    EXPECT_FLOAT_EQ(light->constantAttenuation, 1.0f);
    EXPECT_FLOAT_EQ(light->linearAttenuation, 0.0f);
    // The coefficient equals 8 / 40². At half the range the divisor is 1 + 0.005 x 20² = 3, which
    // gives the thirds below: 0.6 / 3 = 0.2 for red.
    EXPECT_FLOAT_EQ(light->quadraticAttenuation, 0.005f);
    const gfx::ColorValue at20 = light->lightAt(20.0f);
    EXPECT_NEAR(at20.r, 0.2f, 1e-5f);
    EXPECT_NEAR(at20.g, 0.1f, 1e-5f);
    EXPECT_NEAR(at20.b, 0.3f, 1e-5f);
    EXPECT_NEAR(light->lightAt(0.0f).r, 0.6f, 1e-6f);
    EXPECT_EQ(light->lightAt(40.0f).r, 0.0f);  // the range does not reach
    // Ambient follows Diffuse.
    EXPECT_EQ(light->item.d3dMaterial.ambient, light->item.d3dMaterial.diffuse);
    // The box spans half the largest range key each side.
    EXPECT_FLOAT_EQ(light->localBox->maximum.x, 20.0f);
    light->Release();
}

TEST_F(LightTest, ARangeOfZeroOrLessLightsNothing) {
    // Zero is the value that would break a coefficient divided by the square of the range, and a
    // negative range would square to an ordinary positive one, so both need a case of their own.
    for (float range : {0.0f, -5.0f}) {
        enInterpolator curves[4];
        Curves(curves, range, 1, 1, 1);
        enLightSource* light = enLightSource::create(curves, 0.0f, 1, nullptr);
        light->update(0.1f);
        EXPECT_TRUE(std::isfinite(light->quadraticAttenuation));
        // Distance 0 matters here: with a range of 0 it lies exactly on the limit, where even the
        // light's own position must stay dark.
        for (float d : {0.0f, 1.0f}) {
            const gfx::ColorValue c = light->lightAt(d);
            EXPECT_EQ(c.r, 0.0f);
            EXPECT_EQ(c.g, 0.0f);
            EXPECT_EQ(c.b, 0.0f);
        }
        light->Release();
    }
}

TEST_F(LightTest, LifeLimits) {
    struct Case {
        float limit;
        int finishingUpdate;  // 0: never within the steps
    };
    // A limit of 0 means no limit: twenty steps of 0.5 s pass without an end. With a limit of 2
    // the age reaches 2.0 on the fourth update, and the end is reported only on the fifth.
    for (const Case& c : {Case{0.0f, 0}, Case{2.0f, 5}}) {
        enInterpolator curves[4];
        Curves(curves, 40, 1, 1, 1);
        enLightSource* light = enLightSource::create(curves, c.limit, 1, nullptr);
        int finished = 0;
        // The loop stops at the first finish, so a finished light is not updated again.
        for (int i = 1; i <= 20 && !finished; ++i)
            if (light->update(0.5f) == enTransform::kFinished) finished = i;
        EXPECT_EQ(finished, c.finishingUpdate) << c.limit;
        light->Release();
    }
}

TEST_F(LightTest, WithoutRangeKeysTheRangeStaysOneAndTheBoxIs150) {
    enInterpolator curves[4];  // no keys at all
    enLightSource* light = enLightSource::create(curves, 0.0f, 1, nullptr);
    light->update(0.1f);
    EXPECT_FLOAT_EQ(light->range, 1.0f);
    EXPECT_FLOAT_EQ(light->localBox->minimum.x, -150.0f);
    EXPECT_FLOAT_EQ(light->localBox->maximum.z, 150.0f);
    // The fallback box is flat: 150 to the sides along x and z, but only 10 upwards.
    EXPECT_FLOAT_EQ(light->localBox->maximum.y, 10.0f);
    // Colour curves without keys count as 0 while alpha is still 1, so the light is opaque black.
    EXPECT_EQ(light->item.d3dMaterial.diffuse, (gfx::ColorValue{0, 0, 0, 1}));
    light->Release();
}

TEST_F(LightTest, TheGlowIsScaledAndTintedAndTheLightMapKeptInStep) {
    enInterpolator curves[4];
    Curves(curves, 40.0f, 0.5f, 0.25f, 1.0f);
    enLightSource* light = enLightSource::create(curves, 0.0f, 1286, nullptr);
    // Creating the light with 1286 already asks the factory for effect 361, before any update.
    // That child is the glow looked up next.
    ASSERT_EQ(factory.created, (std::vector<int32_t>{361}));
    enTransform* glow = light->findEffect(361, 0);
    ASSERT_NE(glow, nullptr);
    auto* lightMap = new enLigtMapEffect(100.0f, 0x80804040u, false);
    // The light map is built directly and not through the factory, so its kind is set by hand
    // before it joins the light.
    lightMap->effectKind = 36;
    lightMap->setOwnerLink(light);
    light->addChild(lightMap);
    // This gives up only the test's own reference. The light keeps its child alive, which is why
    // lightMap can still be read below.
    lightMap->Release();

    light->update(0.1f);
    EXPECT_FLOAT_EQ(glow->item.scale[0], 40.0f);
    EXPECT_FLOAT_EQ(glow->item.scale[2], 40.0f);
    const gfx::Material& m = glow->item.d3dMaterial;
    // The glow gets the light's colour doubled and not clamped: 0.5, 0.25 and 1.0 become 1.0, 0.5
    // and 2.0. Ambient and diffuse are black, so the tint comes from the emissive part alone.
    EXPECT_EQ(m.emissive, (gfx::ColorValue{1.0f, 0.5f, 2.0f, 1.0f}));
    EXPECT_EQ(m.ambient, (gfx::ColorValue{0, 0, 0, 1}));
    EXPECT_EQ(m.diffuse, (gfx::ColorValue{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(lightMap->radius, 40.0f);
    // Channels are cut, not rounded: 0.5 x 255 = 127.5 gives 0x7F and 0.25 x 255 = 63.75 gives
    // 0x3F. The alpha of 0x80 from the constructor is replaced as well.
    EXPECT_EQ(lightMap->colour, 0xFF7F3FFFu);  // alpha 1, 127, 63, 255
    light->Release();
}

TEST_F(LightTest, LightsJoinAndLeaveTheViewsList) {
    enInterpolator curves[4];
    enLightSource* a = enLightSource::create(curves, 0.0f, 1, nullptr);
    enLightSource* b = enLightSource::create(curves, 0.0f, 1, nullptr);
    EXPECT_EQ(lightView.lights, (std::vector<enTransform*>{a, b}));
    a->Release();
    EXPECT_EQ(lightView.lights, (std::vector<enTransform*>{b}));
    b->Release();
    EXPECT_TRUE(lightView.lights.empty());
}

TEST_F(LightTest, LightMapsStandInTheTerrainMapsList) {
    auto* a = new enLigtMapEffect(100.0f, 0x80804040u, false);
    auto* b = new enLigtMapEffect(50.0f, 0x00A0A080u, true);
    // Joining happens in the constructor, with no update needed, and the list keeps the order of
    // creation.
    EXPECT_EQ(lightView.map.lightMaps, (std::vector<enEffect*>{a, b}));
    EXPECT_EQ(a->radius, 100.0f);
    EXPECT_EQ(b->colour, 0x00A0A080u);
    EXPECT_EQ(a->draw(), 0);
    a->Release();
    EXPECT_EQ(lightView.map.lightMaps, (std::vector<enEffect*>{b}));
    b->Release();
    EXPECT_TRUE(lightView.map.lightMaps.empty());
    // Without a map there is no list to join.
    lightView.withMap = false;
    // Both the constructor and the final release must cope with a null map, so the switch is set
    // before the object exists.
    auto* loose = new enLigtMapEffect(1.0f, 0, false);
    loose->Release();
}

TEST_F(LightTest, TheAuroraSwingsTheSunLightOncePerPeriod) {
    const gfx::ColorValue first{1.0f, 0.5f, 0.0f, 1.0f};
    const gfx::ColorValue second{0.0f, 0.5f, 1.0f, 1.0f};
    enAuroraEffect* aurora = enAuroraEffect::create(first, second, 4.0f);
    EXPECT_EQ(aurora->effectKind, 800);
    EXPECT_EQ(aurora->phase, 0.0f);
    struct Step {
        float dt;
        float red;  // the sun's red after the step
    };
    // With a period of 4 s each step is a quarter: half way to the second colour, fully there,
    // half way back, and at the first colour again. Green is 0.5 in both colours and so must not
    // move, while blue mirrors red.
    const Step steps[] = {{1.0f, 0.5f}, {1.0f, 0.0f}, {1.0f, 0.5f}, {1.0f, 1.0f}};
    for (const Step& s : steps) {
        EXPECT_EQ(aurora->update(s.dt), 0u);
        EXPECT_NEAR(lightView.map.lightMaterial.diffuse.r, s.red, 1e-5f);
        EXPECT_NEAR(lightView.map.lightMaterial.diffuse.g, 0.5f, 1e-5f);
        EXPECT_NEAR(lightView.map.lightMaterial.diffuse.b, 1.0f - s.red, 1e-5f);
    }
    EXPECT_FLOAT_EQ(aurora->age, 0.0f);  // it does not age
    aurora->Release();
}

TEST_F(LightTest, AnIdleAuroraNeverChangesTheLight) {
    // Built without create, the effect stays idle even though a colour and a period are set by
    // hand. White against the grey light makes an unwanted write visible.
    auto* aurora = new enAuroraEffect();
    aurora->firstColour = {1, 1, 1, 1};
    aurora->period = 4.0f;
    lightView.map.lightMaterial.diffuse = {0.3f, 0.3f, 0.3f, 1};
    for (int i = 0; i < 5; ++i) aurora->update(1.0f);
    EXPECT_EQ(lightView.map.lightMaterial.diffuse, (gfx::ColorValue{0.3f, 0.3f, 0.3f, 1}));
    // A period of 0 leaves the light alone too, instead of writing colours that are not numbers.
    enAuroraEffect* stuck = enAuroraEffect::create({1, 1, 1, 1}, {0, 0, 0, 1}, 0.0f);
    stuck->update(1.0f);
    EXPECT_EQ(lightView.map.lightMaterial.diffuse, (gfx::ColorValue{0.3f, 0.3f, 0.3f, 1}));
    stuck->Release();
    aurora->Release();
}

}  // namespace
