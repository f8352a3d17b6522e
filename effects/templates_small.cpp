// The bank's small template groups: lights, trajectories, effects emitters and usage types.
#include <initializer_list>

#include "effects/effects_factory.h"
#include "effects/template_helpers.h"
#include "scene/curves/field_selectors.h"

namespace {

using Keys = effectsbank::KeyRun;

// One row per light template. The initialisers in the table are positional and the four curves
// share one type, so reordering the fields would still compile and silently swap, say, red with
// range.
struct LightRow {
    // Used directly as the key into bank_, so it must name an existing entry; a repeated kind
    // would let the later row overwrite the earlier one.
    int32_t kind;
    // Runs of {time, value} keys, each with its own length and end time: kind 124 has four range
    // keys ending at 10.5 but two keys per colour ending at 45. Colour values may exceed 1; kind
    // 47 holds all three at 10.
    Keys range, red, green, blue;
};

// Range, red, green and blue over time; every light lives 1000 s (kind 50: 0.45 s).
const LightRow kLights[] = {
    {47,
     {{0, 2400}, {5, 1000}, {10, 0}},
     {{0, 10}, {5, 10}, {10, 10}},
     {{0, 10}, {5, 10}, {10, 10}},
     {{0, 10}, {5, 10}, {10, 10}}},
    {48,
     {{0, 400}, {5, 200}, {10, 400}},
     {{0, 1}, {5, 0.5f}, {10, 1}},
     {{0, 0.2f}, {5, 0}, {10, 0.2f}},
     {{0, 0.2f}, {5, 0}, {10, 0.2f}}},
    {49, {{0, 200}, {1, 200}}, {{0, 0.2f}, {1, 0.2f}}, {{0, 0.2f}, {1, 0.2f}}, {{0, 0}, {1, 0}}},
    {50,
     {{0, 100}, {0.15f, 300}, {0.45f, 200}},
     {{0, 0.6f}, {0.45f, 0.6f}},
     {{0, 0.3f}, {0.45f, 0.3f}},
     {{0, 0}, {0.45f, 0}}},
    {55, {{0, 300}, {15, 300}}, {{0, 0.2f}, {45, 0.2f}}, {{0, 0.2f}, {45, 0.2f}}, {{0, 0.06f}, {45, 0.06f}}},
    {116, {{0, 50}, {15, 50}}, {{0, 0.2f}, {45, 0.2f}}, {{0, 0.2f}, {45, 0.2f}}, {{0, 1}, {45, 1}}},
    {122, {{0, 50}, {15, 50}}, {{0, 1}, {45, 1}}, {{0, 0.2f}, {45, 0.2f}}, {{0, 0.2f}, {45, 0.2f}}},
    {124,
     {{0, 300}, {0.1f, 500}, {1, 1}, {10.5f, 1}},
     {{0, 0.25f}, {45, 0.25f}},
     {{0, 0.25f}, {45, 0.25f}},
     {{0, 0.2f}, {45, 0.2f}}},
    {154, {{0, 50}, {15, 50}}, {{0, 0.2f}, {45, 0.2f}}, {{0, 0.7f}, {45, 0.7f}}, {{0, 0.2f}, {45, 0.2f}}},
    {187, {{0, 100}, {15, 100}}, {{0, 0.7f}, {45, 0.7f}}, {{0, 0.5f}, {45, 0.5f}}, {{0, 0.2f}, {45, 0.2f}}},
    {188, {{0, 100}, {15, 100}}, {{0, 0.7f}, {45, 0.7f}}, {{0, 0.5f}, {45, 0.5f}}, {{0, 0.2f}, {45, 0.2f}}},
    {203,
     {{0, 50}, {0.1f, 0.1f}},
     {{0, 0.5f}, {10, 0.5f}},
     {{0, 0.2f}, {10, 0.2f}},
     {{0, 0.05f}, {10, 0.05f}}},
    {204,
     {{0, 50}, {0.1f, 0.1f}},
     {{0, 0.4f}, {10, 0.4f}},
     {{0, 0.1f}, {10, 0.1f}},
     {{0, 0.05f}, {10, 0.05f}}},
    {248, {{0, 50}, {1, 50}}, {{0, 0.7f}, {1, 0.7f}}, {{0, 0.5f}, {1, 0.5f}}, {{0, 0.2f}, {1, 0.2f}}},
    {249,
     {{0, 10}, {1.35f, 100}, {10, 100}},
     {{0, 0.5f}, {1.35f, 1}, {10, 1}},
     {{0, 0}, {1.35f, 0}, {10, 0}},
     {{0, 0.5f}, {1.35f, 1}, {10, 1}}},
    {250,
     {{0, 100}, {0.2f, 200}, {1.8f, 1}, {10, 1}},
     {{0, 1}, {10, 1}},
     {{0, 0}, {10, 0}},
     {{0, 1}, {10, 1}}},
    {251,
     {{0, 150}, {10, 150}},
     {{0, 0.3f}, {10, 0.3f}},
     {{0, 0.15f}, {10, 0.15f}},
     {{0, 0.75f}, {10, 0.75f}}},
    {252,
     {{0, 150}, {0.2f, 250}, {1.8f, 1}, {10, 1}},
     {{0, 0.3f}, {10, 0.3f}},
     {{0, 0.15f}, {10, 0.15f}},
     {{0, 0.75f}, {10, 0.75f}}},
    {253, {{0, 60}, {10, 60}}, {{0, 0.1f}, {10, 0.1f}}, {{0, 0.4f}, {10, 0.4f}}, {{0, 0.1f}, {10, 0.1f}}},
    {254,
     {{0, 60}, {1, 60}, {5, 1}, {10, 1}},
     {{0, 0.1f}, {10, 0.1f}},
     {{0, 0.4f}, {10, 0.4f}},
     {{0, 0.1f}, {10, 0.1f}}},
    {258, {{0, 100}, {15, 100}}, {{0, 0.4f}, {45, 0.4f}}, {{0, 0.2f}, {45, 0.2f}}, {{0, 0.1f}, {45, 0.1f}}},
    {259, {{0, 100}, {15, 100}}, {{0, 0.4f}, {45, 0.4f}}, {{0, 0.2f}, {45, 0.2f}}, {{0, 0.1f}, {45, 0.1f}}},
    // The red keys stay in the order written, whatever their times.
    {266,
     {{0, 100}, {15, 100}},
     {{0.8f, 0.4f}, {0.4f, 0.6f}, {1, 1}},
     {{0, 0.2f}, {45, 0.2f}},
     {{0, 0.1f}, {45, 0.1f}}},
};

// Rows are matched to the bank by kind, not by position, so gaps and order in the table carry no
// meaning.
struct TrajectoryRow {
    int32_t kind;
    // Stored in the same order as the template's trajectory array, since the fill copies by index.
    // Kind 192, for example, puts 3 in word 1, 25 in word 2, and 1 in words 3 and 5. A row written
    // with fewer values would be padded with zeros.
    int32_t words[enEffectsCreationParameters::kTrajectoryWords];
};

// Aim mode, hit mode, flight-path type, interpolation mode, flight mode, stop flag.
const TrajectoryRow kTrajectories[] = {
    {7, {0, 0, 7, 0, 0, 0}},    {8, {0, 0, 12, 0, 0, 0}},   {9, {0, 0, 15, 0, 0, 0}},
    {10, {0, 0, 12, 0, 0, 0}},  {22, {0, 0, 17, 0, 0, 0}},  {39, {0, 3, 4, 0, 0, 0}},
    {40, {0, 0, 14, 0, 0, 0}},  {41, {0, 0, 18, 0, 0, 0}},  {54, {0, 3, 6, 0, 0, 0}},
    {56, {0, 0, 14, 0, 0, 0}},  {57, {0, 0, 17, 0, 0, 0}},  {58, {0, 0, 19, 0, 0, 0}},
    {59, {0, 3, 4, 0, 0, 0}},   {60, {0, 3, 6, 0, 0, 0}},   {64, {0, 0, 23, 0, 0, 0}},
    {72, {0, 0, 8, 0, 0, 0}},   {129, {0, 0, 6, 0, 2, 0}},  {160, {0, 0, 22, 0, 0, 0}},
    {161, {0, 0, 5, 0, 0, 0}},  {162, {0, 0, 21, 2, 0, 0}}, {177, {0, 0, 27, 0, 0, 0}},
    {178, {0, 0, 4, 0, 1, 0}},  {179, {0, 0, 24, 0, 1, 0}}, {192, {0, 3, 25, 1, 0, 1}},
    {217, {0, 0, 9, 0, 0, 0}},  {234, {0, 0, 9, 0, 0, 0}},  {239, {0, 0, 4, 1, 1, 0}},
    {243, {0, 0, 10, 0, 0, 0}}, {261, {0, 4, 12, 0, 0, 0}}, {262, {0, 0, 7, 0, 0, 0}},
    {269, {0, 3, 0, 0, 0, 0}},  {274, {2, 3, 26, 0, 0, 0}}, {282, {2, 3, 4, 0, 0, 0}},
    {385, {0, 0, 2, 0, 0, 0}},  {389, {0, 0, 28, 0, 0, 0}}, {391, {0, 0, 20, 0, 3, 0}},
    {393, {0, 0, 29, 0, 0, 0}}, {412, {0, 0, 30, 0, 0, 0}}, {413, {0, 0, 31, 0, 0, 0}},
    {423, {2, 3, 6, 0, 0, 0}},  {429, {0, 0, 32, 0, 4, 0}}, {431, {0, 0, 7, 0, 6, 0}},
    {450, {0, 3, 4, 1, 1, 0}},
};

// Pairs an emitter template with the template it emits, plus the rate and placement of the
// emission.
struct EmitterRow {
    int32_t kind;
    // Another bank kind, listed explicitly because it can't be derived from the emitter's own: 287
    // emits 286, but 403 emits 404.
    int32_t emitted;
    // A rate, not an interval: 4 for kind 287 means one effect every 0.25 s.
    float perSecond;
    plat::gfx::Vec3 localPosition;
    int32_t relativePosition;
    float lifeLimit;  // 0: the default's
    int32_t activityType;
};

// Ship wakes, a track print and water shock waves.
const EmitterRow kEmitters[] = {
    {287, 286, 4, {0, 0, -10}, 24, 0, 3}, {290, 289, 2, {0, 0, 0}, 0, 0, 3},
    {292, 291, 3, {0, 0, 0}, 0, 0, 3},    {294, 293, 50, {0, 0, 0}, 0, 0, 3},
    {396, 395, 2, {0, 0, 0}, 0, 8, 0},    {403, 404, 25, {0, 0, 0}, 0, 0, 0},
};

// Rockets, bombs, aircraft and the other flying objects.
const int32_t kFlyingKinds[] = {5,   6,   52,  95,  103, 108, 109, 114, 120, 150, 152, 155, 158, 159,
                                166, 184, 193, 200, 208, 221, 222, 223, 233, 240, 245, 260, 264, 270};
// The city flag, vegetation and stones.
const int32_t kScenicKinds[] = {229, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316,
                                317, 318, 319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 427};

}  // namespace

