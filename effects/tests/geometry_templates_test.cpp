// The geometry templates: classes, files, colours, script sets, rings, tracks and vegetation.
#include <gtest/gtest.h>

#include <map>

#include "effects/tests/effects_test_support.h"

namespace {

using namespace effectstest;

// Compares the bank's geometry templates with fixed expectations. The tests only read the shared
// bank through Bank, so they need no scene, view or script host. Some walk a whole group of kinds
// and check totals or a common rule; others pick sample kinds and compare them with rows written
// out here. Changing one template can therefore fail both a total and a sample row, and each has
// to be brought into line with the new data.
TEST(GeometryTemplates, ClassesAndFiles) {
    std::map<int32_t, int> byClass;
    int withFile = 0, withSkin = 0;
    for (int32_t kind : KindsOfClassType(2)) {
        const enEffectsCreationParameters& t = Bank(kind);
        ++byClass[t.ClassID];
        withFile += t.FileName.empty() ? 0 : 1;
        withSkin += t.Geometry.TextureSkinFileName.empty() ? 0 : 1;
        // The conditional covers the whole ||, so 158 and 159 must hold 11 and the other geometry
        // kinds 0. Kind 91, whose row in the next test is otherwise the same as that of 158,
        // therefore expects 0.
        EXPECT_EQ(t.Geometry.Command, kind == 158 || kind == 159 ? 11 : 0) << kind;
        // Models take one place in their carrier.
        if (t.ClassID == 2) {
            EXPECT_EQ(t.heldSpace, 1.0f) << kind;
        }
    }
    // operator[] gives 0 for a class that was never met, so a missing class fails as a wrong
    // count. Adding a geometry template of one of these classes, or moving one between them,
    // changes the numbers.
    EXPECT_EQ(byClass[2], 58);
    EXPECT_EQ(byClass[4], 5);
    EXPECT_EQ(byClass[5], 47);
    EXPECT_EQ(byClass[6], 17);
    EXPECT_EQ(byClass[8], 13);
    EXPECT_EQ(withFile, 107);
    EXPECT_EQ(withSkin, 16);
}

// Walks a table of sample kinds and checks each against its bank entry. The rows differ on purpose
// in few places: 319 and 427 share file and colours but have MoveType 2 and 4 and ScriptSet 0 and
// 94.
TEST(GeometryTemplates, RowsAsTheTablesGiveThem) {
    struct Case {
        int32_t kind, classID;
        const char* file;
        int32_t material;
        float grey;
        gfx::Vec3 emissive;
        int32_t moveType, scriptSet, renderType, layer, anchor;
    };
    // Values go by position. The last two columns are ActivityType and RelativePosition, so the
    // row of kind 94, ending in 3, 9, expects ActivityType 3 and RelativePosition 9.
    const Case cases[] = {
        {81, 2, "smallrobot.rmd", 0, 0.5f, {0, 0, 0}, 1, 13, 0, 3, 0},
        {91, 2, "air.rmd", 0, 0.5f, {0, 0, 0}, 5, 63, 0, 3, 0},
        {158, 2, "air.rmd", 0, 0.5f, {0, 0, 0}, 5, 63, 0, 3, 0},
        {229, 2, "city_flag.rmd", 35, 1, {0, 0, 0}, 4, 83, 0, 3, 0},
        {332, 2, "light_tank_shadow.rmd", 26, 0, {0.35f, 0.35f, 0.35f}, 4, 0, 1, 3, 0},
        {342, 2, "battleship_shadow.rmd", 26, 0, {0, 0, 0}, 4, 0, 1, 3, 0},
        {66, 4, "unit_flag_green.fmd", 35, 0, {0.5f, 0.5f, 0.5f}, 4, 26, 0, 3, 0},
        {69, 4, "unit_flag_red.fmd", 35, 0, {0.5f, 0.5f, 0.5f}, 4, 0, 0, 0, 0},
        {2, 5, "select.smd", 1, 0, {0, 1, 0}, 0, 0, 0, 3, 0},
        {94, 5, "select.smd", 1, 0, {1, 0, 0}, 0, 0, 0, 3, 9},
        {117, 5, "Sword.smd", 1, 0, {1, 1, 1}, 0, 0, 0, 3, 9},
        {231, 5, "sky.smd", 22, 0, {0.4f, 0.4f, 0.4f}, 4, 0, 0, 3, 0},
        {319, 5, "vegetation_stones1.smd", 1, 1, {0, 0, 0}, 2, 0, 0, 3, 0},
        {427, 5, "vegetation_stones1.smd", 1, 1, {0, 0, 0}, 4, 94, 0, 3, 0},
        {334, 5, "air_shadow.smd", 26, 0, {0.3f, 0.3f, 0.3f}, 4, 0, 1, 3, 0},
        {52, 6, "", 1, 0, {1, 1, 1}, 4, 23, 0, 3, 0},
        {264, 6, "", 1, 0, {1, 1, 1}, 4, 88, 0, 3, 0},
        {841, 4, "unit_flag_red.fmd", 35, 0, {0.5f, 0.5f, 0.5f}, 4, 120, 0, 3, 0},
        {842, 4, "unit_flag_green.fmd", 35, 0, {0.5f, 0.5f, 0.5f}, 4, 120, 0, 3, 0},
        {889, 5, "bigrocket_rocket.smd", 1, 0.4f, {0, 0, 0}, 4, 121, 0, 3, 0},
    };
    for (const Case& c : cases) {
        const enEffectsCreationParameters& t = Bank(c.kind);
        EXPECT_EQ(t.EffectClassType, 2) << c.kind;
        EXPECT_EQ(t.ClassID, c.classID) << c.kind;
        EXPECT_EQ(t.FileName, c.file) << c.kind;
        EXPECT_EQ(t.Material, c.material) << c.kind;
        // One grey value stands for red, green and blue of both ambient and diffuse, with alpha
        // fixed at 1: grey 0.5 expects {0.5, 0.5, 0.5, 1}. The parentheses keep the macro from
        // splitting the braces at their commas.
        EXPECT_EQ(t.MaterialColors.ambient, (gfx::ColorValue{c.grey, c.grey, c.grey, 1})) << c.kind;
        EXPECT_EQ(t.MaterialColors.diffuse, (gfx::ColorValue{c.grey, c.grey, c.grey, 1})) << c.kind;
        EXPECT_EQ(t.MaterialColors.emissive, (gfx::ColorValue{c.emissive.x, c.emissive.y, c.emissive.z, 1}))
            << c.kind;
        EXPECT_EQ(t.MoveType, c.moveType) << c.kind;
        EXPECT_EQ(t.ScriptSet, c.scriptSet) << c.kind;
        EXPECT_EQ(t.RenderType, c.renderType) << c.kind;
        EXPECT_EQ(t.ActivityType, c.layer) << c.kind;
        EXPECT_EQ(t.RelativePosition, c.anchor) << c.kind;
    }
    // City blocks have a see-through base and no glow.
    for (int32_t kind : {230, 283, 284}) {
        // Alpha is 0 here, while the table above fixes it at 1, so these kinds can't be added
        // there as rows.
        const gfx::Material& m = Bank(kind).MaterialColors;
        EXPECT_EQ(m.diffuse, (gfx::ColorValue{0.5f, 0.5f, 0.5f, 0})) << kind;
        EXPECT_EQ(m.ambient, (gfx::ColorValue{0.5f, 0.5f, 0.5f, 0})) << kind;
        EXPECT_EQ(m.emissive, (gfx::ColorValue{0, 0, 0, 1})) << kind;
    }
}

// Rings share a width and a skin but differ in segment length, material and emissive colour, which
// are the columns of the table.
TEST(GeometryTemplates, RingsTakeTheirSkinAndSegments) {
    struct Case {
        int32_t kind;
        float segment;
        int32_t material;
        gfx::Vec3 colour;
    };
    const Case cases[] = {
        {301, 2, 0, {0, 0.75f, 0.75f}}, {374, 6, 0, {0.75f, 0, 0}}, {386, 2, 11, {1, 1, 0}}};
    for (const Case& c : cases) {
        const enEffectsCreationParameters& t = Bank(c.kind);
        EXPECT_EQ(t.Geometry.isInitAsRing, 1);
        EXPECT_EQ(t.Geometry.ringWidth, 1.5f);
        EXPECT_EQ(t.Geometry.segmentLength, c.segment);
        EXPECT_EQ(t.Geometry.TextureSkinFileName, "select.txs");
        // A ring has a texture skin but no model file, so both names must be checked: setting the
        // file here would be as wrong as losing the skin.
        EXPECT_TRUE(t.FileName.empty());
        EXPECT_EQ(t.Material, c.material);
        EXPECT_EQ(t.MaterialColors.emissive, (gfx::ColorValue{c.colour.x, c.colour.y, c.colour.z, 1}));
    }
}

TEST(GeometryTemplates, TracksLayTheirSteps) {
    const enDynamicGeometryCreationParams& tank = Bank(296).Geometry.DynamicGeometryParams;
    EXPECT_EQ(Bank(296).Geometry.TextureSkinFileName, "lighttank_track.txs");
    EXPECT_EQ(tank.StepLength, 8.0f);
    EXPECT_EQ(tank.StepWidth, 2.0f);
    EXPECT_EQ(tank.StepLifeTime, 60.0f);
    // Fatal on purpose: the keys read below mean something only if there are three of them. The
    // last key's first number, 60, equals StepLifeTime, and its value is 0, down from 1 at 50.
    ASSERT_EQ(tank.stepKeyCount, 3);
    EXPECT_EQ(tank.stepKeys[1], (enInterpolatorKey{50, 1}));
    EXPECT_EQ(tank.stepKeys[2], (enInterpolatorKey{60, 0}));
    EXPECT_EQ(tank.isAnimationDependent, 0);

    // The opposite case to the tank: no step keys at all and a very long step life. 10000000 is
    // below 2^24, so a float holds it exactly and the equality is sound.
    const enDynamicGeometryCreationParams& arrow = Bank(458).Geometry.DynamicGeometryParams;
    EXPECT_EQ(Bank(458).Material, 11);
    EXPECT_EQ(arrow.stepKeyCount, 0);
    EXPECT_EQ(arrow.StepLifeTime, 10000000.0f);
    EXPECT_EQ(Bank(408).Geometry.DynamicGeometryParams.isEmitOnCreation, 1);

    struct Frames {
        int32_t kind;
        std::vector<float> frames;
    };
    // These kinds are animation dependent, unlike 296. Each row lists the complete set of frames
    // in order: 459 needs exactly three, 1, 41 and 61, and 462 differs from it only in the first.
    const Frames cases[] = {{299, {8}}, {300, {0}},         {401, {9}},
                            {402, {0}}, {459, {1, 41, 61}}, {462, {11, 41, 61}}};
    for (const Frames& c : cases) {
        const enDynamicGeometryCreationParams& steps = Bank(c.kind).Geometry.DynamicGeometryParams;
        EXPECT_EQ(steps.isAnimationDependent, 1) << c.kind;
        // Stops before the loop below could index past the frames that the template filled.
        ASSERT_EQ(steps.animationFrameCount, static_cast<int32_t>(c.frames.size())) << c.kind;
        for (size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(steps.animationFrames[i], c.frames[i]) << c.kind;
    }
    // Goes through the entire kind range and selects by ClassID alone, so the rule also binds a
    // class 8 kind whose EffectClassType is not 2.
    for (int32_t kind = 0; kind < enEffectsFactory::kKindCount; ++kind) {
        if (Bank(kind).ClassID != 8) continue;
        EXPECT_EQ(Bank(kind).ActivityType, 0) << kind;
        EXPECT_EQ(Bank(kind).MaterialColors.emissive, (gfx::ColorValue{1, 1, 1, 1})) << kind;
        EXPECT_EQ(Bank(kind).MaterialColors.ambient, (gfx::ColorValue{0, 0, 0, 1})) << kind;
    }
}

TEST(GeometryTemplates, TreesSwayThroughTheirChild) {
    for (int32_t kind : {304, 305, 306, 307, 312, 313, 314, 316, 317, 318, 323, 325, 329}) {
        // Must come before the reads of element 0, which would be undefined on an empty list. A
        // failure ends the test, so the kinds after it are not checked in that run.
        ASSERT_EQ(Bank(kind).childEffects.size(), 1u) << kind;
        EXPECT_EQ(Bank(kind).childEffects[0].kind, 412);
        EXPECT_EQ(Bank(kind).childEffects[0].parameters, enEffectParameters{});
    }
    // The counterpart: these vegetation kinds must have no child, so giving them 412 along with
    // the others fails here.
    for (int32_t kind : {308, 309, 315, 319, 327, 427}) EXPECT_TRUE(Bank(kind).childEffects.empty()) << kind;
}

}  // namespace
