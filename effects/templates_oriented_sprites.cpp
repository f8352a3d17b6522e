// The bank's oriented-sprite templates: life bars, flashes, engine flames, beams and rays, move and
// attack markers, country labels, water shock waves and ship wakes, track prints, and flat shadow,
// illumination and light-map sprites.
#include "effects/effects_factory.h"
#include "effects/template_helpers.h"
#include "scene/curves/field_selectors.h"

namespace {

using plat::gfx::Vec3;

// Compared by exact equality when the bank is filled, so it acts as a mark and not as a length of
// time. A row cannot ask for a real limit of -1, while a limit of 0 would count as a value and be
// written.
constexpr float kDefaultLife = -1.0f;  // life limit: the default's
// Marks the rows that leave ActivityType as the bank entry has it. Zero could not play that part,
// since 0 is a value rows do write: the shock waves and the wakes 286 and 289 store it.
constexpr int32_t kKeepLayer = -1;

// The rows below are filled by position, so the order of these fields is part of the table. Moving
// or inserting a field shifts the values after it in each row, and since many neighbours are plain
// numbers the compiler may accept the result.
struct SpriteRow {
    // Index of the bank entry to fill, and the number by which kCurves finds the same sprite. It
    // has to stay unique in kSprites, because a second row with the same number would overwrite
    // the first.
    int32_t kind;
    const char* file;
    int32_t material;
    Vec3 emissive;
    float emissiveAlpha;
    int32_t spriteType;
    // Zero is copied like any other size and does not mean "keep the default": row 106 is 8 by 0,
    // and row 383 is 0 by 0.
    float xsize, ysize;
    int32_t centering;
    // Copied without normalising. The diagonals such as {0.7f, 0, 0.7f} have a length of about
    // 0.99, so code that needs an exact unit vector has to scale them itself.
    Vec3 orientAxis, bindAxis;
    int32_t relativePosition;
    Vec3 localPosition;
    float lifeLimit;
    int32_t activityType;
    uint8_t animateTexture;
    int32_t renderType;
    uint8_t targetted;
    // Carries a value in the rows that set targetted: 15 for kind 77, 20 for kind 80 and 9 for
    // kind 106. The other rows hold 0 in both fields.
    int32_t targetRelativePosition;
    uint8_t axisInLocalSpace;
};

// Vec3 serves for colours as well as axes: kWhite is an emissive colour whose x, y and z become
// red, green and blue. These constants have to stay above kSprites, which copies them while it is
// being initialised.
const Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kDown{0, -1, 0}, kBack{0, 0, -1}, kForward{0, 0, 1}, kWhite{1, 1, 1};
const Vec3 kNone{0, 0, 0};

// One row per kind. Reading 289 through the fields gives a sprite of 30 by 65, shifted by {0, 0.2,
// 5}, with a life limit of 3 and activity type 0. Row 291 has a life limit of 1 but keeps the
// entry's activity type.
const SpriteRow kSprites[] = {
    {43, "Lifebar.bmp", 13,           {0, 1, 0},  1, 0, 20, 2, 0, kX, kDown,
     9,  kNone,         kDefaultLife, kKeepLayer, 0, 0, 0,  0, 1},
    {44, "explosion.dds", 11,           kWhite,     1, 1, 80, 80, 0, kY, kDown,
     0,  kNone,           kDefaultLife, kKeepLayer, 0, 0, 0,  0,  1},
    {45,         "rocket_engine_flame.dds",
     7,          {1, 0.7f, 0},
     1,          1,
     8,          20,
     4,          kBack,
     kDown,      14,
     kNone,      kDefaultLife,
     kKeepLayer, 0,
     0,          0,
     0,          1},
    {46,    "torpedoship.jpg", 11,         kWhite, 1, 2, 4, 100, 4, kBack, kY, 14,
     kNone, kDefaultLife,      kKeepLayer, 0,      0, 0, 0, 1},
    {77, "lightning.dds", 11,           kWhite,     1, 1, 10, 200, 4, kBack, kDown,
     0,  kNone,           kDefaultLife, kKeepLayer, 0, 0, 1,  15,  1},
    {79, "explosion.dds", 11,           kWhite,     1, 0, 50, 50, 0, kX, kDown,
     0,  kNone,           kDefaultLife, kKeepLayer, 1, 0, 0,  0,  1},
    {80,    "redlaserray.dds", 11,         kWhite, 1, 1, 10, 200, 4, kBack, kDown, 0,
     kNone, kDefaultLife,      kKeepLayer, 0,      0, 1, 20, 1},
    {96,    "redlaserray.dds", 11,         kWhite, 1, 1, 10, 200, 4, {-0.7f, 0, 0.7f}, kDown, 14,
     kNone, kDefaultLife,      kKeepLayer, 0,      0, 0, 0,  1},
    {97,    "redlaserray.dds", 11,         kWhite, 1, 1, 10, 200, 4, {0.7f, 0, 0.7f}, kDown, 14,
     kNone, kDefaultLife,      kKeepLayer, 0,      0, 0, 0,  1},
    {105,   "movemarker.dds", 11,         kWhite, 1, 2, 20, 20, 0, kX, kDown, 16,
     kNone, kDefaultLife,     kKeepLayer, 0,      0, 0, 0,  1},
    {106,   "attack_arrow.dds", 11,         kWhite, 1, 1, 8, 0, 4, kX, kDown, 9,
     kNone, kDefaultLife,       kKeepLayer, 0,      0, 1, 9, 0},
    {110,   "plazmaball.dds", 11,         kWhite, 1, 0, 15, 15, 0, kX, kDown, 0,
     kNone, kDefaultLife,     kKeepLayer, 0,      0, 0, 0,  1},
    {227, "country_info.dds", 11,           kWhite,     1, 0, 35, 20, 0, kX, kDown,
     9,   {0, 35, 0},         kDefaultLife, kKeepLayer, 0, 0, 0,  0,  1},
    {278,   "water_explosion_shockwave.dds",
     11,    kWhite,
     0.5f,  2,
     50,    50,
     0,     kX,
     kDown, 0,
     kNone, 4,
     0,     0,
     0,     0,
     0,     0},
    {286, "ship_watertray.dds", 11, kWhite, 1, 2, 50, 100, 3, kForward, kDown,
     0,   {0, 0.2f, 0},         2,  0,      0, 0, 0,  0,   1},
    {289,
     "ship_watertray_standing.dds",
     11,
     kWhite,
     1,
     2,
     30,
     65,
     0,
     kForward,
     kDown,
     0,
     {0, 0.2f, 5},
     3,
     0,
     0,
     0,
     0,
     0,
     1},
    {291,
     "ship_watertray_beginmove.dds",
     11,
     kWhite,
     1,
     2,
     100,
     100,
     0,
     kForward,
     kDown,
     0,
     {0, 0.2f, 0},
     1,
     kKeepLayer,
     0,
     0,
     0,
     0,
     1},
    {293,        "lighttank_track.dds",
     11,         kWhite,
     1,          2,
     4,          4,
     0,          kForward,
     kDown,      0,
     kNone,      2,
     kKeepLayer, 0,
     0,          0,
     0,          1},
    {330,        "lighttank_shadow.dds",
     19,         {0.35f, 0.35f, 0.35f},
     1,          2,
     40,         40,
     0,          kForward,
     kDown,      0,
     {0, 10, 0}, kDefaultLife,
     kKeepLayer, 0,
     1,          0,
     0,          1},
    {331,
     "shadowmap.dds",
     19,
     {0.35f, 0.35f, 0.35f},
     1,
     2,
     15,
     15,
     0,
     kForward,
     kDown,
     0,
     {0, 0.5f, 0},
     kDefaultLife,
     kKeepLayer,
     0,
     1,
     0,
     0,
     1},
    {333,
     "lighttank_illumination.dds",
     19,
     kWhite,
     1,
     2,
     20,
     15,
     0,
     kForward,
     kDown,
     0,
     {0, 0.5f, 18},
     kDefaultLife,
     kKeepLayer,
     0,
     1,
     0,
     0,
     1},
    {361,        "lightmap.dds", 9,          kWhite, 1, 2, 1, 1, 0, kForward, kDown, 0,
     {0, 10, 0}, kDefaultLife,   kKeepLayer, 0,      1, 0, 0, 0},
    {383, "big_arrow.dds", 11,           kWhite,     1, 2, 0, 0, 4, {0.7f, 0, -0.7f}, kDown,
     0,   kNone,           kDefaultLife, kKeepLayer, 0, 0, 0, 0, 1},
    {388,   "water_explosion_shockwave.dds",
     11,    kWhite,
     0.5f,  2,
     30,    30,
     0,     kX,
     kDown, 0,
     kNone, 4,
     0,     0,
     0,     0,
     0,     0},
    {395,       "water_explosion_shockwave.dds",
     11,        kWhite,
     0.5f,      2,
     50,        50,
     0,         kX,
     kDown,     25,
     {0, 1, 0}, 4,
     0,         0,
     0,         0,
     0,         0},
    {404,       "water_explosion_shockwave.dds",
     11,        kWhite,
     0.5f,      2,
     30,        30,
     0,         kX,
     kDown,     25,
     {0, 1, 0}, 4,
     0,         0,
     0,         0,
     0,         0},
    {405,       "water_explosion_shockwave.dds",
     11,        kWhite,
     0.5f,      2,
     30,        30,
     0,         kX,
     kDown,     10,
     {0, 1, 0}, 4,
     0,         0,
     0,         0,
     0,         0},
    {406,         "water_explosion_shockwave.dds",
     11,          kWhite,
     0.5f,        2,
     30,          30,
     0,           kX,
     kDown,       24,
     {0, 1, -10}, 4,
     0,           0,
     0,           0,
     0,           0},
    {407,        "water_explosion_shockwave.dds",
     11,         kWhite,
     0.5f,       2,
     30,         30,
     0,          kX,
     kDown,      23,
     {0, 1, 10}, 4,
     0,          0,
     0,          0,
     0,          0},
};

// Ties one curve to one field of a sprite, so a sprite that changes in three ways needs three rows
// with the same kind.
struct CurveRow {
    int32_t kind;
    int32_t field;
    // Pairs of time and value in rising time order. For kind 278 the scale goes from 0.1 at time 0
    // to 2 at time 3 and holds until 4, which is also its life limit. Keys may lie past the limit:
    // kind 291 lives for 1, yet its curves run on to 4.
    effectsbank::KeyRun keys;
    // Handed to BankCurve with the keys. The X scale of kind 289 is the one row that sets it to 1.
    float repeat;
};

// The sprites that grow and fade over their short lives, three curves each, in list order.
const CurveRow kCurves[] = {
    {278, kFieldScaleX, {{0, 0.1f}, {3, 2}, {4, 2}}, 0},
    {278, kFieldScaleY, {{0, 0.1f}, {3, 2}, {4, 2}}, 0},
    {278, kFieldEmissiveAlpha, {{0, 0.8f}, {2, 0}, {3, 0}, {4, 0}}, 0},
    {286, kFieldScaleX, {{0, 0.5f}, {2, 1.5f}, {4, 1.5f}}, 0},
    {286, kFieldScaleY, {{0, 1}, {3, 1}, {4, 1}}, 0},
    {286, kFieldEmissiveAlpha, {{0, 0}, {1, 0.25f}, {2, 0}, {4, 0}}, 0},
    {289, kFieldScaleX, {{0, 0.6f}, {3, 1.2f}}, 1},
    {289, kFieldScaleY, {{0, 0.9f}, {3, 1.1f}}, 0},
    {289, kFieldEmissiveAlpha, {{0, 0}, {1.5f, 0.25f}, {3, 0}}, 0},
    {291, kFieldScaleX, {{0, 0.5f}, {1, 1.2f}, {4, 1.2f}}, 0},
    {291, kFieldScaleY, {{0, 0.5f}, {1, 1.2f}, {4, 1.2f}}, 0},
    {291, kFieldEmissiveAlpha, {{0, 0}, {0.5f, 0.25f}, {1, 0}, {4, 0}}, 0},
    {293, kFieldScaleX, {{0, 1}, {2, 1}, {4, 1}}, 0},
    {293, kFieldScaleY, {{0, 1}, {2, 1}, {4, 1}}, 0},
    {293, kFieldAmbientAlpha, {{0, 1}, {2, 0}, {3, 0}, {4, 0}}, 0},
    {388, kFieldScaleX, {{0, 0.1f}, {3, 2}, {4, 2}}, 0},
    {388, kFieldScaleY, {{0, 0.1f}, {3, 2}, {4, 2}}, 0},
    {388, kFieldEmissiveAlpha, {{0, 0.8f}, {2, 0}, {3, 0}, {4, 0}}, 0},
    {395, kFieldScaleX, {{0, 0.1f}, {3, 2}, {4, 2}}, 0},
    {395, kFieldScaleY, {{0, 0.1f}, {3, 2}, {4, 2}}, 0},
    {395, kFieldEmissiveAlpha, {{0, 0.8f}, {2, 0}, {3, 0}, {4, 0}, {10, 0}}, 0},
    {404, kFieldScaleX, {{0, 1}, {3, 2}, {4, 2}}, 0},
    {404, kFieldScaleY, {{0, 1}, {3, 2}, {4, 2}}, 0},
    {404, kFieldEmissiveAlpha, {{0, 0}, {0.5f, 0.5f}, {2, 0}, {4, 0}, {10, 0}}, 0},
    {405, kFieldScaleX, {{0, 1}, {3, 2}, {4, 2}}, 0},
    {405, kFieldScaleY, {{0, 1}, {3, 2}, {4, 2}}, 0},
    {405, kFieldEmissiveAlpha, {{0, 0}, {0.5f, 0.5f}, {2, 0}, {4, 0}, {10, 0}}, 0},
    {406, kFieldScaleX, {{0, 1}, {3, 2}, {4, 2}}, 0},
    {406, kFieldScaleY, {{0, 1}, {3, 2}, {4, 2}}, 0},
    {406, kFieldEmissiveAlpha, {{0, 0}, {0.5f, 0.5f}, {2, 0}, {4, 0}, {10, 0}}, 0},
    {407, kFieldScaleX, {{0, 1}, {3, 2}, {4, 2}}, 0},
    {407, kFieldScaleY, {{0, 1}, {3, 2}, {4, 2}}, 0},
    {407, kFieldEmissiveAlpha, {{0, 0}, {0.5f, 0.5f}, {2, 0}, {4, 0}, {10, 0}}, 0},
};

}  // namespace