// Turns each row into a class 4 template by writing into the bank entry in place; fields not
// assigned here keep what the entry already held.
void enEffectsFactory::fillLightTemplates() {
    for (const LightRow& row : kLights) {
        enEffectsCreationParameters& entry = bank_[row.kind];
        entry.EffectClassType = 4;
        // Kind 50 ends with the last key of its curves, at 0.45 s.
        entry.LifeLimit = row.kind == 50 ? 0.45f : 1000.0f;
        // Fixes the slot order in lightCurves: 0 range, 1 red, 2 green, 3 blue. kLightCurves has
        // to stay at 4; a larger value would leave null pointers here for the loop below to
        // dereference.
        const Keys* curves[enEffectsCreationParameters::kLightCurves] = {&row.range, &row.red, &row.green,
                                                                         &row.blue};
        for (int32_t i = 0; i < enEffectsCreationParameters::kLightCurves; ++i)
            entry.lightCurves[i] = effectsbank::BankCurve(*curves[i], 1);
        // Only this kind has its activity type forced to 0; the other lights keep the value
        // already in their entry.
        if (row.kind == 48) entry.ActivityType = 0;
    }
}

// Copies each row into a class 5 template, then gives kind 234 a speed curve. Kinds 217 and 234
// have identical words, so that curve is the only difference made here: its keys go from 0 to 4 at
// 0.8 s, drop to 1 at 1.35 s and stay at 1 until 6 s.
void enEffectsFactory::fillTrajectoryTemplates() {
    for (const TrajectoryRow& row : kTrajectories) {
        enEffectsCreationParameters& entry = bank_[row.kind];
        entry.EffectClassType = 5;
        // The bound is the constant that sizes the row's array, so the two change together.
        for (int32_t i = 0; i < enEffectsCreationParameters::kTrajectoryWords; ++i)
            entry.trajectory[i] = row.words[i];
    }
    // The lightning bolt's trajectory speeds up, then settles.
    bank_[234].addInterpolator(effectsbank::BankCurve({{0, 0}, {0.8f, 4}, {1.35f, 1}, {6, 1}}, 0),
                               kFieldMoverSpeed);
}

