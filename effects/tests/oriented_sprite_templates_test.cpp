// The oriented-sprite templates: textures, sizes, axes, placement, and the growing and fading
// curves.
#include <gtest/gtest.h>

#include "effects/tests/effects_test_support.h"
#include "scene/curves/field_selectors.h"

namespace {

using namespace effectstest;

// Compares the oriented-sprite templates with fixed expectations, reading the shared bank only.
// One test checks sample kinds row by row and then single values on further kinds; the other walks
// all kinds of class type 1 and checks the shape shared by their curve lists. Sizes and axes come
// from the OrientedSprite part of a template, the rest from its common members.
TEST(OrientedSpriteTemplates, RowsAsTheTableGivesThem) {
    struct Case {
        int32_t kind;
        const char* file;
        int32_t material, spriteType;
        float xsize, ysize;
        int32_t centering;
        gfx::Vec3 orient, bind;
        int32_t anchor;
        gfx::Vec3 position;
        float life;
        int32_t layer;
        uint8_t axisInLocalSpace;
    };
    // Values go by position. The column after the axes is RelativePosition, then come
    // LocalPosition, LifeLimit, ActivityType and the axis flag: kind 286 expects anchor 0,
    // position {0, 0.2, 0}, life 2, layer 0 and flag 1.
    const Case cases[] = {
        {43, "Lifebar.bmp", 13, 0, 20, 2, 0, {1, 0, 0}, {0, -1, 0}, 9, {0, 0, 0}, 1e10f, 3, 1},
        {46, "torpedoship.jpg", 11, 2, 4, 100, 4, {0, 0, -1}, {0, 1, 0}, 14, {0, 0, 0}, 1e10f, 3, 1},
        {105, "movemarker.dds", 11, 2, 20, 20, 0, {1, 0, 0}, {0, -1, 0}, 16, {0, 0, 0}, 1e10f, 3, 1},
        {106, "attack_arrow.dds", 11, 1, 8, 0, 4, {1, 0, 0}, {0, -1, 0}, 9, {0, 0, 0}, 1e10f, 3, 0},
        {227, "country_info.dds", 11, 0, 35, 20, 0, {1, 0, 0}, {0, -1, 0}, 9, {0, 35, 0}, 1e10f, 3, 1},
        {286, "ship_watertray.dds", 11, 2, 50, 100, 3, {0, 0, 1}, {0, -1, 0}, 0, {0, 0.2f, 0}, 2, 0, 1},
        {361, "lightmap.dds", 9, 2, 1, 1, 0, {0, 0, 1}, {0, -1, 0}, 0, {0, 10, 0}, 1e10f, 3, 0},
        {383, "big_arrow.dds", 11, 2, 0, 0, 4, {0.7f, 0, -0.7f}, {0, -1, 0}, 0, {0, 0, 0}, 1e10f, 3, 1},
        {406,
         "water_explosion_shockwave.dds",
         11,
         2,
         30,
         30,
         0,
         {1, 0, 0},
         {0, -1, 0},
         24,
         {0, 1, -10},
         4,
         0,
         0},
    };
    for (const Case& c : cases) {
        const enEffectsCreationParameters& t = Bank(c.kind);
        const enOrientedSpriteEffectCreationParameters& s = t.OrientedSprite;
        EXPECT_EQ(t.EffectClassType, 1) << c.kind;
        EXPECT_EQ(t.FileName, c.file) << c.kind;
        EXPECT_EQ(t.Material, c.material) << c.kind;
        EXPECT_EQ(s.SpriteType, c.spriteType) << c.kind;
        EXPECT_EQ(s.xsize, c.xsize) << c.kind;
        EXPECT_EQ(s.ysize, c.ysize) << c.kind;
        EXPECT_EQ(s.Centering, c.centering) << c.kind;
        EXPECT_EQ(s.OrientAxis, c.orient) << c.kind;
        EXPECT_EQ(s.BindAxis, c.bind) << c.kind;
        EXPECT_EQ(t.RelativePosition, c.anchor) << c.kind;
        EXPECT_EQ(t.LocalPosition, c.position) << c.kind;
        EXPECT_EQ(t.LifeLimit, c.life) << c.kind;
        EXPECT_EQ(t.ActivityType, c.layer) << c.kind;
        EXPECT_EQ(s.IsAxisInLocalSpace, c.axisInLocalSpace) << c.kind;
        EXPECT_EQ(t.MaterialColors.ambient, (gfx::ColorValue{0, 0, 0, 1})) << c.kind;
    }
    EXPECT_EQ(Bank(79).isAnimateTexture, 1);
    EXPECT_EQ(Bank(44).isAnimateTexture, 0);
    EXPECT_EQ(Bank(80).OrientedSprite.IsTargetted, 1);
    EXPECT_EQ(Bank(80).OrientedSprite.TargetRelativePosition, 20);
    EXPECT_EQ(Bank(45).MaterialColors.emissive, (gfx::ColorValue{1, 0.7f, 0, 1}));
    // Only alpha is compared, so the colour of these kinds may change without failing here.
    for (int32_t kind : {278, 388, 395, 404, 405, 406, 407})
        EXPECT_EQ(Bank(kind).MaterialColors.emissive.a, 0.5f);
    for (int32_t kind : {330, 331, 333, 361}) EXPECT_EQ(Bank(kind).RenderType, 1) << kind;
    ASSERT_EQ(Bank(227).childEffects.size(), 1u);
    EXPECT_EQ(Bank(227).childEffects[0].kind, 228);
}

// Kinds without curves are skipped and the rest counted, so a kind that loses its whole list is
// caught by the total at the end.
TEST(OrientedSpriteTemplates, CurvesDriveScaleAndFade) {
    int withCurves = 0;
    for (int32_t kind : KindsOfClassType(1)) {
        const auto& list = Bank(kind).interpolators;
        if (list.empty()) continue;
        ++withCurves;
        // The order in the list is fixed: x scale, y scale, then an alpha. The checks below index
        // by it, hence the fatal size check.
        ASSERT_EQ(list.size(), 3u) << kind;
        EXPECT_EQ(list[0].field, kFieldScaleX) << kind;
        EXPECT_EQ(list[1].field, kFieldScaleY) << kind;
        EXPECT_EQ(list[2].field, kind == 293 ? kFieldAmbientAlpha : kFieldEmissiveAlpha) << kind;
        for (size_t i = 0; i < 3; ++i) {
            const enInterpolator& curve = list[i].interpolator;
            EXPECT_EQ(curve.mode, 1);
            EXPECT_EQ(curve.absolute, 0);
            EXPECT_EQ(curve.duration, 1000000.0f);
            // The condition binds before the ?:, so 1 is expected for the x scale of kind 289
            // alone; its y scale and alpha expect 0.
            EXPECT_EQ(curve.reanchor, kind == 289 && i == 0 ? 1 : 0) << kind;
        }
    }
    EXPECT_EQ(withCurves, 11);
    const enInterpolator& fade = Bank(395).interpolators[2].interpolator;
    ASSERT_EQ(fade.keyCount, 5);
    // Index 4 is the last of five keys, so the fade must end at value 0.
    EXPECT_EQ(fade.keys[4], (enInterpolatorKey{10, 0}));
    const enInterpolator& wake = Bank(289).interpolators[0].interpolator;
    ASSERT_EQ(wake.keyCount, 2);
    EXPECT_EQ(wake.keys[1], (enInterpolatorKey{3, 1.2f}));
}

}  // namespace