// Works in three steps: sprite rows first, then their curves, then the child of kind 227. It
// expects entries that still hold their defaults, because marked rows leave members untouched. It
// should run once per bank, since a second run would push child 228 again.
void enEffectsFactory::fillOrientedSpriteTemplates() {
    for (const SpriteRow& row : kSprites) {
        enEffectsCreationParameters& entry = bank_[row.kind];
        entry.EffectClassType = 1;
        entry.FileName = row.file;
        entry.Material = row.material;
        // The helper takes three colour parts and no alpha, so the alpha is set on the next line.
        // Keep that order, so that the row's alpha is what remains whatever the helper stores.
        effectsbank::SetGreyMaterial(entry, 0.0f, row.emissive.x, row.emissive.y, row.emissive.z);
        entry.MaterialColors.emissive.a = row.emissiveAlpha;
        enOrientedSpriteEffectCreationParameters& sprite = entry.OrientedSprite;
        sprite.SpriteType = row.spriteType;
        sprite.xsize = row.xsize;
        sprite.ysize = row.ysize;
        sprite.Centering = row.centering;
        sprite.OrientAxis = row.orientAxis;
        sprite.BindAxis = row.bindAxis;
        sprite.IsTargetted = row.targetted;
        sprite.TargetRelativePosition = row.targetRelativePosition;
        sprite.IsAxisInLocalSpace = row.axisInLocalSpace;
        entry.RelativePosition = row.relativePosition;
        entry.LocalPosition = row.localPosition;
        // Kind 286 stores 2 here, while kind 43 skips the assignment and keeps whatever limit the
        // entry already had.
        if (row.lifeLimit != kDefaultLife) entry.LifeLimit = row.lifeLimit;
        if (row.activityType != kKeepLayer) entry.ActivityType = row.activityType;
        entry.isAnimateTexture = row.animateTexture;
        entry.RenderType = row.renderType;
    }
    // The kinds named here also occur in kSprites, so each curve lands on an entry the loop above
    // has set up. A new curve row needs its sprite row as well, or it would animate an entry that
    // this method never filled.
    for (const CurveRow& row : kCurves)
        bank_[row.kind].addInterpolator(effectsbank::BankCurve(row.keys, 0, row.repeat), row.field);
    // The country label carries its caption.
    bank_[227].childEffects.push_back({228, enEffectParameters{}});
}