// Fills class 9 templates. The entries must already hold their defaults, because a row may leave
// the life limit untouched.
void enEffectsFactory::fillEmitterTemplates() {
    for (const EmitterRow& row : kEmitters) {
        enEffectsCreationParameters& entry = bank_[row.kind];
        entry.EffectClassType = 9;
        entry.EffectsEmitter.EmitEffectType = row.emitted;
        entry.EffectsEmitter.EffectsPerSecond = row.perSecond;
        entry.LocalPosition = row.localPosition;
        entry.RelativePosition = row.relativePosition;
        // Zero means "not given", so it is skipped rather than stored over the default. Only kind
        // 396 sets a limit, 8.
        if (row.lifeLimit > 0.0f) entry.LifeLimit = row.lifeLimit;
        // Unlike the life limit, 0 is a real value here and is stored, as for kinds 396 and 403.
        entry.ActivityType = row.activityType;
    }
}

// Sets just the usage type, leaving the rest of each entry alone. The two lists share no kind, so
// the loops could run in either order; a kind added to both would end up with 2.
void enEffectsFactory::fillUsageTypes() {
    for (int32_t kind : kFlyingKinds) bank_[kind].effectUsageType = 1;
    for (int32_t kind : kScenicKinds) bank_[kind].effectUsageType = 2;
}
